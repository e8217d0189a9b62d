// The daily meal sheet's tables: finding, making and storing a day across DailyMealsDB, MealExtDB and
// MealPortionsDB.
#include "DailyMealsDB.h"

#include "Clock.h"
#include "CommonFunc.h"
#include "MealDayTables.h"
#include "Messages.h"
#include "Transaction.h"

namespace {

const char* const kTable = "DailyMealsDB";

// Kind 0 gives "Meal" and any other kind gives "Supp", followed by what and the 1-based interval.
// For example, ("Time", 1, 2) gives "SuppTime3".
QString IntervalColumn(const char* what, int kind, int interval) {
    return QString(kind == 0 ? "Meal" : "Supp") + what + QString::number(interval + 1);
}

} // namespace

// ReadShownDay fetches from this cursor, so it must be opened again after the user, day or
// category changes.
void CDailyMealSheet::OpenCursor() {
    Open(kTable, QString(" where category = %1 and day = %2 and UserID = %3").arg(m_category).arg(m_day).arg(m_user));
}

std::optional<CDailyMealSheet::Day> CDailyMealSheet::ReadShownDay() {
    const std::optional<CRow> row = FetchRecord();
    if (!row)
        return std::nullopt;
    return DayFromRow(*row);
}

// The Day is built from three tables. The DailyMealsDB row gives times and figures, MealExtDB
// gives each kind's lists, and MealPortionsDB gives portions. Each kind's id is set only when a
// list row or a single entry is found. WriteDay writes a kind's lists only when that id is
// non-zero.
CDailyMealSheet::Day CDailyMealSheet::DayFromRow(const CRow& row) {
    Day day;
    using namespace MealDayTables;
    day.day = quint8(row.Int(DayColumn));
    day.date = row.Date(DateColumn);
    day.water = int(quint8(row.Int(WaterColumn)));
    day.category = quint8(row.Int(CategoryColumn));
    day.note = row.Text(NoteColumn);
    day.user = quint8(row.Int(UserColumn));
    for (int k = 0; k < kKinds; ++k) {
        Kind& kind = day.kinds[k];
        const int id = int(CommonFunc::MealListId(day.user, day.day, day.category, k));
        const std::optional<CRow> lists = MealDayTables::ReadList(Connection(), id);
        if (lists)
            kind.id = id;
        for (int n = 0; n < kIntervals; ++n) {
            // Each interval's time column sits just after its meal column.
            kind.times[n] = row.Time(MealDayTables::MealColumn(k, n) + 1);
            if (lists)
                kind.lists[n] = lists->Text(MealDayTables::FoodsColumn + n).trimmed();
            // The handheld may name one catalogue entry in the row itself. This sheet writes lists only,
            // so the entry becomes its interval's list rather than being dropped by the next save.
            const qint64 single = row.Int(MealDayTables::MealColumn(k, n));
            // WriteDayRow stores -1 or 0 in the meal column, so only values of 1 or more are
            // single entries. A value of 42 becomes the list "42,", replacing any list read from
            // MealExtDB for that interval.
            if (single >= 1) {
                kind.lists[n] = QString::number(single) + ",";
                kind.id = id;
            }
        }
    }
    // Without a portions row, portions and keptValues keep their Day defaults.
    if (const std::optional<CRow> portions = MealDayTables::ReadPortions(
            Connection(), int(CommonFunc::MealPortionsId(day.user, day.day, day.category)))) {
        for (int n = 0; n < 3; ++n)
            day.portions[n] = int(portions->Int(MealDayTables::PortionsColumn + n));
        // keptValues are carried so that an insert by WritePortions writes them back as Extra1 and
        // Extra2.
        for (int n = 0; n < 2; ++n)
            day.keptValues[n] = int(portions->Int(MealDayTables::KeptColumn + n));
    }
    return day;
}

// The starting point is the latest Plan dated on or before today; if there is none, the result is
// 1. A Plan dated today, or one with an invalid date, gives its own day, clamped to 1..CycleDays.
// Otherwise the day advances by the days elapsed: day 5 dated three days ago gives 8. A result
// above 83 falls back to 1.
quint8 CDailyMealSheet::DayToShow() {
    const QDate today = Clock::Today();
    CStatement latest = OpenExtraStatement();
    if (!latest.Execute("select day, date from DailyMealsDB where category = 0 and UserID = ? and date <= ? "
                        "order by date desc, day desc",
                        {int(m_user), today}) ||
        !latest.Fetch())
        return 1;
    const CRow row = latest.ReadRow();
    const int day = int(row.Int(1));
    const QDate date = row.Date(2);
    if (!date.isValid() || date >= today)
        return quint8(qBound(1, day, int(WorkoutCalendar::CycleDays)));
    const qint64 shown = day + date.daysTo(today);
    return shown < 0 || shown > 83 ? 1 : quint8(shown);
}

// The chosen Plan is the user's Plan with the highest day at or below m_day. There is no result
// when none exists or the query fails.
std::optional<CDailyMealSheet::Day> CDailyMealSheet::Template() {
    CStatement plan = OpenExtraStatement();
    if (!plan.Execute(CursorSelect(kTable, " where category = 0 and UserID = ? and day in (select max(day) from "
                                           "DailyMealsDB where category = 0 and day <= ? and UserID = ?)"),
                      {int(m_user), int(m_day), int(m_user)}) ||
        !plan.Fetch())
        return std::nullopt;
    return DayFromRow(plan.ReadRow(2, 1));
}

// Days 0 and 1 fall on today. Otherwise the nearest earlier row of any category anchors the date:
// if that row is day 4 on date D, day 7 falls on D plus 3. With no usable row, day 7 falls on
// today plus 6.
QDate CDailyMealSheet::DateOfDay(quint8 day) {
    const QDate today = Clock::Today();
    if (day <= 1)
        return today;
    // Each user starts a cycle on a day of their own: only their rows tell where day N falls.
    CStatement earlier = OpenExtraStatement();
    if (earlier.Execute("select day, date from DailyMealsDB where UserID = ? and day < ? order by day desc",
                        {int(m_user), int(day)}) &&
        earlier.Fetch()) {
        const CRow row = earlier.ReadRow();
        if (row.Date(2).isValid())
            return AddDays(row.Date(2), int(day) - int(row.Int(1)));
    }
    return AddDays(today, int(day) - 1);
}

// A result of 0 means no such row, and callers test it that way.
qint64 CDailyMealSheet::RowOf(quint8 day, quint8 category) {
    CStatement row = OpenExtraStatement();
    return row
        .ScalarInt("select rowid from DailyMealsDB where day = ? and category = ? and UserID = ?",
                   {int(day), int(category), int(m_user)})
        .value_or(0);
}

// Gives empty text when there is no Plan row or its note is null.
QString CDailyMealSheet::PlanNote() {
    CStatement plan = OpenExtraStatement();
    if (!plan.Execute("select Note from DailyMealsDB where day = ? and category = 0 and UserID = ?",
                      {int(m_day), int(m_user)}) ||
        !plan.Fetch())
        return QString();
    return plan.Text(1).value_or(QString());
}

// The new day copies the nearest Plan at or before m_day: times, lists, portions and note. It is
// then keyed to the shown user, day and category.
bool CDailyMealSheet::CreateDay(PageDocument& page) {
    const std::optional<Day> model = Template();
    Day day;
    if (model) {
        day = *model;
    } else {
        // Nothing planned on or before this day: the page's figures and the usual times, no foods.
        ReadFigures(page, day);
        // ReadPage's length check is not run on this path, so the note is cut here.
        day.note.truncate(kMaxNoteLength);
        // An id of 0 means no MealExtDB rows are written for these kinds.
        for (Kind& kind : day.kinds)
            kind = Kind{0, DefaultTimes(), {}};
    }
    day.user = m_user;
    day.day = m_day;
    day.category = m_category;
    // An Actual made from its own day's Plan takes that Plan's date.
    day.date = model && model->day == m_day ? model->date : DateOfDay(m_day);

    CTransaction transaction(Connection());
    bool ok = transaction.IsActive();
    // An Actual's note is written to its day's Plan. When that Plan is missing, it is written
    // first, inside the same transaction, so that WriteDay(day) finds it through RowOf.
    if (ok && m_category == 1 && RowOf(m_day, 0) == 0) {
        Day plan = day;
        plan.category = 0;
        ok = WriteDay(plan);
    }
    ok = ok && WriteDay(day) && transaction.Commit();
    if (!ok) {
        Messages::Refuse("Error While Save. Please try again.");
        return false;
    }
    // The cursor is opened again so that the new row can be fetched.
    OpenCursor();
    return true;
}

bool CDailyMealSheet::StoreDay(const Day& day) {
    CTransaction transaction(Connection());
    return transaction.IsActive() && WriteDay(day) && transaction.Commit();
}

// A day row as the sheet found it: its rowid and its key, so a row the conduit replaced meanwhile is
// never written in its place.
static CRecordValues DayRow(qint64 rowId, int user, int day, int category) {
    return CRecordValues().Set("rowid", rowId).Set("UserID", user).Set("category", category).Set("day", day);
}

// Steps run in this order: the note is moved to the Plan, then the day row is written, then each
// kind's lists with a non-zero id, then the portions. The first failure returns false.
bool CDailyMealSheet::WriteDay(const Day& day) {
    QString note = day.note; // the meal tables keep an empty note empty
    if (day.category == 1) {
        // An Actual's note is the day's note: it lives on the Plan. Without a Plan row it stays here
        // rather than be lost.
        if (const qint64 plan = RowOf(day.day, 0)) {
            if (!UpdateWhere(kTable, CRecordValues().Set("Note", note), DayRow(plan, day.user, day.day, 0)))
                return false;
            // Once the note is stored on the Plan, the Actual's own row keeps an empty note.
            note.clear();
        }
    }
    if (!WriteDayRow(day, note))
        return false;
    for (int k = 0; k < kKinds; ++k)
        if (day.kinds[k].id != 0 && !WriteList(day, k))
            return false;
    return WritePortions(day);
}

// Each meal column gets -1 when its kind has a list and 0 otherwise, so DayFromRow never reads
// either value as a single entry. An invalid time is stored as 00:00.
bool CDailyMealSheet::WriteDayRow(const Day& day, const QString& note) {
    CRecordValues values;
    values.Set("day", int(day.day)).Set("date", day.date).Set("Water", day.water);
    for (int k = 0; k < kKinds; ++k) {
        const Kind& kind = day.kinds[k];
        for (int n = 0; n < kIntervals; ++n) {
            values.Set(IntervalColumn("", k, n), kind.id != 0 ? -1 : 0);
            values.Set(IntervalColumn("Time", k, n), kind.times[n].isValid() ? kind.times[n] : QTime(0, 0));
        }
    }
    values.Set("category", int(day.category)).Set("Note", note).Set("UserID", int(day.user));
    // The update matches both rowid and key. The Flag columns are set only on insert, so an update
    // leaves them as stored.
    if (const qint64 row = RowOf(day.day, day.category))
        return UpdateWhere(kTable, values, DayRow(row, day.user, day.day, day.category));
    for (int k = 0; k < kKinds; ++k)
        for (int n = 0; n < kIntervals; ++n)
            values.Set(IntervalColumn("Flag", k, n), false);
    return InsertInto(kTable, values);
}

// All interval lists of the kind are written, including empty ones. The row is updated when it
// exists and inserted with its id otherwise.
bool CDailyMealSheet::WriteList(const Day& day, int kind) {
    // The key follows the day being written, whatever day the lists were copied from.
    const int id = int(CommonFunc::MealListId(day.user, day.day, day.category, kind));
    CRecordValues values;
    for (int n = 0; n < kIntervals; ++n)
        values.Set(QString("Foods%1").arg(n + 1), day.kinds[kind].lists[n]);
    if (MealDayTables::ReadList(Connection(), id))
        return UpdateWhere("MealExtDB", values, CRecordValues().Set("id", id));
    return InsertInto("MealExtDB", values.Set("id", id));
}

// An update writes only the three portions. Extra1 and Extra2 come from keptValues and are set
// only when the row is new.
bool CDailyMealSheet::WritePortions(const Day& day) {
    const int id = int(CommonFunc::MealPortionsId(day.user, day.day, day.category));
    CRecordValues values;
    values.Set("Protein", day.portions[0]).Set("Carbohydrate", day.portions[1]).Set("Vegetable", day.portions[2]);
    if (MealDayTables::ReadPortions(Connection(), id))
        return UpdateWhere("MealPortionsDB", values, CRecordValues().Set("id", id));
    values.Set("Extra1", day.keptValues[0]).Set("Extra2", day.keptValues[1]).Set("id", id);
    return InsertInto("MealPortionsDB", values);
}
