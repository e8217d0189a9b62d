#include "PageTable.h"

#include "AttributeRules.h"
#include "Connection.h"
#include "DataSource.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"
#include "Schema.h"

#include <QDir>

namespace {
constexpr const char* UserSelector = "AllUserCtrl";
constexpr const char* DaySelector = "cday";
constexpr int ShortNameFrom = 21; // names this long or longer are shortened in the selectors
constexpr int ShortNameKeep = 15;
} // namespace

CPageTable::CPageTable(const QString& table, const QString& defaultFilter) {
    const bool firstCursor = !ProcessState::SetupDone();
    if (firstCursor) {
        // The data source follows the home: a program started from another folder uses that
        // folder's database. A failed registration shows up as a failed connection.
        DataSource::Register(DataSource::MainName, DataSource::DatabaseFileUnder(QDir::currentPath()));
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
    Open(m_openTable.isEmpty() ? m_tableName : m_openTable, m_openCountSuffix, m_openSelectSuffix);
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
    return row;
}

bool CPageTable::MoveToRowId(qint64 rowId) {
    // The snapshot is in memory; a scan over the rowid column is cheaper than a second query that
    // would have to repeat the filter's order exactly.
    for (int p = 1; m_statement.FetchAbsolute(p); ++p) {
        if (m_statement.Int(1).value_or(0) == rowId) {
            m_addMode = 0;
            m_position = p;
            m_currentRowId = rowId;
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
    const qint16 largest = qint16(statement.ScalarInt("Select max(ID) from " + table).value_or(0));
    return (largest % 2 != 0) ? largest + 1 : largest + 2;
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
    ClearSelect(document, UserSelector);
    m_usersListed = 0;
    for (int r = 1; statement.FetchAbsolute(r); ++r) {
        const CRow row = statement.ReadRow();
        if (AddUserOption(document, row.Text(2), int(quint8(row.Int(1))), fullNames) != 0)
            break;
        ++m_usersListed;
    }
    if (ProcessState::CurrentUserId() == 0)
        ProcessState::SetCurrentUserId(SmallestUserId());
}

int CPageTable::AddUserOption(PageDocument& document, const QString& name, int id, bool full) {
    const std::optional<int> options = document.OptionCount(UserSelector);
    if (!options)
        return 1;
    const QString text = (full || name.size() < ShortNameFrom) ? name : name.left(ShortNameKeep) + "..";
    const QString value = QString::number(qint8(id));
    if (*options <= 1)
        document.AppendOption(UserSelector, text, value);
    else
        document.InsertOption(UserSelector, text, value, 1);
    return 0;
}

int CPageTable::ClearSelect(PageDocument& document, const QString& name) {
    const int count = document.OptionCount(name).value_or(0);
    if (count > 0)
        document.ClearOptions(name);
    return count;
}

void CPageTable::FillDaySelect(PageDocument& document) {
    static constexpr int DaysOfMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::optional<QString> yearText = document.GetValue("year");
    const std::optional<QString> monthText = document.GetValue("month");
    const int year = yearText ? yearText->trimmed().toInt() : 2000;
    int month = monthText ? monthText->trimmed().toInt() : 1;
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

// --- Writes -------------------------------------------------------------------------------------------

bool CPageTable::Execute(const QString& sql, const QList<SqlValue>& parameters) {
    CStatement statement = OpenExtraStatement();
    if (!statement.IsValid()) {
        m_writeStatus = Odbc::Status{SQL_ERROR, "no connection to the database", {}};
        return false;
    }
    const bool ok = statement.Execute(sql, parameters);
    m_writeStatus = statement.LastStatus();
    return ok;
}

bool CPageTable::InsertRecord(CRecordValues values, qint64* rowId) {
    return InsertRecordInto(m_openTable.isEmpty() ? m_tableName : m_openTable, std::move(values), rowId);
}

bool CPageTable::UpdateRecord(qint64 rowId, CRecordValues values) {
    return UpdateRecordIn(m_openTable.isEmpty() ? m_tableName : m_openTable, rowId, std::move(values));
}

bool CPageTable::InsertRecordInto(const QString& table, CRecordValues values, qint64* rowId) {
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
    CStatement statement = OpenExtraStatement();
    bool ok = statement.IsValid() && statement.Execute("INSERT INTO " + table + " (" + columns.join(", ") +
                                                           ") VALUES (" + marks.join(", ") + ")",
                                                       parameters);
    m_writeStatus =
        statement.IsValid() ? statement.LastStatus() : Odbc::Status{SQL_ERROR, "no connection to the database", {}};
    if (ok && rowId)
        *rowId = statement.ScalarInt("SELECT last_insert_rowid()").value_or(0);
    return ok;
}

bool CPageTable::UpdateRecordIn(const QString& table, qint64 rowId, CRecordValues values) {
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
    parameters << SqlValue(rowId);
    CStatement statement = OpenExtraStatement();
    if (!statement.IsValid()) {
        m_writeStatus = Odbc::Status{SQL_ERROR, "no connection to the database", {}};
        return false;
    }
    bool ok = statement.Execute("UPDATE " + table + " SET " + assignments.join(", ") + " WHERE rowid = ?", parameters);
    m_writeStatus = statement.LastStatus();
    if (ok && statement.AffectedRows() == 0) {
        m_writeStatus = Odbc::Status{SQL_NO_DATA, "the row is no longer in the database", {}};
        ok = false;
    }
    return ok;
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

void CPageTable::ReportWriteFailure(const QString& what) {
    QString reason;
    for (const Odbc::Diagnostic& d : m_writeStatus.diagnostics)
        reason += (reason.isEmpty() ? "" : "\n") + d.text;
    if (reason.isEmpty())
        reason = m_writeStatus.what;
    Messages::Refuse(what + " was not saved.\n" + reason);
}

bool CPageTable::Reconnect() {
    m_connected = ::Reconnect(m_environment, m_connection, m_statement.Handle());
    m_currentRowId = 0;
    return m_connected;
}

// --- Reports ------------------------------------------------------------------------------------------

void CReportTable::ShowRecord(PageDocument&) {}
int CReportTable::Save(const PageSource&, PageDocument&) {
    return 0;
}
