#include "Transaction.h"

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

bool CTransaction::End(SQLSMALLINT completion) {
    if (!m_active)
        return false;
    m_status = Odbc::Check(SQLEndTran(SQL_HANDLE_DBC, m_connection, completion), SQL_HANDLE_DBC, m_connection,
                           completion == SQL_COMMIT ? "SQLEndTran(commit)" : "SQLEndTran(rollback)");
    const bool ended = m_status.Ok();
    if (!ended && completion == SQL_COMMIT)
        return false; // still active: the destructor rolls back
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
