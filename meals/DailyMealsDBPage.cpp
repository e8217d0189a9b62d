// The daily meal sheet's page: showing a day, its intervals and totals, and reading it back.
#include "DailyMealsDB.h"

#include "CommonFunc.h"
#include "MealDayTables.h"
#include "Messages.h"

namespace {

constexpr int kListedNameLength = 49;
const char* const kFoodList = "selectedfood";
const char* const kMealList = "meallist";

} // namespace

// A field the page lacks is read as empty text before ToLong; the long result is then narrowed to
// int.
int CDailyMealSheet::PageInt(PageDocument& page, const QString& name) {
    return int(CommonFunc::ToLong(page.GetValue(name).value_or("")));
}

// The list is rebuilt from nothing. A "NOT SELECTED" entry with value 0 comes first, then each
// catalogue meal of the given kind. Each meal carries its protein, calories, carbs and fats as
// attributes, so the page can show them when a meal is chosen.
void CDailyMealSheet::FillMealList(PageDocument& page, int kind) {
    page.ClearOptions(kMealList);
    page.AppendOption(kMealList, "NOT SELECTED", "0");
    CStatement meals = OpenExtraStatement();
    // The catalogue page's order, so both pages list the foods alike.
    meals.Execute(QString("Select ID, MEAL, protein, calories, total_carbs, total_fat from MealsSetupDB where "
                          "category = %1 order by meal collate nocase, ID")
                      .arg(kind));
    // n starts at 1 because position 0 is taken by the "NOT SELECTED" entry. Columns are read
    // 1-based in select order: 1 is ID, 2 is MEAL, and 3 to 6 are the figures.
    for (int n = 1; meals.Fetch(); ++n) {
        const CRow row = meals.ReadRow();
        // Each figure is given two decimals, so 3.5 becomes "3.50".
        auto value = [&row](int column) { return QString::number(row.Real(column), 'f', 2); };
        page.InsertOptionWithAttributes(
            kMealList, row.Text(2).left(kListedNameLength), QString::number(row.Int(1)), n,
            {{"proteins", value(3)}, {"calories", value(4)}, {"carbs", value(5)}, {"fats", value(6)}});
    }
}

// Only the day's own fields come from day. The interval and totals come from m_kinds, m_kind and
// m_interval, which must already hold this day's kinds. Portions are indexed 0 protein, 1 carbs, 2
// vegetables.
void CDailyMealSheet::Display(PageDocument& page, const Day& day) {
    page.SetValue("AllUserCtrl", QString::number(day.user));
    page.SetValue("day", QString::number(day.day));
    ShowDate(page, day.date);
    page.SetValue("category", QString::number(day.category));
    page.SetValue("portion_of_water", QString::number(day.water));
    page.SetValue("proteinportions", QString::number(day.portions[0]));
    page.SetValue("carbportions", QString::number(day.portions[1]));
    page.SetValue("vegportions", QString::number(day.portions[2]));
    // An Actual's note is kept on its day's Plan.
    page.SetValue("note", CommonFunc::NoteToShow(day.category == 1 ? PlanNote() : day.note));
    ShowInterval(page);
    ShowTotals(page);
}

// Shows one interval of the current kind: its time in 12-hour form and its food list. It then
// refreshes interval_state.
void CDailyMealSheet::ShowInterval(PageDocument& page) {
    const Kind& kind = m_kinds[m_kind];
    // An interval with no valid time is shown as 00:00.
    const QTime time = kind.times[m_interval].isValid() ? kind.times[m_interval] : QTime(0, 0);
    const CommonFunc::ShownTime shown = CommonFunc::To12Hour(CommonFunc::Pack(time.hour(), time.minute()));
    page.SetValue("hours", QString::number(shown.hour));
    page.SetValue("minutes", QString::number(shown.minute));
    page.SetValue("amorpm", shown.pm ? "PM" : "AM");

    page.ClearOptions(kFoodList);
    const QString& list = kind.lists[m_interval];
    // One lookup fetches every id the list names, keyed by id, so the loop below makes no further
    // queries.
    const QHash<int, MealDayTables::Food> foods = MealDayTables::Foods(Connection(), CommonFunc::ListedIds({list}));
    // A list holds comma-separated ids with a trailing comma, such as "12,7,". SkipEmptyParts
    // drops the empty piece after the last comma. An id listed twice appears twice.
    for (const QString& item : list.split(',', Qt::SkipEmptyParts)) {
        const int id = int(CommonFunc::ToLong(item));
        // A food gone from the catalogue keeps its place, nameless, so it can still be removed.
        page.AppendOption(kFoodList, foods.value(id).name.left(kListedNameLength), QString::number(id));
    }
    // An empty list still shows one entry, with value 0, so the box is never blank.
    if (list.isEmpty())
        page.AppendOption(kFoodList, "No Meal Selected", "0");
    WriteIntervalState(page);
}

// Totals cover every interval of the current kind, not just the one shown. An id missing from the
// catalogue adds nothing, and an id listed twice counts twice.
void CDailyMealSheet::ShowTotals(PageDocument& page) {
    const Kind& kind = m_kinds[m_kind];
    const QStringList lists(kind.lists.begin(), kind.lists.end());
    const QHash<int, MealDayTables::Food> foods = MealDayTables::Foods(Connection(), CommonFunc::ListedIds(lists));
    std::array<float, 4> totals{};
    for (const QString& list : lists) {
        for (const QString& item : list.split(',', Qt::SkipEmptyParts)) {
            const auto food = foods.constFind(int(CommonFunc::ToLong(item)));
            if (food == foods.constEnd())
                continue;
            for (int n = 0; n < 4; ++n)
                totals[n] += float(food->values[n]);
        }
    }
    // values[n] is written to fields[n], so the Food figures must come in this order: protein,
    // carbs, fats, calories.
    const char* const fields[4] = {"total_protein", "total_carbs", "total_fats", "total_calories"};
    for (int n = 0; n < 4; ++n)
        page.SetInnerText(fields[n], QString::asprintf("%.2f", double(totals[n])));
}

// Each interval of the current kind is written as "minutes|list", and the entries are joined by
// ';'. Minutes count from midnight: 7:30 with list "12,7," gives "450|12,7,". An invalid time
// gives 0.
void CDailyMealSheet::WriteIntervalState(PageDocument& page) {
    const Kind& kind = m_kinds[m_kind];
    QStringList entries;
    for (int n = 0; n < kIntervals; ++n) {
        const QTime time = kind.times[n].isValid() ? kind.times[n] : QTime(0, 0);
        entries << QString::number(time.hour() * 60 + time.minute()) + "|" + kind.lists[n];
    }
    page.SetValue("interval_state", entries.join(';'));
}

// Out-of-range input is clamped rather than refused: hours "15" becomes 12 and minutes "-3"
// becomes 0. Any text other than "PM", in any case, counts as AM. The time is stored in the
// current interval of the current kind.
void CDailyMealSheet::StoreShownTime(PageDocument& page) {
    const int hour = qBound(1, PageInt(page, "hours"), 12);
    const int minute = qBound(0, PageInt(page, "minutes"), 59);
    const bool pm = page.GetValue("amorpm").value_or("AM").compare("PM", Qt::CaseInsensitive) == 0;
    const CommonFunc::TimeOfDay time = CommonFunc::To24Hour(hour, minute, pm ? 1 : 0);
    m_kinds[m_kind].times[m_interval] = QTime(time.hour, time.minute, 0);
    WriteIntervalState(page);
}

void CDailyMealSheet::ReadFigures(PageDocument& page, Day& day) {
    // The page resets a wrong number of cups to 10 and says why; what still arrives out of range is
    // taken as the page would have taken it.
    const QString water = page.GetValue("portion_of_water").value_or("").trimmed();
    const long cups = CommonFunc::ToLong(water);
    // "150", "-2" or an empty box gives 10 cups, while "7" gives 7.
    day.water = water.isEmpty() || cups < 0 || cups > 99 ? 10 : int(cups);
    const char* const portions[3] = {"proteinportions", "carbportions", "vegportions"};
    for (int n = 0; n < 3; ++n)
        day.portions[n] = qBound(0, PageInt(page, portions[n]), 9);
    // The note is read whole here. ReadPage checks its length, and CreateDay truncates it.
    day.note = page.GetValue("note").value_or("");
}

// The key comes from m_user, m_day and m_category, not from the page. A month 2 with cday 30 forms
// an invalid QDate and is refused. On refusal, day is left partly filled.
bool CDailyMealSheet::ReadPage(PageDocument& page, Day& day) {
    day.user = m_user;
    day.day = m_day;
    day.category = m_category;
    day.date = QDate(PageInt(page, "year"), PageInt(page, "month"), PageInt(page, "cday"));
    if (!day.date.isValid()) {
        Messages::Refuse("Please choose a date that exists.");
        return false;
    }
    ReadFigures(page, day);
    // A longer note would be cut by the column: the user decides what to drop.
    if (day.note.size() > kMaxNoteLength) {
        Messages::Refuse(QString("Note too large. [Max %1 chars.]").arg(kMaxNoteLength));
        return false;
    }
    // The kinds are copied from m_kinds, so times must already be stored through StoreShownTime
    // for them to be saved.
    day.kinds = m_kinds;
    return true;
}
