/*
 * Sets up the ODBC handles every cursor uses. Connect allocates the environment, then the
 * connection, then the main statement, and connects by file path through ConnectToFile. Each
 * checked step's status goes into a file-level variable that LastConnectStatus reads back. Extra
 * statements share a connection and get the same cursor attributes. Reconnect tears all three down
 * and connects again to the process's current database file.
 */
#include "Connection.h"

#include "ProcessState.h"

namespace {
// Overwritten at each checked step, so it holds the first failing step's status, or the driver
// connect's success. If only the final statement allocation fails, it still reads Ok.
Odbc::Status g_lastConnect;
}

void ApplyStatementAttributes(SQLHSTMT statement) {
    Odbc::Check(SQLSetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_DYNAMIC), 0),
                SQL_HANDLE_STMT, statement, "SQLSetStmtAttr(cursor type)");
    Odbc::Check(SQLSetStmtAttr(statement, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_LOCK), 0),
                SQL_HANDLE_STMT, statement, "SQLSetStmtAttr(concurrency)");
}

bool Connect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement) {
    return Connect(environment, connection, statement, ProcessState::DatabaseFile());
}

bool Connect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement,
             const QString& databaseFile) {
    // The old statement and connection are released before a new environment is allocated; the
    // statement goes first because it belongs to the connection.
    statement.Reset();
    connection.Reset();
    g_lastConnect = environment.Allocate(SQL_NULL_HANDLE);
    if (!g_lastConnect.Ok())
        return false;
    g_lastConnect = Odbc::Check(
        SQLSetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
        SQL_HANDLE_ENV, environment.Get(), "SQLSetEnvAttr(ODBC version)");
    if (!g_lastConnect.Ok())
        return false;
    g_lastConnect = connection.Allocate(environment.Get());
    if (!g_lastConnect.Ok())
        return false;
    // The time-out's status is neither kept nor tested, so a driver that refuses it does not stop
    // the connect.
    Odbc::Check(SQLSetConnectAttr(connection.Get(), SQL_ATTR_LOGIN_TIMEOUT,
                                  reinterpret_cast<SQLPOINTER>(ConnectionParameters::LoginTimeoutSeconds), 0),
                SQL_HANDLE_DBC, connection.Get(), "SQLSetConnectAttr(login timeout)");
    g_lastConnect = ConnectToFile(connection.Get(), databaseFile);
    if (!g_lastConnect.Ok()) {
        // Keep the handles allocated but unconnected; freeing them here would only move the failure.
        return false;
    }
    statement = OpenExtraStatement(connection.Get());
    return statement.IsValid();
}

Odbc::Status ConnectToFile(SQLHDBC connection, const QString& databaseFile, DataSource::Journal journal) {
    // An empty path fails here with an error status and never reaches the driver.
    if (databaseFile.isEmpty())
        return Odbc::Status{SQL_ERROR, "no database file to connect to", {}};
    // The user and the password go as the data source's connections pass them: an empty user, and the
    // password the driver ignores.
    QByteArray text = DataSource::ConnectionString(databaseFile, journal) + "UID=" + ConnectionParameters::User +
                      ";PWD=" + ConnectionParameters::Password + ';';
    return Odbc::Check(SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr,
                                        0, nullptr, SQL_DRIVER_NOPROMPT),
                       SQL_HANDLE_DBC, connection, "SQLDriverConnect");
}

StatementHandle OpenExtraStatement(SQLHDBC connection) {
    StatementHandle statement;
    // A null connection gives an invalid handle without any driver call.
    if (connection == SQL_NULL_HANDLE)
        return statement;
    if (!statement.Allocate(connection).Ok())
        return StatementHandle();
    ApplyStatementAttributes(statement.Get());
    return statement;
}

void CloseExtraStatement(StatementHandle& statement) {
    // SQL_CLOSE only discards a pending result set; Reset then drops the handle itself.
    if (statement.IsValid())
        SQLFreeStmt(statement.Get(), SQL_CLOSE);
    statement.Reset();
}

bool Reconnect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement) {
    Disconnect(environment, connection, statement);
    return Connect(environment, connection, statement);
}

void Disconnect(EnvHandle& environment, ConnectionHandle& connection, StatementHandle& statement) {
    // The statement first: a disconnect frees it behind its owner's back.
    statement.Reset();
    connection.Reset();
    environment.Reset();
}

const Odbc::Status& LastConnectStatus() {
    return g_lastConnect;
}
