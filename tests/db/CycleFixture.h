#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <ostream>
#include <utility>

class TempDatabase;

// A user's cycle as a new cycle finds it, written straight into a temporary home: both categories of every
// day in the three workout tables and the meal table, the meal lists and portions, the salutation and
// birth date, measurements with their details, their handheld bitmaps and their photo files under images/,
// and vitals and sleep (which outlive a cycle). Every synchronised row is written as last synchronised
// (attribute 32), so the marks a new cycle sets can be told apart.
namespace CycleFixture {

struct Cycle {
    int user = 2;
    QString name = "Anna";
    int days = 84;
    int measurements = 12;
    int photoBytes = 2048; // the size of each photo file
};

// The user row (unless it exists) and the cycle, in one transaction. Empty when all was written, else what
// failed.
QString Arrange(TempDatabase& db, const Cycle& cycle);

// Fills every column a page shows in the user's arranged cycle: times, the second exercise lists and the set
// lists, meal times, portions and food lists, every measurement, vital and sleep value, and the values a
// desktop insert writes (meal flags and the spare sleep values 0). The notes vary by day: commas, quotes and
// line breaks, leading formula signs, text in several scripts, a single blank. For tests that carry whole rows
// somewhere else and back. Empty when all was written, else what failed.
QString FillEveryColumn(TempDatabase& db, const Cycle& cycle);
// A meal catalogue of a few meals and supplements (the ids the arranged meal days name among them).
QString ArrangeMealCatalogue(TempDatabase& db);

// The measurement ids the cycle uses (each user has a range of their own, for up to 149 measurements) and
// the photo file of the i-th one ("<id>0.jpg").
int MeasurementId(const Cycle& cycle, int i);
QString PhotoFile(const Cycle& cycle, int i);

// The user's rows table by table, in the order of the tables that make up a user's data (UserDB first).
QList<qint64> UserRows(TempDatabase& db, int user);
// The same read from a database file directly with SQLite (a backup); -1 for a count that failed.
QList<qint64> UserRowsIn(const QString& file, int user);
// What the arranged cycle puts into those tables.
QList<qint64> ArrangedRows(const Cycle& cycle);

// Every file of a folder with its bytes (empty when the folder is missing).
QMap<QString, QByteArray> FolderFiles(const QString& folder);

// One number read from a database file directly with SQLite (never through the program's data source), or
// no value when the file cannot be read.
std::optional<qint64> CountIn(const QString& file, const QString& sql);
// Rows of (date, number) read from a database file directly with SQLite; empty when the file cannot be read.
QList<std::pair<QDate, double>> DatedValuesIn(const QString& file, const QString& sql);
// Changes a database file directly with SQLite, as another program would.
bool ExecIn(const QString& file, const QString& sql);
// The same change as a program ended in its middle leaves it: in SQLite's log beside the file, not yet in it.
bool LeaveInLog(const QString& file, const QString& sql);
// Overwrites every page of a database file after the first with garbage, as a failing disk would: the file
// still opens, and SQLite's check finds the damage.
bool DamagePages(const QString& file);
// Every row of a table as the sqlite3 shell quotes values (quote()), one line per row, sorted, leaving out the
// columns named in `without`; a single line saying so when the table cannot be read.
QStringList TableDump(const QString& file, const QString& table, const QStringList& without = {});

} // namespace CycleFixture

// Folders compare by their files' names and sizes in test output; the bytes would fill the screen.
inline void PrintTo(const QMap<QString, QByteArray>& files, std::ostream* out) {
    *out << "{ ";
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        *out << it.key().toStdString() << " (" << it.value().size() << " bytes) ";
    *out << "}";
}
