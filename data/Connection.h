#pragma once

#include "DataSource.h"
#include "Odbc.h"

#include <QString>

// The connection layer every cursor is built on. Connecting never reports a failure to the user: the
// handles then stay unusable, every statement on them fails, and the cursor behaves as an empty table.
// The status of the last attempt is kept for tests and for callers that do want to explain it.

// The fixed connection parameters. The driver ignores the password, but it is still passed, so a
// database protected by a password of another engine would be opened the same way.
namespace ConnectionParameters {
inline constexpr SQLULEN LoginTimeoutSeconds = 5;
inline constexpr const char* User = "";
inline constexpr const char* Password = "mintcraw9";
} // namespace ConnectionParameters

// Environment (ODBC 3), connection (login time-out), connect to the database file of the process
// (ProcessState::DatabaseFile: the home's, or the backup on view), and the main statement with the statement
// attributes. True when connected.
bool Connect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement);
// The same to another database file (a backup being made is reached this way).
bool Connect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement,
             const QString& databaseFile);

// Connects an allocated connection handle to a database file by its path, never through a data source: every
// home on the machine keeps to its own file whatever the data source names, and any folder name works.
Odbc::Status ConnectToFile(SQLHDBC connection, const QString& databaseFile,
                           DataSource::Journal journal = DataSource::Journal::Wal);

// One more statement on an existing connection, with the statement attributes; invalid when the
// connection is not usable.
StatementHandle OpenExtraStatement(SQLHDBC connection);
// Closes its cursor and frees it.
void CloseExtraStatement(StatementHandle& statement);

// Drops statement, connection and environment and connects anew to the process's database file; the old
// environment is not reused. Used when backup mode moves every cursor to another file.
bool Reconnect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement);

// Frees the main statement, disconnects, frees connection and environment and clears all three.
void Disconnect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement);

// Gives a statement the attributes every statement of the program asks for: a dynamic cursor with lock
// concurrency. The SQLite driver answers with a static cursor (success with info, 01S02), which is
// what the cursor is built for.
void ApplyStatementAttributes(SQLHSTMT statement);

// The outcome of the last Connect or Reconnect in this process.
const Odbc::Status& LastConnectStatus();
