#pragma once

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

// Environment (ODBC 3), connection (login time-out), connect to the current data source, and the main
// statement with the statement attributes. True when connected.
bool Connect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement);
// The same to a named data source (a backup being made is reached through one of its own).
bool Connect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement,
             const QString& dataSource);

// One more statement on an existing connection, with the statement attributes; invalid when the
// connection is not usable.
StatementHandle OpenExtraStatement(SQLHDBC connection);
// Closes its cursor and frees it.
void CloseExtraStatement(StatementHandle& statement);

// Drops statement, connection and environment and connects anew to the current data source; the old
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
