#pragma once

#include "Odbc.h"
#include "Row.h"
#include "SqlValue.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// A statement with its bound parameters and its result, over a handle it owns. Used for the cursor's
// main statement and for the short-lived extra statements (counts, look-ups, writes).
class CStatement {
public:
    CStatement() = default;
    explicit CStatement(StatementHandle handle) : m_handle(std::move(handle)) {}
    ~CStatement();
    CStatement(CStatement&&) noexcept = default;
    CStatement& operator=(CStatement&&) noexcept = default;

    // An extra statement on connection, with the attributes every statement gets.
    static CStatement OpenOn(SQLHDBC connection);

    StatementHandle& Handle() { return m_handle; }
    bool IsValid() const { return m_handle.IsValid(); }

    // Prepare, bind the parameters in order and execute. True on success and on "no row matched".
    bool Execute(const QString& sql, const QList<SqlValue>& parameters = {});
    // Executes the statement prepared last again with new parameters (the prepared plan is reused).
    bool Prepare(const QString& sql);
    bool ExecutePrepared(const QList<SqlValue>& parameters);

    // Fetches forward; false at the end or on failure.
    bool Fetch();
    // Fetches the row at the 1-based position of the result set.
    bool FetchAbsolute(int position);
    // Columns of the fetched row from firstColumn on; the row id is read from rowIdColumn when > 0.
    CRow ReadRow(int firstColumn = 1, int rowIdColumn = 0);
    // One column of the fetched row; nullopt for NULL or a failed read.
    std::optional<qint64> Int(int column);
    std::optional<QString> Text(int column);

    // Executes sql and reads the first column of its first row as an integer.
    std::optional<qint64> ScalarInt(const QString& sql, const QList<SqlValue>& parameters = {});

    void CloseCursor();
    // Rows the last insert, update or delete changed.
    qint64 AffectedRows();
    int ColumnCount();
    // The 1-based number of the result column of that name (case ignored); 0 when there is none.
    int ColumnIndex(const QString& name);

    const Odbc::Status& LastStatus() const { return m_status; }

private:
    bool Track(SQLRETURN rc, const char* what);
    bool BindParameters(const QList<SqlValue>& parameters);
    QVariant ReadColumn(int column);

    StatementHandle m_handle;
    Odbc::Status m_status;
    // Parameter buffers stay alive until the next bind: the driver reads them at execute time.
    std::vector<QByteArray> m_buffers;
    std::vector<SQLLEN> m_indicators;
    QList<SQLSMALLINT> m_columnTypes;
    bool m_writes = true; // the prepared statement changes the database (not a SELECT)
};
