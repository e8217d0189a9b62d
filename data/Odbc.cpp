/*
 * Turns each ODBC return code into a Status with all its diagnostic records, and keeps the last
 * failure per thread. It also tracks whether the running user action has met a locked database.
 * Check sets the lock-out flag only while an Action exists. Actions nest through a counter, and
 * the flag is cleared when the outermost one begins and when it ends. Until then, callers can
 * answer later statements with LockedOutStatus without trying them.
 */
#include "Odbc.h"

namespace Odbc {

namespace {
// Per thread: the daily safety copy runs on a worker thread with connections of its own, and its failures
// must neither race with the window's nor lock a user's action out.
thread_local Status g_lastFailure;
// Depth of the Action objects alive on this thread. Zero means no action is running.
thread_local int g_actions = 0;
thread_local bool g_lockedOut = false;

// SQLite's "database is locked" and "database table is locked", as the driver passes them on.
bool IsLocked(const Status& status) {
    for (const Diagnostic& d : status.diagnostics)
        if (d.native == 5 || d.native == 6 || d.text.contains("is locked"))
            return true;
    return false;
}
} // namespace

Action::Action() {
    // Only the outermost action clears the flag. A nested action keeps a lock-out that its
    // enclosing action already found.
    if (g_actions++ == 0)
        g_lockedOut = false;
}

Action::~Action() {
    if (--g_actions == 0)
        g_lockedOut = false;
}

bool Action::LockedOut() {
    return g_actions > 0 && g_lockedOut;
}

Status LockedOutStatus(const char* what) {
    Status status{SQL_ERROR,
                  QString::fromLatin1(what) + " (not tried)",
                  {{"HY000", 5, "database is locked (it was still locked earlier in this action)"}}};
    g_lastFailure = status;
    return status;
}

bool Status::HasState(const char* state) const {
    for (const Diagnostic& d : diagnostics)
        if (d.state == QLatin1String(state))
            return true;
    return false;
}

QString Status::Text() const {
    QString text = what;
    if (diagnostics.isEmpty())
        return text + QString(": return code %1").arg(rc);
    for (const Diagnostic& d : diagnostics)
        text += QString(": [%1] %2").arg(d.state, d.text);
    return text;
}

Status Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
    Status status;
    status.rc = rc;
    status.what = QString::fromLatin1(what);
    // Plain success and no data carry no records worth reading, and an invalid or null handle has
    // none to read.
    if (rc != SQL_SUCCESS && rc != SQL_NO_DATA && rc != SQL_INVALID_HANDLE && handle != SQL_NULL_HANDLE) {
        // Records are numbered from 1. SQLGetDiagRec stops succeeding past the last one, which
        // ends the loop.
        for (SQLSMALLINT record = 1;; ++record) {
            SQLCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
            SQLSMALLINT length = 0;
            const SQLRETURN drc =
                SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length);
            if (!SQL_SUCCEEDED(drc))
                break;
            status.diagnostics.append({QString::fromLatin1(reinterpret_cast<const char*>(state)), int(native),
                                       QString::fromUtf8(reinterpret_cast<const char*>(message))});
        }
    }
    // No data is not kept as a failure, so a fetch past the end never replaces the last real
    // error.
    if (!status.Ok() && !status.NoData()) {
        g_lastFailure = status;
        if (g_actions > 0 && IsLocked(status))
            g_lockedOut = true;
    }
    return status;
}

const Status& LastFailure() {
    return g_lastFailure;
}

} // namespace Odbc
