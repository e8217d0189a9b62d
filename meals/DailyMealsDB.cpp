// The daily meal sheet: choosing a day, category, user, kind and interval, editing the food lists, and
// saving, undoing and leaving.
#include "DailyMealsDB.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"

#include <QTimer>

using Answer = Dialogs::Answer;
using Buttons = Dialogs::Buttons;

namespace {

const char* const kTimeOrderError = "Time sequence Error in meal intervals";
const char* const kSaveQuestion = "Do you want to Save Changes?";

} // namespace

CDailyMealSheet::CDailyMealSheet()
    : CPageTable("DailyMealsDB", " where category = 0 and UserID = 0 order by day"),
      m_timerContext(std::make_unique<QObject>()) {}

CDailyMealSheet::~CDailyMealSheet() = default;

std::array<QTime, CDailyMealSheet::kIntervals> CDailyMealSheet::DefaultTimes() {
    std::array<QTime, kIntervals> times;
    for (int n = 0; n < kIntervals; ++n)
        times[n] = QTime(8 + 2 * n, 0);
    return times;
}

int CDailyMealSheet::TimeOrderError(const Kind& kind) {
    QTime previous;
    for (int n = 0; n < kIntervals; ++n) {
        if (kind.lists[n].isEmpty())
            continue;
        if (previous.isValid() && kind.times[n] <= previous)
            return n;
        previous = kind.times[n];
    }
    return 0;
}

// --- Load and the day shown ------------------------------------------------------------------------------

void CDailyMealSheet::Load(const PageSource& source, PageDocument& page) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" Daily Meal - Korvel");
    m_kind = PageInt(page, "type") == 1 ? 1 : 0;
    FillMealList(page, m_kind);
    FillUserSelector(source, page);
    if (m_firstLoad) {
        m_kinds = {};
        m_user = ProcessState::CurrentUserId();
        m_day = DayToShow();
        m_interval = 0;
        m_firstLoad = false;
    }
    // The page may be a fresh copy of one left earlier: its radios follow the sheet's interval.
    ShowRadio(page);
    ShowKeys(page);
    OpenDay(page);
}

void CDailyMealSheet::ShowKeys(PageDocument& page) {
    page.SetValue("day", QString::number(m_day));
    page.SetValue("category", QString::number(m_category));
    page.SetValue("AllUserCtrl", QString::number(m_user));
}

bool CDailyMealSheet::OpenDay(PageDocument& page) {
    OpenCursor();
    if (Count() == 0 && !CreateDay(page))
        return false;
    const std::optional<Day> day = ReadShownDay();
    if (!day)
        return false;
    m_kinds = day->kinds;
    Display(page, *day);
    return true;
}

// --- Changes of the page ------------------------------------------------------------------------------------

void CDailyMealSheet::SelectChanged(const PageSource& source, PageDocument& page) {
    const QString name = page.SourceName(source);
    const QString chosen = page.SourceValue(source).value_or("");
    if (IsNamed(name, "unit")) {
        ShowTotals(page);
    } else if (IsNamed(name, "day") || IsNamed(name, "category") || IsNamed(name, "AllUserCtrl")) {
        ChangeDay(page, name, chosen);
    } else if (IsNamed(name, "type")) {
        ChangeKind(page, chosen);
    } else if (IsNamed(name, "hours") || IsNamed(name, "minutes") || IsNamed(name, "amorpm")) {
        StoreShownTime(page);
    }
}

void CDailyMealSheet::Revert(PageDocument& page, const QString& name) {
    if (IsNamed(name, "day"))
        page.SetValue("day", QString::number(m_day));
    else if (IsNamed(name, "category"))
        page.SetValue("category", QString::number(m_category));
    else if (IsNamed(name, "AllUserCtrl"))
        page.SetValue("AllUserCtrl", QString::number(m_user));
    else if (IsNamed(name, "type"))
        page.SetValue("type", QString::number(m_kind));
}

void CDailyMealSheet::ChangeDay(PageDocument& page, const QString& name, const QString& chosen) {
    const long value = CommonFunc::ToLong(chosen);
    const bool userChange = IsNamed(name, "AllUserCtrl");
    // Only what the selects offer is taken; anything else puts the shown value back.
    if ((IsNamed(name, "day") && (value < 1 || value > WorkoutCalendar::CycleDays)) ||
        (IsNamed(name, "category") && value != 0 && value != 1) ||
        (userChange && (value < 1 || !UserExists(int(value))))) {
        Revert(page, name);
        return;
    }
    if (const int wrong = TimeOrderError(m_kinds[m_kind])) {
        Messages::Refuse(kTimeOrderError);
        Revert(page, name);
        page.SetValue("error_found", "0");
        SelectInterval(page, wrong);
        return;
    }
    if (page.GetValue("save_move").value_or("0") == "1") {
        const Answer answer = Messages::Ask(kSaveQuestion, Buttons::YesNoCancel);
        if (answer == Answer::Cancel || (answer == Answer::Yes && !SaveAnswered(page))) {
            Revert(page, name); // the edits stay on the page, to be saved or undone
            return;
        }
        page.SetValue("save_move", "0");
    }
    const quint8 fromUser = m_user, fromDay = m_day, fromCategory = m_category;
    if (userChange) {
        m_user = quint8(value);
        m_category = 0;
        m_day = 1;
    } else if (IsNamed(name, "day")) {
        m_day = quint8(value);
    } else {
        m_category = quint8(value);
    }
    if (!OpenDay(page)) {
        // The chosen day could not be made (its creation has said why): the sheet stays on the day the page
        // still shows, keys and all, so that a save never writes that day under the chosen one's keys.
        m_user = fromUser;
        m_day = fromDay;
        m_category = fromCategory;
        ShowKeys(page);
        OpenCursor();
        return;
    }
    if (userChange)
        ProcessState::SetCurrentUserId(m_user);
    ShowKeys(page);
}

void CDailyMealSheet::ChangeKind(PageDocument& page, const QString& chosen) {
    if (const int wrong = TimeOrderError(m_kinds[m_kind])) {
        Messages::Refuse(kTimeOrderError);
        Revert(page, "type");
        page.SetValue("error_found", "0");
        SelectInterval(page, wrong);
        return;
    }
    m_kind = CommonFunc::ToLong(chosen) == 1 ? 1 : 0;
    FillMealList(page, m_kind);
    ShowInterval(page);
    ShowTotals(page);
}

void CDailyMealSheet::SelectInterval(PageDocument& page, int interval) {
    m_interval = interval;
    ShowInterval(page);
    ShowRadio(page);
}

void CDailyMealSheet::ShowRadio(PageDocument& page) {
    // radioSim is a push button: its value is its attribute. Its click checks the radio of that value.
    page.SetAttribute("radioSim", "value", QString::number(m_interval));
    page.Click("radioSim");
}

void CDailyMealSheet::RadioSim(const PageSource& source, PageDocument& page) {
    // The interval the button carried when it was clicked.
    m_interval = qBound(0, int(CommonFunc::ToLong(source.value)), kIntervals - 1);
    ShowInterval(page);
}

void CDailyMealSheet::AddToInterval(const PageSource&, PageDocument& page) {
    const int food = PageInt(page, "meallist");
    if (food <= 0)
        return;
    Kind& kind = m_kinds[m_kind];
    const QString added = kind.lists[m_interval] + QString::number(food) + ",";
    // Cutting a list to the column would lose foods the user chose: the add is refused instead.
    if (added.size() > kMaxListLength) {
        Messages::Refuse("This interval holds as many foods as it can.\nRemove a food before adding another.");
        return;
    }
    kind.id = int(CommonFunc::MealListId(m_user, m_day, m_category, m_kind));
    kind.lists[m_interval] = added;
    ShowInterval(page);
    ShowTotals(page);
}

void CDailyMealSheet::RemoveFromInterval(const PageSource&, PageDocument& page) {
    const std::optional<QString> selected = page.GetValue("selectedfood");
    const long food = CommonFunc::ToLong(selected.value_or(""));
    if (!selected || selected->isEmpty() || food <= 0)
        return;
    page.RemoveSelectedOption("selectedfood");
    QString& list = m_kinds[m_kind].lists[m_interval];
    const QString item = QString::number(food) + ",";
    if (list.startsWith(item)) {
        list.remove(0, item.size());
    } else {
        const int at = list.indexOf("," + item);
        if (at >= 0)
            list.remove(at + 1, item.size());
    }
    ShowInterval(page);
    ShowTotals(page);
}

// --- Saving, undoing, leaving -----------------------------------------------------------------------------

int CDailyMealSheet::Save(const PageSource&, PageDocument& page) {
    if (const int wrong = TimeOrderError(m_kinds[m_kind])) {
        Messages::Refuse("Record can't be Saved!!!\n\nTime sequence Error in meal intervals.");
        page.SetValue("save_move", "1"); // nothing was stored: the edits are still to be saved
        SelectInterval(page, wrong);
        return 1;
    }
    Day day;
    if (!ReadPage(page, day)) {
        page.SetValue("save_move", "1");
        return 1;
    }
    if (!StoreDay(day)) {
        Messages::Refuse("Error While Save. Please try again.");
        page.SetValue("save_move", "1");
        return 1;
    }
    ReplanReminders();
    page.SetValue("save_move", "0");
    OpenDay(page);
    return 0;
}

bool CDailyMealSheet::SaveAnswered(PageDocument& page) {
    return Save(PageSource{}, page) == 0;
}

void CDailyMealSheet::ReplanReminders() {
    if (reminders.cancelPending)
        reminders.cancelPending();
    // The reminders plan from the rows just committed; the wait is a timer so the window stays live.
    QTimer::singleShot(1000, m_timerContext.get(), [this] {
        if (reminders.plan)
            reminders.plan();
    });
}

void CDailyMealSheet::Cancel(const PageSource&, PageDocument& page) {
    m_day = quint8(qBound(1, PageInt(page, "day"), int(WorkoutCalendar::CycleDays)));
    m_category = PageInt(page, "category") == 1 ? 1 : 0;
    OpenDay(page);
}

void CDailyMealSheet::BeforeUnload(const PageSource&, PageDocument& page, int) {
    // The next visit picks its day afresh.
    m_firstLoad = true;
    if (page.GetValue("save_move").value_or("0") != "1")
        return;
    if (Messages::Ask(kSaveQuestion, Buttons::YesNo) == Answer::Yes)
        SaveAnswered(page);
    page.SetValue("save_move", "0");
}

void CDailyMealSheet::BackgroundChanged(const PageSource& source, PageDocument& page) {
    if (ReplaceRemovedUser(m_user)) {
        m_firstLoad = true;
        page.SetValue("save_move", "0"); // the edits belong to a user who is gone
        if (PageHost* host = PageHost::ActiveView())
            host->NavigateTo(host->ResourceUrl("START.HTM"));
        return;
    }
    FillMealList(page, m_kind);
    FillUserSelector(source, page);
    page.SetValue("AllUserCtrl", QString::number(m_user));
    Cancel(source, page);
}
