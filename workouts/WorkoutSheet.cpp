/*
 * Runs the day flow of a daily workout sheet: it shows a day as a stored row or as a proposal,
 * asks before the page leaves a day, applies status changes and answers the page's events. ShowDay
 * shows the sheet table's row for the day when one exists; otherwise it writes a proposal into the
 * work table through ProposeShownRow. For an actual with no stored plan, it proposes both the plan
 * and the actual. Choosing status "1" moves the proposal into the sheet table through
 * StoreProposal, and any other status removes the stored row through RemoveStoredRow.
 * m_currentTable and m_statusFlag record which table the cursor shows and whether that row is
 * stored. Every ConfirmSave call is wrapped in m_savingFromLeave so that reading the page keys the
 * row by the shown day, category and user.
 */
#include "WorkoutSheet.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"

using Answer = Dialogs::Answer;
using Buttons = Dialogs::Buttons;
using Icon = Dialogs::Icon;

QString CWorkoutSheet::ModeOf(int category) {
    return category == 1 ? kActual : kPlan;
}

CWorkoutSheet::CWorkoutSheet(const WorkoutSheetTraits& traits)
    : CPageTable(traits.realTable, traits.defaultFilter), m_traits(traits) {}

// Any type other than the three day types falls back to START.HTM. ShowDay uses this to open
// another sheet's page when the next undone day belongs to that sheet.
QString CWorkoutSheet::PageOfType(quint8 type) {
    switch (type) {
    case WorkoutCalendar::UpperBodyDay:
        return "DAILYEXEC1.HTM";
    case WorkoutCalendar::AerobicsDay:
        return "DAILYAERO.HTM";
    case WorkoutCalendar::LowerBodyDay:
        return "DAILYEXEC2.HTM";
    default:
        return "START.HTM";
    }
}

// --- Showing a day ---------------------------------------------------------------------------------------

void CWorkoutSheet::ShowDay(PageDocument& page, const QString& mode, int day) {
    const QString real = m_traits.realTable;
    const QString work = m_traits.workTable;
    // Only "Plan", with case ignored, selects the plan, so "plan" gives a plan while "Actual" or
    // an empty mode gives an actual.
    const bool plan = mode.compare(kPlan, Qt::CaseInsensitive) == 0;
    // position goes in as the day number and comes out as a cursor position. After a failed lookup
    // it is -1 or the position of the nearest earlier plan, which the proposal further down
    // depends on.
    int position = day;

    if (!plan) {
        if (LocateDayOf(real, 1, position)) {
            ShowStored(page, 1, position);
            return;
        }
        // Days are performed in order: offer the earliest workout day that has no actual yet.
        if (day != FirstWorkoutDay(m_user, false, 0).day) {
            // last is the workout day before the requested one, so the check covers every actual
            // up to it.
            quint8 last = PreviousWorkoutDay(quint8(day), m_user).day;
            const QString actuals = QString(" Where Category = 1 and UserID = %1").arg(m_user);
            if (!EarlierActualsComplete(last, actuals, m_user)) {
                const WorkoutDay next = NextWorkoutDay(last, m_user);
                const Answer answer =
                    Messages::Ask(QString("No Earlier Day %1 Actual Exist, Do You Want to Perform it?").arg(next.day),
                                  Buttons::YesNoCancel);
                // If the next undone day is of this sheet's type, it is shown here directly.
                // Otherwise it is left as a pending actual in ProcessState for the other sheet's
                // Load, and status "1" makes ConfirmLeave skip its question while the page
                // unloads.
                if (answer == Answer::Yes) {
                    if (next.type == m_traits.dayType) {
                        ShowDay(page, kActual, next.day);
                    } else {
                        ProcessState::PendingActual& pending = ProcessState::PendingActualNavigation();
                        pending.flag = 1;
                        pending.category = 1;
                        pending.day = next.day;
                        ProcessState::SetCurrentUserId(m_user);
                        page.SetValue("status", "1"); // nothing to ask on the way out
                        if (PageHost* host = PageHost::ActiveView())
                            host->NavigateTo(host->ResourceUrl(PageOfType(next.type)));
                    }
                    return;
                }
                // Cancel shows the day already on the page again. No falls through and shows the
                // requested day all the same.
                if (answer == Answer::Cancel) {
                    ShowDayOfCategory(page, m_shownCategory == 1 ? 1 : 0, m_shownDay);
                    return;
                }
            }
        }
        // The first lookup overwrote position, so it starts again from the day number.
        position = day;
        if (LocateDayOf(real, 0, position)) {
            // The day's plan is the actual's proposal.
            OpenDays(real, 0);
            StandOnRow(position);
            WorkoutRecord record;
            if (!FetchRow(record))
                return;
            // m_currentTable must name the work table before ProposeShownRow, because SaveRow
            // reopens m_currentTable after its insert. m_statusFlag 0 marks the row as a proposal.
            m_currentTable = work;
            m_statusFlag = 0;
            record.category = 1;
            ShowRow(page, record);
            OpenDays(work, 1);
            ProposeShownRow(page);
            return;
        }
    } else if (LocateDayOf(real, 0, position)) {
        ShowStored(page, 0, position);
        return;
    }

    // No row of that category: a proposal from the nearest earlier plan, or from nothing.
    WorkoutRecord record;
    const bool fromNothing = position == -1;
    if (fromNothing) {
        record.day = quint8(day);
        // A day without any earlier plan takes its date from the calendar for the requested
        // category.
        record.date = DateOfDay(quint8(day), plan ? 0 : 1, m_user).date;
        record.userId = m_user;
        record.category = 0;
        StartFromNothing(record);
        // This stays 1 until the next SaveRow sets it back to 0.
        m_useDefaultLists = 1;
    } else {
        OpenDays(real, 0);
        StandOnRow(position);
        if (!FetchRow(record))
            return;
        // The earlier plan supplies the contents, while the date and the day number are those of
        // the requested day.
        record.date = DateOfDay(quint8(day), 0, m_user).date;
        record.day = quint8(day);
    }
    // The note is set aside before ShowRow receives the record by reference, so the actual can get
    // the plan's note back. An actual built from nothing gets an empty note instead.
    const QString keptNote = record.note;

    m_statusFlag = 0;
    m_currentTable = work;
    OpenDays(work, 0);
    record.category = 0;
    ShowRow(page, record);
    ProposeShownRow(page); // the plan proposal
    if (plan)
        return;

    // An actual without a stored plan: its plan was proposed as well, now the actual itself.
    OpenDays(work, 1);
    record.category = 1;
    record.note = fromNothing ? QString() : keptNote;
    ShowRow(page, record);
    ProposeShownRow(page);
}

void CWorkoutSheet::ProposeShownRow(PageDocument& page) {
    // Stored in the work table as a new row. When that fails (another writer holds the database) the
    // cursor stays in add mode, so the next save inserts the proposal instead of updating a row that
    // was never written.
    EnterAddMode();
    ReadPage(page);
}

// --- Leaving and storing ---------------------------------------------------------------------------------

CWorkoutSheet::LeaveAnswer CWorkoutSheet::ConfirmLeave(PageDocument& page, bool allowCancel) {
    LeaveAnswer result;
    const std::optional<QString> status = page.GetValue("status");
    // A page without a status element, or one already stored, asks nothing and leaves the work
    // table untouched.
    if (!status || *status == "1")
        return result;
    const QString text =
        m_shownCategory == 1
            ? "Your current status is \"Not Performed\".\nThis action will lose your customized contents for this "
              "day.\nDo you want to save it with status as \"Performed\""
            : "Your current status is \"UnPlanned\".\nThis action will lose your customized contents for this "
              "day.\nDo you want to save it with status as \"Planned\"";
    result.asked = true;
    result.answer = Messages::Ask(text, allowCancel ? Buttons::YesNoCancel : Buttons::YesNo);
    // A failed read or store becomes Cancel, or No when Cancel is not offered. Example: with
    // allowCancel false and a failed store, the answer is No and the proposal is dropped below.
    if (result.answer == Answer::Yes) {
        // The page's edits go into the proposal first; a refused edit stores nothing and stays.
        if (!ReadPage(page) || !StoreProposal(m_shownDay, m_shownCategory, m_user))
            result.answer = allowCancel ? Answer::Cancel : Answer::No;
    }
    // Cancel keeps the page on the proposal, so the proposal stays storable in the work table.
    if (result.answer != Answer::Cancel) {
        // Every answer except Cancel discards the user's proposals along with the change mark.
        DeleteUserRows(m_traits.workTable, m_user);
        page.SetValue("save_move", "0");
    }
    return result;
}

// An answer from ConfirmLeave stands. Otherwise a second question comes only when save_move is
// set, and a missing save_move counts as "0".
Answer CWorkoutSheet::ConfirmSave(PageDocument& page, bool allowCancel) {
    const LeaveAnswer leave = ConfirmLeave(page, allowCancel);
    if (leave.asked)
        return leave.answer;
    if (page.GetValue("save_move").value_or("0") == "0")
        return Answer::No;
    Answer answer = Messages::Ask("Do you want to Save Changes", allowCancel ? Buttons::YesNoCancel : Buttons::YesNo);
    if (answer == Answer::Yes && !ReadPage(page))
        answer = allowCancel ? Answer::Cancel : Answer::No; // nothing was stored: stay with the edits
    if (answer != Answer::Cancel)
        page.SetValue("save_move", "0");
    return answer;
}

bool CWorkoutSheet::StoreProposal(int day, int category, quint8 user) {
    // The actual of a day whose plan is only proposed stores that plan too.
    if (category == 1) {
        // The actual is moved first and then the plan. MoveProposal reports success when nothing
        // was proposed for a category, so a day with only an actual proposal still stores.
        if (!MoveProposal(1, user, day))
            return false;
        m_statusFlag = 1;
    }
    return MoveProposal(0, user, day);
}

bool CWorkoutSheet::RemoveStoredRow(PageDocument& page) {
    // Day, category and user come from the page, not from the shown fields.
    const int d = PageInt(page, "day");
    const int c = CategoryOf(page.GetValue("category").value_or(kPlan));
    const quint8 u = quint8(PageInt(page, "AllUserCtrl"));
    int position = d;
    // A day with no stored row counts as removed, and so does a row that cannot be fetched below.
    if (!LocateDay(m_traits.realTable, WorkoutCalendar::DayRowsFilter(quint8(c), u), position))
        return true;
    const quint8 shownUser = m_user;
    // m_user is switched only while OpenDays builds its filter, so the cursor covers the page's
    // user.
    m_user = u;
    OpenDays(m_traits.realTable, c);
    m_user = shownUser;
    StandOnRow(position);
    WorkoutRecord record;
    if (!FetchRow(record))
        return true;
    // Only rows whose attribute is 'N' may be removed here.
    if (record.attribute != 'N') {
        Messages::Refuse("You are not allowed to do this action. \nIt will remove contents for this "
                         "record.\n\nPlease perform it from palm side.");
        return false;
    }
    if (Messages::Ask(
            "This action will remove your customized record contents for this record.\nAre you sure to delete "
            "it?",
            Buttons::YesNo) != Answer::Yes)
        return false;
    if (!Execute(QString("DELETE FROM %1 WHERE day = ? and category = ? and UserID = ?").arg(m_traits.realTable),
                 {d, c, int(u)})) {
        Messages::Refuse("The day was not removed.");
        return false;
    }
    m_statusFlag = 1;
    m_currentTable = m_traits.realTable;
    // Once the row is deleted, ShowDay finds no stored row and shows a proposal again.
    ShowDay(page, ModeOf(c), d); // a fresh proposal for the day
    return true;
}

void CWorkoutSheet::ApplyStatus(PageDocument& page) {
    const std::optional<QString> status = page.GetValue("status");
    if (!status)
        return;
    if (*status == "1") {
        // The keys are read before ConfirmSave runs. Because status is already "1" at this point,
        // ConfirmLeave asks nothing, and ConfirmSave only offers to save pending edits before the
        // proposal is moved.
        const int day = PageInt(page, "day");
        const int category = CategoryOf(page.GetValue("category").value_or(kPlan));
        const quint8 user = quint8(PageInt(page, "AllUserCtrl"));
        m_savingFromLeave = 1;
        const Answer answer = ConfirmSave(page, true);
        m_savingFromLeave = 0;
        if (answer == Answer::Cancel || !StoreProposal(day, category, user)) {
            page.SetValue("status", "0");
            m_currentTable = m_traits.workTable;
            m_statusFlag = 0;
            // Cancel takes back the status choice and nothing else: showing the proposal again would put
            // the work table's copy over the edits still unsaved on the page.
            if (answer == Answer::Cancel)
                return;
        } else {
            m_currentTable = m_traits.realTable;
            m_statusFlag = 1;
        }
    } else if (RemoveStoredRow(page)) {
        m_currentTable = m_traits.workTable;
        m_statusFlag = 0;
    } else {
        m_currentTable = m_traits.realTable;
        m_statusFlag = 1;
    }
    const int day = PageInt(page, "day");
    const int category = CategoryOf(page.GetValue("category").value_or(kPlan));
    int position = day;
    // The row is shown again only when the table that is now current holds the day.
    if (LocateDayOf(m_currentTable, category, position)) {
        OpenDays(m_currentTable, category);
        StandOnRow(position);
        ShowCurrentRow(page);
    }
}

// --- Operations ------------------------------------------------------------------------------------------

void CWorkoutSheet::Load(const PageSource& source, PageDocument& document) {
    m_user = CurrentUser();
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(m_traits.title);
    // Proposals left over from an earlier visit are discarded before anything is shown.
    DeleteUserRows(m_traits.workTable, m_user);
    // A page just loaded shows none of our days, whatever mark the last visit's user switch left:
    // First must show one, or the page keeps its own placeholders and a save writes them.
    m_firstShown = 0;
    FillWorkoutDaySelect(document, m_traits.dayType, m_user);
    // The selectors are filled first, and SelectorsFilled must run after them.
    FillSelectors(document);
    SelectorsFilled(document);
    ProcessState::PendingActual& pending = ProcessState::PendingActualNavigation();
    FillStatusSelect(document, pending.flag ? 1 : 0);
    if (pending.flag) {
        // The pending values are copied out before they are cleared, and pendingAlwaysActual
        // overrides the category they carry.
        const bool actual = m_traits.pendingAlwaysActual || pending.category == 1;
        const int day = pending.day;
        ProcessState::ClearPendingActual();
        ShowDay(document, actual ? kActual : kPlan, day);
    } else {
        OpenDays(m_traits.realTable, 0);
        First(source, document);
    }
    ProcessState::ClearPendingActual();
}

void CWorkoutSheet::First(const PageSource&, PageDocument& document) {
    FillWorkoutDaySelect(document, m_traits.dayType, m_user);
    const int shown = PageInt(document, "day");
    const int first = FirstWorkoutDay(m_user, true, m_traits.dayType).day;
    // Example: with the page on day 4, a first day of 4 and m_firstShown at 1, nothing is shown
    // again. Either a different day or m_firstShown at 0 shows day 4 as a plan.
    if (shown != first || m_firstShown == 0) {
        ShowDay(document, kPlan, first);
        m_firstShown = 1;
    }
}

// Returns 0 when the row was stored and 1 otherwise. A status other than "0" saves in place, with
// a missing status counting as "0".
int CWorkoutSheet::Save(const PageSource&, PageDocument& document) {
    if (document.GetValue("status").value_or("0") != "0")
        return ReadPage(document) ? 0 : 1;
    if (Messages::Ask("Do you want to save this record with status as \"Planned\"", Buttons::YesNo) != Answer::Yes)
        return 1;
    if (!ReadPage(document))
        return 1; // nothing stored: the proposal and the change mark stay as they are
    // A proposal read into the work table is then moved into the sheet table by ApplyStatus under
    // status "1".
    document.SetValue("status", "1");
    ApplyStatus(document);
    return 0;
}

void CWorkoutSheet::Cancel(const PageSource&, PageDocument& document) {
    // Shows the row at the cursor again, which replaces the page's unsaved edits.
    ShowCurrentRow(document);
}

void CWorkoutSheet::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    // When the page gives no value for the element, the event's own value is used.
    const QString value = document.SourceValue(source).value_or(source.value);

    if (IsNamed(name, "category")) {
        m_savingFromLeave = 1;
        const Answer answer = ConfirmSave(document, true);
        m_savingFromLeave = 0;
        // Cancel puts the selector back to the shown value, since the page already holds the new
        // choice.
        if (answer == Answer::Cancel) {
            document.SetValue("category", ModeOf(m_shownCategory));
            return;
        }
        ShowDay(document, value, PageInt(document, "day"));
    } else if (IsNamed(name, "day")) {
        const int day = int(CommonFunc::ToLong(value));
        m_savingFromLeave = 1;
        const Answer answer = ConfirmSave(document, true);
        m_savingFromLeave = 0;
        if (answer == Answer::Cancel) {
            document.SetValue("day", QString::number(m_shownDay));
            return;
        }
        ShowDay(document, document.GetValue("category").value_or(kPlan), day);
    } else if (IsNamed(name, "AllUserCtrl")) {
        m_savingFromLeave = 1;
        const Answer answer = ConfirmSave(document, true);
        m_savingFromLeave = 0;
        if (answer == Answer::Cancel) {
            document.SetValue("AllUserCtrl", QString::number(m_user));
            return;
        }
        // Clearing m_firstShown makes First show the new user's first day even when its number
        // equals the one already on the page.
        m_firstShown = 0;
        m_prevUser = m_user;
        m_user = quint8(CommonFunc::ToLong(value));
        OpenDays(m_traits.realTable, 0);
        First(source, document);
        ProcessState::SetCurrentUserId(m_user);
    } else if (IsNamed(name, "status")) {
        ApplyStatus(document);
    } else {
        DetailChanged(document, name, value);
    }
}

void CWorkoutSheet::BeforeUnload(const PageSource&, PageDocument& document, int) {
    m_savingFromLeave = 1;
    // Cancel is not offered while the page unloads.
    ConfirmSave(document, false);
    m_savingFromLeave = 0;
}

void CWorkoutSheet::BackgroundChanged(const PageSource&, PageDocument& document) {
    PageHost* host = PageHost::ActiveView();
    // When the user was removed, status "1" lets the page leave for the start page without a
    // question.
    if (ReplaceRemovedUser(m_user)) {
        // The user was removed on the handheld.
        document.SetValue("status", "1");
        if (host)
            host->NavigateTo(host->ResourceUrl("START.HTM"));
        return;
    }
    const QString day = document.GetValue("day").value_or("");
    FillWorkoutDaySelect(document, m_traits.dayType, m_user);
    // Refilling the day list can reset its selection, so the previously chosen day is written
    // back.
    document.SetValue("day", day);
    const int d = int(CommonFunc::ToLong(day));
    const int category = CategoryOf(document.GetValue("category").value_or(kPlan));
    int position = d;
    // This only applies while a proposal is shown.
    if (m_statusFlag == 0 && LocateDayOf(m_traits.realTable, category, position)) {
        // The day's row arrived from outside: it replaces the proposal.
        DeleteUserRows(m_traits.workTable, m_user);
        m_statusFlag = 1;
        m_currentTable = m_traits.realTable;
    }
    // Before anything has been shown, the sheet table is the one looked in.
    if (m_currentTable.isEmpty())
        m_currentTable = m_traits.realTable;
    position = d;
    if (LocateDayOf(m_currentTable, category, position)) {
        OpenDays(m_currentTable, category);
        FillSelectors(document);
        SelectorsFilled(document);
        StandOnRow(position);
        ShowCurrentRow(document);
    } else {
        // When the day is found in neither table, the page falls back to the start page.
        document.SetValue("status", "1");
        if (host)
            host->NavigateTo(host->ResourceUrl("START.HTM"));
    }
}
