#pragma once

#include <QList>
#include <QString>

#include <sql.h>
#include <sqlext.h>

#include <utility>

namespace Odbc {

// One diagnostic record of a failed or noisy call.
struct Diagnostic {
    QString state;
    int native = 0;
    QString text;
};

// What one ODBC call answered, with the driver's diagnostics collected at once (they are gone after the
// next call on the same handle).
struct Status {
    SQLRETURN rc = SQL_SUCCESS;
    QString what;
    QList<Diagnostic> diagnostics;

    bool Ok() const { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }
    // An update or delete that matched nothing, or a fetch past the end: not an error.
    bool NoData() const { return rc == SQL_NO_DATA; }
    bool HasState(const char* state) const;
    // "what: [SQLSTATE] text" of every record, for messages and test output.
    QString Text() const;
};

// The one checked helper every ODBC call of the program goes through. A failure (anything but success,
// success with info and no data) is also kept as the process's last failure.
Status Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what);

// The most recent failed call anywhere in the data layer.
const Status& LastFailure();

// One user action (a page operation, as the host runs it). The driver waits up to the data source's busy
// time-out whenever another program (the handheld's synchronisation) holds the database locked; once one
// statement of the action has waited that long in vain, the action's later statements fail at once
// instead of waiting again, so the window never waits much longer than the time-out.
class Action {
public:
    Action();
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // True when a statement of the running action found the database locked.
    static bool LockedOut();
};

// The answer of a statement that was not tried because the database was locked earlier in the action.
Status LockedOutStatus(const char* what);

} // namespace Odbc

// Move-only owner of one ODBC handle. A connection is disconnected before it is freed; statements must
// be released before their connection goes (the members of a cursor are declared in that order).
template <SQLSMALLINT Type> class OdbcHandle {
public:
    OdbcHandle() = default;
    ~OdbcHandle() { Reset(); }
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;
    OdbcHandle(OdbcHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, SQLHANDLE(SQL_NULL_HANDLE))) {}
    OdbcHandle& operator=(OdbcHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, SQLHANDLE(SQL_NULL_HANDLE));
        }
        return *this;
    }

    // Allocates under parent (SQL_NULL_HANDLE for an environment); frees any previous handle first.
    Odbc::Status Allocate(SQLHANDLE parent) {
        Reset();
        SQLHANDLE handle = SQL_NULL_HANDLE;
        const SQLRETURN rc = SQLAllocHandle(Type, parent, &handle);
        if (SQL_SUCCEEDED(rc))
            m_handle = handle;
        // Diagnostics of a failed allocation sit on the parent.
        return Odbc::Check(rc, Type == SQL_HANDLE_ENV ? SQL_HANDLE_ENV : ParentType(),
                           SQL_SUCCEEDED(rc) ? m_handle : parent, "SQLAllocHandle");
    }

    void Reset() {
        if (m_handle == SQL_NULL_HANDLE)
            return;
        if constexpr (Type == SQL_HANDLE_DBC)
            SQLDisconnect(m_handle); // answers an error when not connected; nothing to do then
        SQLFreeHandle(Type, m_handle);
        m_handle = SQL_NULL_HANDLE;
    }

    SQLHANDLE Get() const { return m_handle; }
    bool IsValid() const { return m_handle != SQL_NULL_HANDLE; }

private:
    static constexpr SQLSMALLINT ParentType() { return Type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV; }

    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

using EnvHandle = OdbcHandle<SQL_HANDLE_ENV>;
using ConnectionHandle = OdbcHandle<SQL_HANDLE_DBC>;
using StatementHandle = OdbcHandle<SQL_HANDLE_STMT>;
