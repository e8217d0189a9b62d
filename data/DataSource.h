#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The ODBC data source the handheld's conduit and the installer use, and the connection string the program
// itself opens its database with. The driver name and every key of a data source live here and nowhere else,
// so the program's registration at start, the installer's registration and the program's own connections
// cannot drift apart.
namespace DataSource {

// The SQLite ODBC driver as the driver manager knows it (odbcinst.ini section name).
inline constexpr const char* DriverName = "SQLite3";
// The data source of the live database, registered for the handheld's conduit.
inline constexpr const char* MainName = "LumoraDB";
// The file name peers and backups look for; it stays although the file is a SQLite 3 database.
inline constexpr const char* DatabaseFileName = "LumoraDB.mdb";

// Keys of the data-source entry. The busy timeout lets many connections of one process (and the
// handheld's conduit) write the same file in turn instead of failing with "database is locked".
inline constexpr const char* KeyDriver = "Driver";
inline constexpr const char* KeyDatabase = "Database";
inline constexpr const char* KeyJournalMode = "JournalMode";
inline constexpr const char* KeyTimeout = "Timeout";
inline constexpr const char* KeyNoCreate = "NoCreat";
inline constexpr const char* JournalMode = "WAL";
// The driver waits its time-out twice before it gives up on a locked database (once more when it tries
// the statement again; measured: 6.0 s with 3000, 2.0 s with 1000), so half of the three seconds a user
// may be kept waiting is registered.
inline constexpr const char* TimeoutMs = "1500";

struct Attribute {
    QString key;
    QString value;
};

// Whether a connection switches the file to the journal mode above. Switching writes to the file, so a
// look at a file that may be damaged leaves the journal as it is. ReadOnly leaves it too and opens the file
// read-only (SQLite's URI parameters, see ConnectionString): nothing is written into the file or beside it, so
// a cycle backup that is only being looked at stays byte for byte what New Cycle left.
enum class Journal { Wal, AsItIs, ReadOnly };

// The keys of the entry for databaseFile (made absolute), in the order they are written: the driver, the
// file, the journal mode, the busy time-out, and that the driver must not create a missing file (a wrong
// path then shows as a failed connection instead of an empty database).
QList<Attribute> EntryFor(const QString& databaseFile, Journal journal = Journal::Wal);

// The connection string that reaches databaseFile with the entry's keys, without any data source. The driver
// cuts a value at its first ';' and knows no quoting, braces included, but it opens SQLite URI file names:
// the path goes as "file://" and the path percent-encoded, so that any folder name reaches the driver whole.
// Read-only, the URI asks for mode=ro, and, unless a log lies beside the file, immutable=1: a read-only
// connection to a file in WAL mode would otherwise make the log and its index beside it and leave them there.
QByteArray ConnectionString(const QString& databaseFile, Journal journal = Journal::Wal);

// Registers dsnName as a user data source for databaseFile (made absolute). Nothing is written when the entry
// is already exactly that; otherwise the user's data-source file is replaced in one step (the new content
// written beside it, flushed, renamed over it), so a program ended at any moment leaves the old file or the
// new one whole, with every other section, comment and blank line as it was. An older entry of the name keeps
// none of its keys. Returns false, with LastError(), when the file could not be read or written, or when the
// path cannot stand in it (a line break, blanks at its ends).
bool Register(const QString& dsnName, const QString& databaseFile);

// Removes the user data source the same way; true when it is gone afterwards (also when it never existed).
bool Remove(const QString& dsnName);

// The database file registered for dsnName, empty when there is no such user data source. Read through the
// ODBC installer library, as the conduit's driver reads it.
QString RegisteredDatabase(const QString& dsnName);

// The user's data-source file, where the ODBC installer library finds it ($ODBCINI, else .odbc.ini in the
// account's home folder).
QString UserIniFile();

// folder + "/res/LumoraDB.mdb".
QString DatabaseFileUnder(const QString& folder);

// The last registration error text, for callers that want to tell the user why a registration failed.
QString LastError();

} // namespace DataSource
