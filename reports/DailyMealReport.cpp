/*
 * Builds the daily meal report. BuildReport reads the plan row (category 0) for the page's day and
 * user, and it stops with NothingToShow when there is none. Otherwise it reads the actual row
 * (category 1) and writes each side through WritePass with prefix 'p' or 'a'. WritePass takes food
 * names from IntervalFoods and totals from the portions row. The date comes from the actual when
 * there is one, and the note joins the plan's note with the actual's.
 */
#include "DailyMealReport.h"

#include "CommonFunc.h"
#include "MealDayTables.h"

namespace {

const char* const kTable = "DailyMealsDB";
constexpr int kIntervals = 6;

QString Blank() {
    return QString(" ");
}

} // namespace

CDailyMealReport::CDailyMealReport() : CDayReport(kTable, " where category = 0 and UserID = 0") {}

void CDailyMealReport::BuildReport(const PageSource& source, PageDocument& page, bool quiet) {
    BeginBuild(source, page, " Daily Meal Report - Korvel");
    // A missing select or "0" means regular meals (kind 0); any other value means supplements (1).
    const int kind = page.GetValue("mealsupplement").value_or("0") == "0" ? 0 : 1;
    const int day = PageNumber(page, "day").value_or(0);
    const int user = PageNumber(page, "AllUserCtrl").value_or(0);

    Open(kTable, QString(" where category = 0 and day = %1 and UserID = %2").arg(day).arg(user));
    // Only the first matching row is used.
    const std::optional<CRow> plan = Count() > 0 ? FetchRow(1) : std::nullopt;
    if (!plan) {
        NothingToShow(page, quiet);
        return;
    }
    Open(kTable, QString(" where category = 1 and day = %1 and userID = %2").arg(day).arg(user));
    const std::optional<CRow> actual = Count() > 0 ? FetchRow(1) : std::nullopt;

    WritePass(page, 'p', plan, kind);
    WritePass(page, 'a', actual, kind);
    const CRow& dated = actual ? *actual : *plan;
    page.SetInnerText("date", CommonFunc::ReportDate(dated.Date(MealDayTables::DateColumn)));
    // The sheet keeps a day's note on its Plan; an Actual's own note, when the handheld wrote one, follows.
    QString note = CommonFunc::NoteToShow(plan->Text(MealDayTables::NoteColumn));
    if (actual)
        note += CommonFunc::NoteToShow(actual->Text(MealDayTables::NoteColumn));
    // NUL characters stored in the note are stripped before its rows are counted and it is shown.
    note.remove(QChar(0));
    page.SetAttribute("note", "rows", QString::number(CommonFunc::NoteRows(note)));
    page.SetValue("note", note);
}

void CDailyMealReport::WritePass(PageDocument& page, char prefix, const std::optional<CRow>& row, int kind) {
    // asprintf fills the prefix and then n; patterns without %d ignore n. For example, "%ctime%d"
    // with 'a' and 3 gives "atime3".
    auto cell = [prefix](const char* pattern, int n = 0) { return QString::asprintf(pattern, prefix, n); };
    if (!row) {
        for (const char* total : {"%c_total_protein", "%c_total_carbs", "%c_total_water"})
            page.SetInnerText(cell(total), Blank());
        for (int n = 1; n <= kIntervals; ++n) {
            page.SetInnerText(cell("%ctime%d", n), Blank());
            page.SetAttribute(cell("%cmeal%d", n), "rows", "1");
            page.SetValue(cell("%cmeal%d", n), Blank());
        }
        return;
    }
    // The water count is taken as an unsigned byte, 0 to 255.
    page.SetInnerText(cell("%c_total_water"), QString::number(quint8(row->Int(MealDayTables::WaterColumn))));
    const QStringList foods = IntervalFoods(*row, kind);
    for (int n = 1; n <= kIntervals; ++n) {
        // Each interval's time column sits right after its meal column.
        page.SetInnerText(cell("%ctime%d", n),
                          CommonFunc::ReportTime(row->Time(MealDayTables::MealColumn(kind, n - 1) + 1)));
        // The area grows to its foods, so a printed report shows every one of them.
        page.SetAttribute(cell("%cmeal%d", n), "rows", QString::number(foods[n - 1].count('\n') + 1));
        page.SetValue(cell("%cmeal%d", n), foods[n - 1]);
    }
    // The portions row is keyed by user, day and category; without one, protein and carbs both
    // show 0.
    const std::optional<CRow> portions = MealDayTables::ReadPortions(
        Connection(), int(CommonFunc::MealPortionsId(quint8(row->Int(MealDayTables::UserColumn)),
                                                     quint8(row->Int(MealDayTables::DayColumn)),
                                                     quint8(row->Int(MealDayTables::CategoryColumn)))));
    page.SetInnerText(cell("%c_total_protein"),
                      QString::number(portions ? portions->Int(MealDayTables::PortionsColumn) : 0));
    page.SetInnerText(cell("%c_total_carbs"),
                      QString::number(portions ? portions->Int(MealDayTables::PortionsColumn + 1) : 0));
}

QStringList CDailyMealReport::IntervalFoods(const CRow& row, int kind) {
    using namespace MealDayTables;
    const std::optional<CRow> stored =
        ReadList(Connection(), int(CommonFunc::MealListId(quint8(row.Int(UserColumn)), quint8(row.Int(DayColumn)),
                                                          quint8(row.Int(CategoryColumn)), kind)));
    QStringList lists;
    for (int n = 0; n < kIntervals; ++n) {
        // The single ID gets a trailing comma, so it splits like a stored list: meal 42 becomes
        // "42,". A negative ID with no stored list row gives an empty list.
        const qint64 meal = row.Int(MealColumn(kind, n));
        // A negative meal ID points at the day's food list; any other names one catalogue entry itself.
        lists << (meal < 0 ? (stored ? stored->Text(FoodsColumn + n) : QString()) : QString::number(meal) + ",");
    }
    // Every listed ID is looked up in one call rather than once per interval.
    const QHash<int, Food> foods = Foods(Connection(), CommonFunc::ListedIds(lists));
    QStringList shown;
    for (const QString& list : lists) {
        QStringList names;
        for (const QString& item : list.split(',', Qt::SkipEmptyParts)) {
            const auto food = foods.constFind(int(CommonFunc::ToLong(item)));
            if (food != foods.constEnd())
                names << food->name;
        }
        // IDs with no catalogue entry are skipped, so an interval whose IDs are all unknown also
        // shows "Not Selected".
        shown << (names.isEmpty() ? QString("Not Selected") : names.join('\n'));
    }
    return shown;
}
