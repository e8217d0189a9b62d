#include "PageTable.h"

#include "AttributeRules.h"
#include "CommonFunc.h"
#include "Connection.h"
#include "DataSource.h"
#include "DatabaseFile.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"
#include "Schema.h"

#include <QDir>

#include <vector>

namespace {
constexpr const char* UserSelector = "AllUserCtrl";
constexpr const char* DaySelector = "cday";
constexpr const char* MonthSelector = "month";
constexpr const char* YearSelector = "year";
constexpr int ShortNameFrom = 21; // names this long or longer are shortened in the selectors
constexpr int ShortNameKeep = 15;

// Every cursor alive in the process, in construction order; all of them live on the user-interface thread.
std::vector<CPageTable*>& LiveCursors() {
    static std::vector<CPageTable*> cursors;
    return cursors;
}
} // namespace

CPageTable::CPageTable(const QString& table, const QString& defaultFilter) {
    LiveCursors().push_back(this);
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
    m_connected = Connect(m_environment, m_connection, m_statement.Handle());
    m_tableName = table;
    m_filter = defaultFilter;
    if (firstCursor)
        RunFirstCursorSetup();
    m_usersListed = 0;
    Open(table, defaultFilter);
}

CPageTable::~CPageTable() {
    std::erase(LiveCursors(), this);
    Disconnect(m_environment, m_connection, m_statement.Handle());
}

void CPageTable::RunFirstCursorSetup() {
    ProcessState::SetCurrentUserId(SmallestUserId());
    ProcessState::ClearPendingActual();
    ProcessState::SetSetupDone(true);
}

// --- Virtual operations with their base behaviour -----------------------------------------------------

void CPageTable::ShowRecord(PageDocument&) {}
int CPageTable::Save(const PageSource&, PageDocument&) {
    return 0;
}

void CPageTable::UpdateNavButtons(PageDocument& document) {
    const int d = DisplayPosition();
    document.SetDisabled("First", d < 2);
    document.SetDisabled("Prev", d < 2);
    document.SetDisabled("Next", d >= m_count);
    document.SetDisabled("Last", d >= m_count);
}

void CPageTable::Add(const PageSource&, PageDocument& document) {
    EnterAddMode();
    UpdateNavButtons(document);
}

void CPageTable::First(const PageSource&, PageDocument& document) {
    if (m_count > 0) {
        m_addMode = 0;
        m_position = 1;
        ShowRecord(document);
    }
    UpdateNavButtons(document);
}

void CPageTable::Prev(const PageSource&, PageDocument& document) {
    if (m_position > 1) {
        m_addMode = 0;
        --m_position;
        ShowRecord(document);
    }
    UpdateNavButtons(document);
}

void CPageTable::Next(const PageSource&, PageDocument& document) {
    if (m_position < m_count) {
        m_addMode = 0;
        ++m_position;
        ShowRecord(document);
    }
    UpdateNavButtons(document);
}

void CPageTable::Last(const PageSource&, PageDocument& document) {
    if (m_position < m_count) {
        m_addMode = 0;
        m_position = m_count;
        ShowRecord(document);
    }
    UpdateNavButtons(document);
}

void CPageTable::Delete(const PageSource&, PageDocument&) {}
void CPageTable::Cancel(const PageSource&, PageDocument&) {}
void CPageTable::SelectChanged(const PageSource&, PageDocument&) {}

void CPageTable::Load(const PageSource& source, PageDocument& document) {
    Open(m_tableName, m_filter);
    FillUserSelector(source, document);
    First(source, document);
}

void CPageTable::Reserved1(const PageSource&, PageDocument&) {}
void CPageTable::BeforeUnload(const PageSource&, PageDocument&, int) {}
void CPageTable::BackgroundChanged(const PageSource&, PageDocument&) {}
void CPageTable::Browse(const PageSource&, PageDocument&) {}
void CPageTable::Show(const PageSource&, PageDocument&) {}
void CPageTable::Reserved2(const PageSource&, PageDocument&) {}
void CPageTable::PrevPage(const PageSource&, PageDocument&) {}
void CPageTable::NextPage(const PageSource&, PageDocument&) {}
void CPageTable::DelImg(const PageSource&, PageDocument&) {}
void CPageTable::Restore(const PageSource&, PageDocument&) {}
void CPageTable::View(const PageSource&, PageDocument&) {}
void CPageTable::CopyUsda(const PageSource&, PageDocument&) {}
void CPageTable::UsdaButton(const PageSource&, PageDocument&) {}
void CPageTable::CreateNewCycle(const PageSource&, PageDocument&) {}
void CPageTable::RadioSim(const PageSource&, PageDocument&) {}
void CPageTable::RemoveFromInterval(const PageSource&, PageDocument&) {}
void CPageTable::AddToInterval(const PageSource&, PageDocument&) {}

void CPageTable::ShowMessage(const PageSource& source, PageDocument&) {
    Messages::Refuse(source.value);
}

// --- Cursor -------------------------------------------------------------------------------------------

void CPageTable::Open(const QString& table, const QString& filter) {
    Open(table, filter, filter);
}

void CPageTable::Open(const QString& table, const QString& countSuffix, const QString& selectSuffix) {
    m_openTable = table;
    m_openCountSuffix = countSuffix;
    m_openSelectSuffix = selectSuffix;
    m_statement.CloseCursor();
    if (auto count = m_statement.ScalarInt("Select count(*) from " + table + countSuffix))
        m_count = int(*count);
    m_statement.Execute(CursorSelect(table, selectSuffix));
    m_position = 0;
    m_currentRowId = 0;
    m_currentKey = CRecordValues();
    if (m_count > 0) {
        m_addMode = 0;
        m_position = 1;
    } else {
        m_addMode = 1;
    }
}

QString CPageTable::CursorSelect(const QString& table, const QString& suffix) {
    return "SELECT rowid, * FROM " + table + suffix;
}

void CPageTable::Reopen() {
    Open(OpenTable(), m_openCountSuffix, m_openSelectSuffix);
}

void CPageTable::ReopenAt(int position, bool addMode) {
    Reopen();
    m_position = std::clamp(position, 0, m_count);
    m_addMode = addMode || m_count == 0 ? 1 : 0;
    if (!m_addMode)
        FetchRow(m_position);
}

void CPageTable::RecordAdded() {
    if (!m_addMode)
        return;
    ++m_count;
    m_addMode = 0;
    m_position = m_count;
}

std::optional<CRow> CPageTable::FetchRecord() {
    return FetchRow(DisplayPosition());
}

std::optional<CRow> CPageTable::FetchRow(int position) {
    if (!m_statement.FetchAbsolute(position))
        return std::nullopt;
    CRow row = m_statement.ReadRow(2, 1);
    m_currentRowId = row.RowId();
    m_currentKey = CRecordValues();
    const Schema::TableInfo* info = Schema::FindTable(OpenTable());
    for (const QString& column : info ? Schema::KeyColumns(*info) : QStringList()) {
        // Result column n is the row's column n - 1 (the rowid comes first).
        const int index = m_statement.ColumnIndex(column);
        if (index > 1)
            m_currentKey.Set(column, row.IsNull(index - 1) ? SqlValue::NullValue() : SqlValue(row.Int(index - 1)));
    }
    return row;
}

bool CPageTable::MoveToRowId(qint64 rowId) {
    // The snapshot is in memory; a scan over the rowid column is cheaper than a second query that
    // would have to repeat the filter's order exactly.
    for (int p = 1; m_statement.FetchAbsolute(p); ++p) {
        if (m_statement.Int(1).value_or(0) == rowId) {
            m_addMode = 0;
            m_position = p;
            FetchRow(p); // the stored row is now the shown one, key and all
            return true;
        }
    }
    return false;
}

// --- Look-ups -----------------------------------------------------------------------------------------

int CPageTable::NewId() {
    return NewIdOf(m_tableName);
}

int CPageTable::NewIdOf(const QString& table) {
    CStatement statement = OpenExtraStatement();
    // IDs reach past 32767 on a long-used database: read them whole.
    const qint64 largest = statement.ScalarInt("Select max(ID) from " + table).value_or(0);
    return int((largest % 2 != 0) ? largest + 1 : largest + 2);
}

bool CPageTable::UserExists(int id) {
    CStatement statement = OpenExtraStatement();
    return statement.Execute(QString("select ID from userdb where ID = %1").arg(id)) && statement.Fetch();
}

quint8 CPageTable::SmallestUserId() {
    CStatement statement = OpenExtraStatement();
    return quint8(statement.ScalarInt("Select min(ID) from UserDB").value_or(0));
}

// --- Page helpers -------------------------------------------------------------------------------------

void CPageTable::FillUserSelector(const PageSource&, PageDocument& document, bool fullNames) {
    CStatement statement = OpenExtraStatement();
    statement.Execute("Select * from UserDB");
    m_usersListed = 0;
    // The page is read once, for whether it has the selector and what to clear: every option then goes
    // in before position 1, which the page itself turns into an append while the list is shorter. A read
    // per user cost every page load a round trip to the page for each user.
    const std::optional<int> shown = document.OptionCount(UserSelector);
    if (shown) {
        if (*shown > 0)
            document.ClearOptions(UserSelector);
        for (int r = 1; statement.FetchAbsolute(r); ++r) {
            const CRow row = statement.ReadRow();
            AddUserOption(document, row.Text(2), int(quint8(row.Int(1))), fullNames);
            ++m_usersListed;
        }
    }
    CurrentUser();
}

quint8 CPageTable::CurrentUser() {
    if (ProcessState::CurrentUserId() == 0)
        ProcessState::SetCurrentUserId(SmallestUserId());
    return ProcessState::CurrentUserId();
}

bool CPageTable::ReplaceRemovedUser(quint8& user) {
    if (UserExists(user))
        return false;
    user = SmallestUserId();
    ProcessState::SetCurrentUserId(user);
    return true;
}

void CPageTable::AddUserOption(PageDocument& document, const QString& name, int id, bool full) {
    const QString text = (full || name.size() < ShortNameFrom) ? name : name.left(ShortNameKeep) + "..";
    document.InsertOption(UserSelector, text, QString::number(id), 1); // ids are unsigned bytes: 200 is "200"
}

int CPageTable::ClearSelect(PageDocument& document, const QString& name) {
    const int count = document.OptionCount(name).value_or(0);
    if (count > 0)
        document.ClearOptions(name);
    return count;
}

void CPageTable::FillDaySelect(PageDocument& document) {
    static constexpr int DaysOfMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::optional<QString> yearText = document.GetValue(YearSelector);
    const std::optional<QString> monthText = document.GetValue(MonthSelector);
    const int year = yearText ? int(CommonFunc::ToLong(*yearText)) : 2000;
    int month = monthText ? int(CommonFunc::ToLong(*monthText)) : 1;
    // A month the page cannot hold (text, 0, 13) would index past the table; such a page gets a full
    // month of days rather than garbage.
    if (month < 1 || month > 12)
        month = 1;
    int days = DaysOfMonth[month - 1];
    if (month == 2 && (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)))
        days = 29;
    ClearSelect(document, DaySelector);
    for (int n = 1; n <= days; ++n)
        document.AppendOption(DaySelector, n > 9 ? QString::number(n) : "0" + QString::number(n), QString::number(n));
}

std::optional<QString> CPageTable::TypedBeforeChoice(PageDocument& document, const QString& field) {
    return document.GetAttribute(field, "data-typed");
}

void CPageTable::ShowDate(PageDocument& document, const QDate& date) {
    if (!date.isValid())
        return; // empty values are not written
    const QString year = QString::number(date.year());
    // A year the page's list does not hold (the handheld may store any) is added, so that the page shows
    // the stored date and a later save writes it back instead of an empty one. The lists are runs of
    // years in order, so a year outside goes before them when it is earlier than the one they show.
    const QString before = document.GetValue(YearSelector).value_or("");
    document.SetValue(YearSelector, year);
    if (document.GetValue(YearSelector).value_or("") != year) {
        if (!before.isEmpty() && CommonFunc::ToLong(before) > date.year())
            document.InsertOption(YearSelector, year, year, 0);
        else
            document.AppendOption(YearSelector, year, year);
        document.SetValue(YearSelector, year);
    }
    document.SetValue(MonthSelector, QString::number(date.month()));
    FillDaySelect(document); // the days of the month just written, before the day is chosen
    document.SetValue(DaySelector, QString::number(date.day()));
}

std::optional<QDate> CPageTable::DateOnPage(PageDocument& document) {
    const std::optional<QString> year = document.GetValue(YearSelector);
    const std::optional<QString> month = document.GetValue(MonthSelector);
    const std::optional<QString> day = document.GetValue(DaySelector);
    if (!year || !month || !day)
        return std::nullopt;
    const QDate date(int(CommonFunc::ToLong(*year)), int(CommonFunc::ToLong(*month)), int(CommonFunc::ToLong(*day)));
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return date;
}

void CPageTable::RefuseUnreadableDate() {
    Messages::Refuse("The date on the page could not be read, so nothing was saved.\n"
                     "Please choose the day, month and year again.");
}

// --- Writes -------------------------------------------------------------------------------------------

CStatement CPageTable::OpenWriteStatement() {
    if (const std::optional<QString> gone = DatabaseFile::Gone()) {
        // Said here, once for every write it stops, since not every caller shows the reason of a failure.
        m_writeStatus = Odbc::Status{SQL_ERROR, "the database file is gone", {}};
        Messages::Refuse(*gone);
        return CStatement();
    }
    CStatement statement = OpenExtraStatement();
    if (!statement.IsValid())
        m_writeStatus = Odbc::Status{SQL_ERROR, "no connection to the database", {}};
    return statement;
}

bool CPageTable::Execute(const QString& sql, const QList<SqlValue>& parameters) {
    CStatement statement = OpenWriteStatement();
    if (!statement.IsValid())
        return false;
    const bool ok = statement.Execute(sql, parameters);
    m_writeStatus = statement.LastStatus();
    return ok;
}

bool CPageTable::InsertRecord(CRecordValues values, qint64* rowId) {
    return InsertInto(OpenTable(), std::move(values), rowId);
}

bool CPageTable::InsertInto(const QString& table, CRecordValues values, qint64* rowId) {
    if (const Schema::TableInfo* info = Schema::FindTable(table)) {
        if (info->newIdColumn && !values.Contains(info->newIdColumn))
            values.Set(info->newIdColumn, NewIdOf(table));
        if (info->attributeColumn)
            values.Set(info->attributeColumn, AttributeRules::OnInsert());
        if (info->handheldIdColumn)
            values.Set(info->handheldIdColumn, AttributeRules::HandheldRecordIdOnInsert);
        if (info->markColumn)
            values.Set(info->markColumn, AttributeRules::MarkOnInsert);
    }
    QStringList columns;
    QStringList marks;
    QList<SqlValue> parameters;
    for (const CRecordValues::Entry& entry : values.Entries()) {
        columns << entry.column;
        marks << "?";
        parameters << entry.value;
    }
    CStatement statement = OpenWriteStatement();
    if (!statement.IsValid())
        return false;
    const bool ok = statement.Execute(
        "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", parameters);
    m_writeStatus = statement.LastStatus();
    if (ok && rowId)
        *rowId = statement.ScalarInt("SELECT last_insert_rowid()").value_or(0);
    return ok;
}

bool CPageTable::UpdateRecord(qint64 rowId, CRecordValues values) {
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

bool CPageTable::UpdateWhere(const QString& table, CRecordValues values, const CRecordValues& where) {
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
    if (assignments.isEmpty())
        return true;
    QStringList conditions;
    for (const CRecordValues::Entry& entry : where.Entries()) {
        // IS, not =: a key the handheld left NULL still names its row.
        conditions << entry.column + " IS ?";
        parameters << entry.value;
    }
    CStatement statement = OpenWriteStatement();
    if (!statement.IsValid())
        return false;
    const QString condition = conditions.isEmpty() ? QString() : " WHERE " + conditions.join(" AND ");
    bool ok = statement.Execute("UPDATE " + table + " SET " + assignments.join(", ") + condition, parameters);
    m_writeStatus = statement.LastStatus();
    if (ok && statement.AffectedRows() == 0) {
        m_writeStatus = Odbc::Status{SQL_NO_DATA, "the record is no longer in the database", {}};
        ok = false;
    }
    return ok;
}

bool CPageTable::WriteShownRecord(const CRecordValues& values, qint64& rowId) {
    if (InAddMode())
        return InsertRecord(values, &rowId);
    const std::optional<CRow> shown = FetchRecord();
    rowId = shown ? shown->RowId() : 0;
    return shown && UpdateRecord(rowId, values);
}

bool CPageTable::StoreRecord(const CRecordValues& values, const QString& what) {
    const bool inserting = InAddMode();
    qint64 rowId = m_currentRowId;
    bool ok = false;
    if (inserting) {
        ok = InsertRecord(values, &rowId);
        if (ok)
            RecordAdded();
    } else {
        ok = rowId != 0 && UpdateRecord(rowId, values);
        if (rowId == 0)
            m_writeStatus = Odbc::Status{SQL_ERROR, "no row is shown", {}};
    }
    if (!ok) {
        if (!what.isEmpty())
            ReportWriteFailure(what);
        return false;
    }
    Reopen();
    MoveToRowId(rowId);
    return true;
}

bool CPageTable::ShiftPlanDates(quint8 day, int days, quint8 user) {
    CWorkoutCalendar calendar = Calendar();
    const bool ok = calendar.ShiftPlanDates(day, days, user);
    m_writeStatus = calendar.LastStatus();
    return ok;
}

bool CPageTable::DeleteUserRows(const QString& table, quint8 user) {
    CWorkoutCalendar calendar = Calendar();
    const bool ok = calendar.DeleteUserRows(table, user);
    m_writeStatus = calendar.LastStatus();
    return ok;
}

void CPageTable::ReportWriteFailure(const QString& what, const Odbc::Status& status) {
    QString reason;
    for (const Odbc::Diagnostic& d : status.diagnostics)
        reason += (reason.isEmpty() ? "" : "\n") + d.text;
    if (reason.isEmpty())
        reason = status.what;
    Messages::Refuse(what + " was not saved.\n" + reason);
}

bool CPageTable::Reconnect() {
    m_connected = ::Reconnect(m_environment, m_connection, m_statement.Handle());
    m_currentRowId = 0;
    return m_connected;
}

bool CPageTable::ReconnectAll() {
    bool all = true;
    for (CPageTable* cursor : LiveCursors()) {
        all = cursor->Reconnect() && all;
        cursor->Reopen();
    }
    return all;
}

// --- Reports ------------------------------------------------------------------------------------------

void CReportTable::ShowRecord(PageDocument&) {}
int CReportTable::Save(const PageSource&, PageDocument&) {
    return 0;
}
