#include "PageTable.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "ProcessState.h"

namespace {
constexpr const char* UserSelector = "AllUserCtrl";
constexpr const char* DaySelector = "cday";
constexpr const char* MonthSelector = "month";
constexpr const char* YearSelector = "year";
constexpr int ShortNameFrom = 21; // names this long or longer are shortened in the selectors
constexpr int ShortNameKeep = 15;
} // namespace

// --- Virtual operations with their base behaviour -----------------------------------------------------

void CPageTable::ShowRecord(PageDocument&) {}
int CPageTable::Save(const PageSource&, PageDocument&) {
    return 0;
}

void CPageTable::UpdateNavButtons(PageDocument& document) {
    const int d = DisplayPosition();
    document.SetDisabled("First", d < 2);
    document.SetDisabled("Prev", d < 2);
    document.SetDisabled("Next", d >= Count());
    document.SetDisabled("Last", d >= Count());
}

void CPageTable::Add(const PageSource&, PageDocument& document) {
    EnterAddMode();
    UpdateNavButtons(document);
}

void CPageTable::First(const PageSource&, PageDocument& document) {
    if (Count() > 0) {
        StandOnRow(1);
        ShowRecord(document);
    }
    UpdateNavButtons(document);
}

void CPageTable::Prev(const PageSource&, PageDocument& document) {
    if (Position() > 1) {
        StandOnRow(Position() - 1);
        ShowRecord(document);
    }
    UpdateNavButtons(document);
}

void CPageTable::Next(const PageSource&, PageDocument& document) {
    if (Position() < Count()) {
        StandOnRow(Position() + 1);
        ShowRecord(document);
    }
    UpdateNavButtons(document);
}

void CPageTable::Last(const PageSource&, PageDocument& document) {
    if (Position() < Count()) {
        StandOnRow(Count());
        ShowRecord(document);
    }
    UpdateNavButtons(document);
}

void CPageTable::Delete(const PageSource&, PageDocument&) {}
void CPageTable::Cancel(const PageSource&, PageDocument&) {}
void CPageTable::SelectChanged(const PageSource&, PageDocument&) {}

void CPageTable::Load(const PageSource& source, PageDocument& document) {
    Open(TableName(), Filter());
    FillUserSelector(source, document);
    First(source, document);
}

void CPageTable::BeforeUnload(const PageSource&, PageDocument&, int) {}
void CPageTable::BackgroundChanged(const PageSource&, PageDocument&) {}
void CPageTable::Browse(const PageSource&, PageDocument&) {}
void CPageTable::Show(const PageSource&, PageDocument&) {}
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
void CPageTable::Export(const PageSource&, PageDocument&) {}
void CPageTable::Import(const PageSource&, PageDocument&) {}

void CPageTable::ShowMessage(const PageSource& source, PageDocument&) {
    Messages::Refuse(source.value);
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

void CPageTable::FillWorkoutDaySelect(PageDocument& page, quint8 type, quint8 user) const {
    page.ClearOptions("day");
    for (int day : Calendar().DaysOfType(type, user))
        page.AppendOption("day", QString::number(day), QString::number(day));
}

void CPageTable::FillStatusSelect(PageDocument& page, quint8 category) {
    page.ClearOptions("status");
    const bool actual = category == WorkoutCalendar::ActualCategory;
    page.AppendOption("status", actual ? "Not Performed" : "UnPlanned", "0");
    page.AppendOption("status", actual ? "Performed" : "Planned", "1");
}

// --- Failed writes ------------------------------------------------------------------------------------

bool CPageTable::StoreRecord(const CRecordValues& values, const QString& what) {
    if (CTableCursor::StoreRecord(values))
        return true;
    if (!what.isEmpty())
        ReportWriteFailure(what);
    return false;
}

void CPageTable::ReportWriteFailure(const QString& what, const Odbc::Status& status) {
    QString reason;
    for (const Odbc::Diagnostic& d : status.diagnostics)
        reason += (reason.isEmpty() ? "" : "\n") + d.text;
    if (reason.isEmpty())
        reason = status.what;
    Messages::Refuse(what + " was not saved.\n" + reason);
}

void CPageTable::WriteStopped(const QString& reason) {
    // Said for every write it stops, since not every caller shows the reason of a failure.
    Messages::Refuse(reason);
}

// --- Reports ------------------------------------------------------------------------------------------

void CReportTable::ShowRecord(PageDocument&) {}
int CReportTable::Save(const PageSource&, PageDocument&) {
    return 0;
}

quint8 CReportTable::ShowSharedUser(const PageSource& source, PageDocument& document) {
    FillUserSelector(source, document);
    const quint8 user = ProcessState::CurrentUserId();
    document.SetValue("AllUserCtrl", QString::number(user));
    return user;
}
