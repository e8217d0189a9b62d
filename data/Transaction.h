#pragma once

#include "Odbc.h"

// Groups the statements of one write on a connection: begun on construction, committed by Commit, and
// rolled back when the guard is left without a commit (an early return, a failed statement, an
// exception), so nothing half-written remains. Keep it short: an open write transaction blocks every
// other connection's writes, so never hold one across a message box.
class CTransaction {
public:
    explicit CTransaction(SQLHDBC connection);
    ~CTransaction();
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;

    // False when the transaction could not be begun (no connection); every write should then stop.
    bool IsActive() const { return m_active; }
    bool Commit();
    void Rollback();

    const Odbc::Status& LastStatus() const { return m_status; }

private:
    bool End(SQLSMALLINT completion);

    SQLHDBC m_connection;
    bool m_active = false;
    Odbc::Status m_status;
};
