/*
 * Implements the scrollable table cursor. A process-wide list of live cursors and a list of
 * reconnect listeners let ReconnectAll move every connection to a new database file. The first
 * cursor built in the process also registers the file, runs startup recovery and picks the current
 * user. Open counts rows, then keeps the result of CursorSelect as a snapshot. FetchRow reads rows
 * by position and remembers the rowid and key columns that UpdateRecord later requires. Writes
 * never touch the snapshot: RunWrite keeps one prepared statement per SQL text on an extra
 * statement of the same connection, and StoreRecord reopens and moves to the written row
 * afterwards.
 */
#include "TableCursor.h"

#include "AttributeRules.h"
#include "Connection.h"
#include "DataSource.h"
#include "DatabaseFile.h"
#include "ProcessState.h"
#include "Schema.h"

#include <QDir>

#include <vector>

namespace {
// Every cursor alive in the process, in construction order; all of them live on the user-interface thread.
std::vector<CTableCursor*>& LiveCursors() {
    // The pointers are not owned: each constructor adds itself and each destructor removes itself.
    // The function-local static is created on first use, whatever the order of static
    // initialization.
    static std::vector<CTableCursor*> cursors;
    return cursors;
}
std::vector<std::pair<int, std::function<bool()>>>& ReconnectListeners() {
    // Each entry pairs the handle returned by AddReconnectListener with its callback.
    static std::vector<std::pair<int, std::function<bool()>>> listeners;
    return listeners;
}
} // namespace

CTableCursor::CTableCursor(const QString& table, const QString& defaultFilter) {
    // The cursor is listed before it connects, so ReconnectAll also reaches a cursor whose first
    // connection failed.
    LiveCursors().push_back(this);
    // SetupDone stays false until RunFirstCursorSetup sets it, so the registration, recovery and
    // user choice below run only for the first cursor built.
    const bool firstCursor = !ProcessState::SetupDone();
    if (firstCursor) {
        // Every connection of the program opens the home's file by its path. The data source is the
        // handheld's conduit's way to the same file, so it follows the home that started last; the program
        // itself never depends on it, and a failed registration changes nothing here.
        const QString file = QDir::cleanPath(DataSource::DatabaseFileUnder(QDir::currentPath()));
        DataSource::Register(DataSource::MainName, file);
        ProcessState::SetDatabaseFile(file);
        ProcessState::RunStartupRecovery();
    }
    // Without a connection the statements stay invalid; Open's count then fails, m_count stays 0
    // and the cursor comes up in add mode.
    m_connected = Connect(m_environment, m_connection, m_statement.Handle());
    m_tableName = table;
    m_filter = defaultFilter;
    // The setup runs after connecting because SmallestUserId queries through this cursor's
    // connection.
    if (firstCursor)
        RunFirstCursorSetup();
    Open(table, defaultFilter);
}

CTableCursor::~CTableCursor() {
    // The cursor leaves the list first, so ReconnectAll never calls a cursor whose handles are
    // being released.
    std::erase(LiveCursors(), this);
    // The kept write statement is dropped before the connection it belongs to goes.
    ForgetWrite();
    Disconnect(m_environment, m_connection, m_statement.Handle());
}

void CTableCursor::RunFirstCursorSetup() {
    // The smallest user id, or 0 when UserDB has no rows.
    ProcessState::SetCurrentUserId(SmallestUserId());
    ProcessState::ClearPendingActual();
    ProcessState::SetSetupDone(true);
}

// --- Cursor -------------------------------------------------------------------------------------------

void CTableCursor::Open(const QString& table, const QString& filter) {
    Open(table, filter, filter);
}

void CTableCursor::Open(const QString& table, const QString& countSuffix, const QString& selectSuffix) {
    // Kept for Reopen, which repeats exactly this table and these suffixes.
    m_openTable = table;
    m_openCountSuffix = countSuffix;
    m_openSelectSuffix = selectSuffix;
    m_statement.CloseCursor();
    // A failed count keeps the previous m_count, so the position logic below uses the old count.
    if (auto count = m_statement.ScalarInt("Select count(*) from " + table + countSuffix))
        m_count = int(*count);
    // The select's success is not checked; a failed select shows up later as FetchAbsolute
    // returning false.
    m_statement.Execute(CursorSelect(table, selectSuffix));
    m_position = 0;
    m_currentRowId = 0;
    m_currentKey = CRecordValues();
    // With rows the cursor stands on row 1; with none it enters add mode at position 0, whose
    // display position is 1.
    if (m_count > 0) {
        m_addMode = 0;
        m_position = 1;
    } else {
        m_addMode = 1;
    }
}

QString CTableCursor::CursorSelect(const QString& table, const QString& suffix) {
    // The rowid comes first, so the table's columns follow it in the result, starting at result
    // column 2.
    return "SELECT rowid, * FROM " + table + suffix;
}

void CTableCursor::Reopen() {
    Open(OpenTable(), m_openCountSuffix, m_openSelectSuffix);
}

void CTableCursor::ReopenAt(int position, bool addMode) {
    Reopen();
    // Worked example: position 7 with 5 rows becomes 5; with 0 rows it becomes 0, and add mode is
    // forced below.
    m_position = std::clamp(position, 0, m_count);
    m_addMode = addMode || m_count == 0 ? 1 : 0;
    // The fetch restores m_currentRowId and the key, so the next update has a target again.
    if (!m_addMode)
        FetchRow(m_position);
}

void CTableCursor::RecordAdded() {
    // Outside add mode nothing changes; otherwise the count grows by one without reopening, and
    // the new row is taken as the last one.
    if (!m_addMode)
        return;
    ++m_count;
    m_addMode = 0;
    m_position = m_count;
}

std::optional<CRow> CTableCursor::FetchRecord() {
    return FetchRow(DisplayPosition());
}

std::optional<CRow> CTableCursor::FetchRow(int position) {
    // On failure the previous m_currentRowId and key are left as they were.
    if (!m_statement.FetchAbsolute(position))
        return std::nullopt;
    // Result column 1 is the rowid and the values start at result column 2.
    CRow row = m_statement.ReadRow(2, 1);
    m_currentRowId = row.RowId();
    // The key is rebuilt from scratch; a table Schema does not know gets no key, so its updates
    // match on rowid alone.
    m_currentKey = CRecordValues();
    const Schema::TableInfo* info = Schema::FindTable(OpenTable());
    for (const QString& column : info ? Schema::KeyColumns(*info) : QStringList()) {
        // Result column n is the row's column n - 1 (the rowid comes first).
        const int index = m_statement.ColumnIndex(column);
        // Index 0 means the column was not found and index 1 is the rowid, so neither becomes part
        // of the key; key values are kept as integers or NULL.
        if (index > 1)
            m_currentKey.Set(column, row.IsNull(index - 1) ? SqlValue::NullValue() : SqlValue(row.Int(index - 1)));
    }
    return row;
}

bool CTableCursor::MoveToRowId(qint64 rowId) {
    // The snapshot is in memory; a scan over the rowid column is cheaper than a second query that
    // would have to repeat the filter's order exactly.
    for (int p = 1; m_statement.FetchAbsolute(p); ++p) {
        // A NULL rowid reads as 0.
        if (m_statement.Int(1).value_or(0) == rowId) {
            m_addMode = 0;
            m_position = p;
            FetchRow(p); // the stored row is now the shown one, key and all
            return true;
        }
    }
    // m_position and add mode are unchanged when the rowid is not in the snapshot.
    return false;
}

// --- Look-ups -----------------------------------------------------------------------------------------

int CTableCursor::NewId() {
    return NewIdOf(m_tableName);
}

int CTableCursor::NewIdOf(const QString& table) {
    // An extra statement leaves the snapshot's position in m_statement untouched.
    CStatement statement = OpenExtraStatement();
    // IDs reach past 32767 on a long-used database: read them whole.
    const qint64 largest = statement.ScalarInt("Select max(ID) from " + table).value_or(0);
    // Worked example: a largest ID of 7 gives 8, 8 gives 10, and an empty table (max NULL, read as
    // 0) gives 2.
    return int((largest % 2 != 0) ? largest + 1 : largest + 2);
}

bool CTableCursor::UserExists(int id) {
    CStatement statement = OpenExtraStatement();
    // True only when the query returned a row for that id.
    return statement.Execute(QString("select ID from userdb where ID = %1").arg(id)) && statement.Fetch();
}

quint8 CTableCursor::SmallestUserId() {
    CStatement statement = OpenExtraStatement();
    // The smallest id is narrowed to quint8, and is 0 when UserDB is empty.
    return quint8(statement.ScalarInt("Select min(ID) from UserDB").value_or(0));
}

quint8 CTableCursor::CurrentUser() {
    // 0 stands for no user chosen yet, which triggers the choice.
    if (ProcessState::CurrentUserId() == 0)
        ProcessState::SetCurrentUserId(SmallestUserId());
    return ProcessState::CurrentUserId();
}

bool CTableCursor::ReplaceRemovedUser(quint8& user) {
    // A user still in the database is kept, and nothing shared changes.
    if (UserExists(user))
        return false;
    user = SmallestUserId();
    ProcessState::SetCurrentUserId(user);
    return true;
}

// --- Writes -------------------------------------------------------------------------------------------

CStatement CTableCursor::OpenWriteStatement() {
    // The missing file is checked before any statement is opened; WriteStopped receives the reason
    // text and m_writeStatus a fixed message.
    if (const std::optional<QString> gone = DatabaseFile::Gone()) {
        // Told once for every write it stops, since not every caller shows the reason of a failure.
        m_writeStatus = Odbc::Status{SQL_ERROR, "the database file is gone", {}};
        WriteStopped(*gone);
        return CStatement();
    }
    CStatement statement = OpenExtraStatement();
    if (!statement.IsValid())
        m_writeStatus = Odbc::Status{SQL_ERROR, "no connection to the database", {}};
    return statement;
}

void CTableCursor::ForgetWrite() {
    // Replacing the statement releases the old handle, and clearing the text forces the next
    // RunWrite to prepare again.
    m_write = CStatement();
    m_writeSql.clear();
}

bool CTableCursor::RunWrite(const QString& sql, const QList<SqlValue>& parameters) {
    // Worked example: an import of a thousand inserts with the same column list prepares once and
    // then only rebinds and executes.
    if (!m_write.IsValid() || sql != m_writeSql) {
        ForgetWrite();
        m_write = OpenWriteStatement();
        if (!m_write.IsValid())
            return false;
        if (!m_write.Prepare(sql)) {
            m_writeStatus = m_write.LastStatus();
            // After a failed prepare the statement is dropped, so the next call starts fresh
            // instead of executing a stale plan.
            ForgetWrite();
            return false;
        }
        m_writeSql = sql;
    } else if (const std::optional<QString> gone = DatabaseFile::Gone()) {
        m_writeStatus = Odbc::Status{SQL_ERROR, "the database file is gone", {}};
        WriteStopped(*gone);
        return false;
    }
    const bool ok = m_write.ExecutePrepared(parameters);
    m_writeStatus = m_write.LastStatus();
    if (!ok) {
        m_writeStatus.what += " of \"" + sql + "\"";
        // After a failed execute the statement is dropped and the next write prepares anew.
        ForgetWrite();
    }
    return ok;
}

bool CTableCursor::Execute(const QString& sql, const QList<SqlValue>& parameters) {
    // Unlike RunWrite, each call prepares on a fresh statement, which is released when it returns.
    CStatement statement = OpenWriteStatement();
    if (!statement.IsValid())
        return false;
    const bool ok = statement.Execute(sql, parameters);
    m_writeStatus = statement.LastStatus();
    return ok;
}

bool CTableCursor::InsertRecord(CRecordValues values, qint64* rowId) {
    return InsertInto(OpenTable(), std::move(values), rowId);
}

bool CTableCursor::InsertInto(const QString& table, CRecordValues values, qint64* rowId) {
    if (const Schema::TableInfo* info = Schema::FindTable(table)) {
        // The id is filled in only when the caller gave none; the attribute, handheld id and mark
        // are always overwritten with the desktop's values.
        if (info->newIdColumn && !values.Contains(info->newIdColumn))
            values.Set(info->newIdColumn, NewIdOf(table));
        if (info->attributeColumn)
            values.Set(info->attributeColumn, AttributeRules::OnInsert());
        if (info->handheldIdColumn)
            values.Set(info->handheldIdColumn, AttributeRules::HandheldRecordIdOnInsert);
        if (info->markColumn)
            values.Set(info->markColumn, AttributeRules::MarkOnInsert);
    }
    // Values go only through "?" parameters in entry order; the table and column names are joined
    // into the text.
    QStringList columns;
    QStringList marks;
    QList<SqlValue> parameters;
    for (const CRecordValues::Entry& entry : values.Entries()) {
        columns << entry.column;
        marks << "?";
        parameters << entry.value;
    }
    const bool ok =
        RunWrite("INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", parameters);
    if (ok && rowId)
        *rowId = OpenExtraStatement().ScalarInt("SELECT last_insert_rowid()").value_or(0);
    return ok;
}

bool CTableCursor::UpdateRecord(qint64 rowId, CRecordValues values) {
    // Only the row the page was shown, found by its rowid and its key as shown: a rowid the conduit freed
    // and an insert took again names another record, and that one must not receive this page.
    if (rowId == 0 || rowId != m_currentRowId) {
        m_writeStatus = Odbc::Status{SQL_ERROR, "no row is shown", {}};
        return false;
    }
    CRecordValues where;
    where.Set("rowid", rowId);
    for (const CRecordValues::Entry& key : m_currentKey.Entries())
        where.Set(key.column, key.value);
    return UpdateWhere(OpenTable(), std::move(values), where);
}

bool CTableCursor::UpdateWhere(const QString& table, CRecordValues values, const CRecordValues& where) {
    QStringList assignments;
    QList<SqlValue> parameters;
    const Schema::TableInfo* info = Schema::FindTable(table);
    if (info) {
        // Never written by an update, whatever the caller passed.
        for (const char* column : {info->newIdColumn, info->handheldIdColumn, info->markColumn, info->attributeColumn})
            if (column)
                values.Remove(column);
    }
    for (const CRecordValues::Entry& entry : values.Entries()) {
        assignments << entry.column + " = ?";
        parameters << entry.value;
    }
    if (info && info->attributeColumn)
        assignments << QString(info->attributeColumn) + " = " +
                           AttributeRules::OnUpdateExpression(info->attributeColumn);
    // With nothing to set no SQL runs and the call succeeds; a table with an attribute column
    // always has an assignment.
    if (assignments.isEmpty())
        return true;
    QStringList conditions;
    for (const CRecordValues::Entry& entry : where.Entries()) {
        // IS, not =: a key the handheld left NULL still names its row.
        conditions << entry.column + " IS ?";
        parameters << entry.value;
    }
    // An empty `where` produces no WHERE clause, which makes the update apply to every row of the
    // table.
    const QString condition = conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND ");
    bool ok = RunWrite("UPDATE " + table + " SET " + assignments.join(", ") + condition, parameters);
    // RunWrite executed m_write, so its row count belongs to this update; zero rows turns success
    // into a failure with its own status.
    if (ok && m_write.AffectedRows() == 0) {
        m_writeStatus = Odbc::Status{SQL_NO_DATA, "the record is no longer in the database", {}};
        ok = false;
    }
    return ok;
}

bool CTableCursor::WriteShownRecord(const CRecordValues& values, qint64& rowId) {
    if (InAddMode())
        return InsertRecord(values, &rowId);
    // Fetching at the display position refreshes m_currentRowId and the key, so UpdateRecord's
    // check passes; no row there gives rowId 0 and false.
    const std::optional<CRow> shown = FetchRecord();
    rowId = shown ? shown->RowId() : 0;
    return shown && UpdateRecord(rowId, values);
}

bool CTableCursor::StoreRecord(const CRecordValues& values) {
    const bool inserting = InAddMode();
    // In update mode this is the rowid of the last fetch; in add mode InsertRecord replaces it
    // with the new row's rowid.
    qint64 rowId = m_currentRowId;
    bool ok = false;
    if (inserting) {
        ok = InsertRecord(values, &rowId);
        if (ok)
            RecordAdded();
    } else {
        ok = rowId != 0 && UpdateRecord(rowId, values);
        // The status is set here because the && above skips UpdateRecord when rowId is 0.
        if (rowId == 0)
            m_writeStatus = Odbc::Status{SQL_ERROR, "no row is shown", {}};
    }
    // On failure there is no reopen, so the position, add mode and shown row stay as they were.
    if (!ok)
        return false;
    // Reopening shows the written values, and MoveToRowId finds the row even if the sort moved it.
    // If the filter no longer selects it, the cursor stays where Reopen left it.
    Reopen();
    MoveToRowId(rowId);
    return true;
}

bool CTableCursor::ShiftPlanDates(quint8 day, int days, quint8 user) {
    // The calendar works on this cursor's connection, and its status becomes the cursor's write
    // status.
    CWorkoutCalendar calendar = Calendar();
    const bool ok = calendar.ShiftPlanDates(day, days, user);
    m_writeStatus = calendar.LastStatus();
    return ok;
}

bool CTableCursor::DeleteUserRows(const QString& table, quint8 user) {
    CWorkoutCalendar calendar = Calendar();
    const bool ok = calendar.DeleteUserRows(table, user);
    m_writeStatus = calendar.LastStatus();
    return ok;
}

// The base class shows nothing; the page binding overrides this.
void CTableCursor::WriteStopped(const QString&) {}

bool CTableCursor::Reconnect() {
    ForgetWrite();
    // The rowid is cleared because it names a row of the old file; until the next fetch,
    // UpdateRecord refuses to write.
    m_connected = ::Reconnect(m_environment, m_connection, m_statement.Handle());
    m_currentRowId = 0;
    return m_connected;
}

bool CTableCursor::ReconnectAll() {
    bool all = true;
    for (CTableCursor* cursor : LiveCursors()) {
        // Reconnect comes before && so a failure of one cursor still lets the next one reconnect;
        // every cursor reopens, even one that failed.
        all = cursor->Reconnect() && all;
        cursor->Reopen();
    }
    for (const auto& listener : ReconnectListeners())
        all = listener.second() && all;
    return all;
}

int CTableCursor::AddReconnectListener(std::function<bool()> reconnect) {
    // Handles start at 1 and only increase, so a removed handle is never given out again.
    static int next = 0;
    ReconnectListeners().emplace_back(++next, std::move(reconnect));
    return next;
}

void CTableCursor::RemoveReconnectListener(int handle) {
    // An unknown handle removes nothing.
    std::erase_if(ReconnectListeners(), [handle](const auto& listener) { return listener.first == handle; });
}
