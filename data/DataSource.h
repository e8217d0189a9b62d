#pragma once

#include <QString>

// The ODBC data sources the program and the installer use. The driver name and every key written
// for a data source live here and nowhere else, so the program's registration at start and the
// installer's registration cannot drift apart.
namespace DataSource {

// The SQLite ODBC driver as the driver manager knows it (odbcinst.ini section name).
inline constexpr const char* DriverName = "SQLite3";
// The data source of the live database, and the one backup mode switches to.
inline constexpr const char* MainName = "LumoraDB";
inline constexpr const char* TempName = "LumoraDB_temp";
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

// Registers dsnName as a user data source for databaseFile (made absolute), replacing an entry of
// the same name. The path has no length limit. The driver is told not to create a missing file, so
// a wrong path shows as a failed connection instead of an empty database. Returns false when the
// installer library refused a step.
bool Register(const QString& dsnName, const QString& databaseFile);

// Removes the user data source; true when it is gone afterwards (also when it never existed).
bool Remove(const QString& dsnName);

// The database file registered for dsnName, empty when there is no such user data source.
QString RegisteredDatabase(const QString& dsnName);

// folder + "/res/LumoraDB.mdb".
QString DatabaseFileUnder(const QString& folder);

// The last installer error text, for callers that want to tell the user why a registration failed.
QString LastError();

} // namespace DataSource
