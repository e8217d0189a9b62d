#pragma once

#include "DataExport.h"
#include "ExchangeKinds.h"
#include "SetRows.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CTableCursor;

// Import of the CSV files an export wrote (one file, or a folder of them). It reads and checks everything
// first and shows what it would do; only then, and only when every row is sound, does it write, in one
// transaction, through the cursor's write rules: a row made here is marked new for the handheld, a row the
// handheld made and the import changed is marked updated, as a save on a page does.
namespace Exchange {

struct Counts {
    int added = 0;
    int changed = 0;
    int unchanged = 0;
};

// Keeps a safety copy of the database before the import writes; no value when the copy was made, else why
// it was not (the import then writes nothing and says so).
using SafetyCopy = std::function<std::optional<QString>()>;

class CDataImport {
public:
    // At most this many rows are named in the errors; the rest are counted.
    static constexpr int kShownErrors = 20;

    // Reads and checks the files at path against the database of the cursor, and works out which rows are
    // new, changed or unchanged. False when anything is wrong (Errors() says what); nothing is written.
    bool Prepare(CTableCursor& cursor, const QString& path, const Progress& progress = {});

    // "file: line N: reason" for the first kShownErrors faults, then how many more there were.
    QStringList Errors() const;
    // Per kind (in the order of the kinds) and per user ("all" for the catalogue).
    const QList<QPair<QString, QMap<QString, Exchange::Counts>>>& KindCounts() const { return m_counts; }
    // The preview as lines for a terminal or a page.
    QStringList PreviewLines() const;
    // Rows read, as the database keeps them (a strength sheet's day is one, however many set rows it has).
    int Rows() const { return m_rows; }
    // Rows that would be written (new and changed), as the database keeps them: a day, not its set rows.
    int Writes() const;
    // Rows of the database the last Apply inserted or updated (a meal day is up to four: the day, its
    // portions and its two food lists).
    int DatabaseRowsWritten() const { return m_databaseRows; }

    // Keeps the safety copy, then writes every new and changed row in one transaction. Empty when all of it
    // was written; otherwise why not, and nothing was.
    QString Apply(CTableCursor& cursor, const SafetyCopy& safetyCopy, const Progress& progress = {});

private:
    enum class Change { New, Changed, Unchanged };
    struct Planned {
        int line = 0;
        int user = 0;
        RowValues values;
        QList<Cell> cells; // as an export would write them, for the comparison
        Change change = Change::New;
        QStringList changed; // the aliases of the tables whose columns differ
        QList<bool> sidePresent;
    };
    struct KindPlan {
        const Kind* kind = nullptr;
        QString file;
        QList<Planned> rows;
    };

    void Fault(const QString& text);
    bool ReadFile(const QString& file, KindPlan& plan);
    // A strength sheet's set rows joined into its days (cells in the kind's fields); a day with faults is
    // left out and its faults noted.
    QList<SetRow> JoinDays(const QString& file, const Kind& kind, const QList<SetRow>& rows);
    void Compare(SQLHDBC connection, KindPlan& plan);
    // The keys of a side table's rows, read once per import: a side row can outlive its main row (the
    // handheld deletes them one by one), and a new main row then takes it over.
    const QSet<qint64>& SideKeys(CTableCursor& cursor, const Side& side);
    QString Write(CTableCursor& cursor, const KindPlan& plan, const Planned& row);

    QList<KindPlan> m_plans;
    QHash<QString, QSet<qint64>> m_sideKeys;
    QList<QPair<QString, QMap<QString, Exchange::Counts>>> m_counts;
    QStringList m_errors;
    int m_faults = 0;
    int m_rows = 0;
    int m_databaseRows = 0;
};

} // namespace Exchange
