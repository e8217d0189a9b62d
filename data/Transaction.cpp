#include "Transaction.h"

#include "Connection.h"

CTransaction::CTransaction(SQLHDBC connection) : m_connection(connection) {
    if (m_connection == SQL_NULL_HANDLE)
        return;
    m_status = Odbc::Check(
        SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
        SQL_HANDLE_DBC, m_connection, "SQLSetConnectAttr(autocommit off)");
    m_active = m_status.Ok();
}

CTransaction::~CTransaction() {
    if (m_active)
        Rollback();
}

namespace {

SQLRETURN EndTransaction(SQLHDBC connection, SQLSMALLINT completion) {
    return SQLEndTran(SQL_HANDLE_DBC, connection, completion);
}

// A full disk, an I/O error or a lack of memory makes the engine roll the transaction back by itself. The
// driver does not notice: it goes on believing in the transaction, begins no new one, and every later
// statement of the connection commits on its own while each commit fails. A rollback that fails is that
// case, and the driver is brought back in step: a transaction begun by hand is what it believes in, and
// the rollback then ends both.
void Resynchronise(SQLHDBC connection) {
    StatementHandle statement = OpenExtraStatement(connection);
    if (!statement.IsValid())
        return;
    QByteArray begin = "BEGIN";
    SQLExecDirect(statement.Get(), reinterpret_cast<SQLCHAR*>(begin.data()), SQL_NTS);
    CloseExtraStatement(statement);
    EndTransaction(connection, SQL_ROLLBACK);
}

} // namespace

bool CTransaction::End(SQLSMALLINT completion) {
    if (!m_active)
        return false;
    m_status = Odbc::Check(EndTransaction(m_connection, completion), SQL_HANDLE_DBC, m_connection,
                           completion == SQL_COMMIT ? "SQLEndTran(commit)" : "SQLEndTran(rollback)");
    const bool ended = m_status.Ok();
    if (!ended && completion == SQL_COMMIT)
        return false; // still active: the destructor rolls back
    if (!ended)
        Resynchronise(m_connection);
    m_active = false;
    Odbc::Check(
        SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0),
        SQL_HANDLE_DBC, m_connection, "SQLSetConnectAttr(autocommit on)");
    return ended;
}

bool CTransaction::Commit() {
    return End(SQL_COMMIT);
}

void CTransaction::Rollback() {
    End(SQL_ROLLBACK);
}
