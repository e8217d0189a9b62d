#include "WorkoutCalendar.h"

#include "Clock.h"
#include "Statement.h"
#include "TableCursor.h"
#include "Transaction.h"

#include <optional>

namespace WorkoutCalendar {

quint8 DefaultDayType(quint8 day) {
    const int week = day / 7;
    switch (day % 7) {
    case 0:
        return FreeDay;
    case 2:
    case 4:
    case 6:
        return AerobicsDay;
    case 3:
        return week % 2 == 0 ? LowerBodyDay : UpperBodyDay;
    default: // 1 and 5
        return week % 2 == 0 ? UpperBodyDay : LowerBodyDay;
    }
}

bool IsWorkoutType(quint8 type) {
    return type == UpperBodyDay || type == AerobicsDay || type == LowerBodyDay;
}

QString TableOfType(quint8 type) {
    switch (type) {
    case FreeDay:
        return "FreeDay";
    case UpperBodyDay:
        return "DailyUpperBodyDB";
    case AerobicsDay:
        return "DailyAerobicsDB";
    case LowerBodyDay:
        return "DailyLowerBodyDB";
    default:
        return {};
    }
}

QDate AddDays(const QDate& date, int days) {
    // Calendar days, not 24-hour steps: a day lost or gained to daylight saving changes nothing.
    return date.addDays(days);
}

QString DayRowsFilter(quint8 category, quint8 user) {
    // Ordered, so that the cursor and RowNumberOfDay number the rows the same way whatever index the
    // engine picks; rowid breaks the tie of a day the handheld stored twice.
    return QString(" where category = %1 and UserID = %2 order by day, rowid").arg(category).arg(user);
}

} // namespace WorkoutCalendar

using namespace WorkoutCalendar;

namespace {

// The three tables in the order the date look-up searches them.
constexpr const char* DateSearchOrder[] = {"DailyUpperBodyDB", "DailyAerobicsDB", "DailyLowerBodyDB"};
// And the order the plan shift writes them.
constexpr const char* ShiftOrder[] = {"DailyAerobicsDB", "DailyUpperBodyDB", "DailyLowerBodyDB"};

// The first (day, dayType) row of a calendar query, if any.
std::optional<WorkoutDay> FirstCustomDay(CStatement& statement, const QString& sql, const QList<SqlValue>& parameters) {
    if (!statement.Execute(sql, parameters) || !statement.Fetch())
        return std::nullopt;
    WorkoutDay found{quint8(statement.Int(1).value_or(0)), quint8(statement.Int(2).value_or(FreeDay))};
    statement.CloseCursor();
    return found;
}

} // namespace

quint8 CWorkoutCalendar::DayTypeOf(quint8 day, quint8 user) const {
    CStatement statement = CStatement::OpenOn(m_connection);
    // A failed query reads as "no custom row": the built-in pattern answers.
    if (statement.Execute("Select dayType from DailyCustomDB where day = ? and UserID = ? order by rowid limit 1",
                          {int(day), int(user)}) &&
        statement.Fetch())
        return quint8(statement.Int(1).value_or(FreeDay));
    return DefaultDayType(day);
}

WorkoutDay CWorkoutCalendar::FirstWorkoutDay(quint8 user, bool onlyType, quint8 type) const {
    CStatement statement = CStatement::OpenOn(m_connection);
    if (onlyType) {
        if (auto found = FirstCustomDay(statement,
                                        "Select day, dayType from DailyCustomDB where UserID = ? and dayType = ? "
                                        "order by day, rowid limit 1",
                                        {int(user), int(type)}))
            return *found;
        // Days 1, 2 and 3 for the three workout types; the same rule gives the first free day (7) rather
        // than an undefined one.
        for (int day = 1; day <= CycleDays; ++day)
            if (DefaultDayType(quint8(day)) == type)
                return {quint8(day), type};
        return {0, type};
    }
    if (auto found = FirstCustomDay(statement,
                                    "Select day, dayType from DailyCustomDB where UserID = ? and dayType in (1, 2, 3) "
                                    "order by day, rowid limit 1",
                                    {int(user)}))
        return *found;
    return {1, UpperBodyDay};
}

WorkoutDay CWorkoutCalendar::PreviousWorkoutDay(quint8 day, quint8 user) const {
    CStatement statement = CStatement::OpenOn(m_connection);
    if (auto found = FirstCustomDay(statement,
                                    "Select day, dayType from DailyCustomDB where day < ? and UserID = ? and "
                                    "dayType in (1, 2, 3) order by day desc, rowid limit 1",
                                    {int(day), int(user)}))
        return *found;
    // Day 0 has no earlier day (stepping back from it must not wrap to 255), and a day past the cycle
    // has the cycle's last workout day before it.
    for (int d = qMin(int(day) - 1, int(CycleDays)); d > 0; --d)
        if (IsWorkoutType(DefaultDayType(quint8(d))))
            return {quint8(d), DefaultDayType(quint8(d))};
    return {};
}

WorkoutDay CWorkoutCalendar::NextWorkoutDay(quint8 day, quint8 user) const {
    CStatement statement = CStatement::OpenOn(m_connection);
    if (auto found = FirstCustomDay(statement,
                                    "Select day, dayType from DailyCustomDB where day > ? and UserID = ? and "
                                    "dayType in (1, 2, 3) order by day, rowid limit 1",
                                    {int(day), int(user)}))
        return *found;
    // The walk ends with the cycle: after day 84 there is no next workout day (and an 8-bit day must not
    // wrap around to the start).
    for (int d = int(day) + 1; d <= CycleDays; ++d)
        if (IsWorkoutType(DefaultDayType(quint8(d))))
            return {quint8(d), DefaultDayType(quint8(d))};
    return {};
}

DayDate CWorkoutCalendar::DateOfDay(quint8 day, quint8 category, quint8 user) const {
    int latestDay = 0;
    QDate latestDate;
    for (const char* table : DateSearchOrder) {
        CStatement statement = CStatement::OpenOn(m_connection);
        if (!statement.Execute(QString("Select Day, Date from %1 where day <= ? and category = ? and userid = ? "
                                       "order by rowid")
                                   .arg(table),
                               {int(day), int(category), int(user)}))
            continue;
        int tableDay = 0;
        QDate tableDate;
        while (statement.Fetch()) {
            const CRow row = statement.ReadRow();
            const QDate date = row.Date(2);
            // A row without a readable date cannot tell where the day falls.
            if (!date.isValid())
                continue;
            const int rowDay = int(row.Int(1));
            if (rowDay == day)
                return {date, true};
            if (rowDay > tableDay) {
                tableDay = rowDay;
                tableDate = date;
            }
        }
        if (tableDay > latestDay) {
            latestDay = tableDay;
            latestDate = tableDate;
        }
    }
    if (latestDay > 0)
        return {AddDays(latestDate, int(day) - latestDay), true};
    return {AddDays(Clock::Today(), int(day) - 1), false};
}

bool CWorkoutCalendar::ShiftPlanDates(quint8 day, int days, quint8 user) const {
    CTransaction transaction(m_connection);
    m_status = transaction.LastStatus();
    if (!transaction.IsActive())
        return false;
    const QString shift = QString("%1%2 days").arg(days >= 0 ? "+" : "").arg(days);
    for (const char* table : ShiftOrder) {
        CStatement statement = CStatement::OpenOn(m_connection);
        if (!statement.Execute(
                QString("update %1 set date = date(date, ?) where day > ? and UserID = ? and category = 0").arg(table),
                {shift, int(day), int(user)})) {
            m_status = statement.LastStatus();
            return false; // the guard rolls back: either every table moves or none
        }
    }
    const bool committed = transaction.Commit();
    m_status = transaction.LastStatus();
    return committed;
}

bool CWorkoutCalendar::EarlierActualsComplete(quint8& target, const QString& filter, quint8 user) const {
    int day = 0;
    quint8 last = 0;
    bool complete = false;
    while (day <= target) {
        // A custom calendar may have long runs of free days (or nothing else): the walk never goes past
        // the cycle, and a day past the target is no longer "up to the target".
        quint8 type = FreeDay;
        while (day <= CycleDays && !IsWorkoutType(type = DayTypeOf(quint8(day), user)))
            ++day;
        if (day > CycleDays || day > target)
            break;
        CStatement statement = CStatement::OpenOn(m_connection);
        if (!statement.Execute(QString("Select Day from %1 %2 and day = ?").arg(TableOfType(type), filter), {day}) ||
            !statement.Fetch())
            break;
        last = quint8(statement.Int(1).value_or(0));
        if (last == target) {
            complete = true;
            break;
        }
        if (day + 1 >= CycleDays)
            break;
        ++day;
    }
    if (!complete)
        target = last;
    return complete;
}

bool CWorkoutCalendar::LocateDay(const QString& table, const QString& filter, int& dayInPositionOut) const {
    const int day = dayInPositionOut;
    CStatement statement = CStatement::OpenOn(m_connection);
    // The cursor's own select, so that the positions are the cursor's row numbers whatever the filter.
    if (!statement.Execute(CTableCursor::CursorSelect(table, filter))) {
        dayInPositionOut = -1;
        return false;
    }
    const int dayColumn = statement.ColumnIndex("day");
    int nearestDay = -1;
    int nearestPosition = -1;
    for (int position = 1; dayColumn > 0 && statement.Fetch(); ++position) {
        const int rowDay = int(statement.Int(dayColumn).value_or(0));
        if (rowDay == day) {
            dayInPositionOut = position;
            return true;
        }
        if (rowDay < day && rowDay > nearestDay) {
            nearestDay = rowDay;
            nearestPosition = position;
        }
    }
    dayInPositionOut = nearestPosition;
    return false;
}

int CWorkoutCalendar::RowNumberOfDay(const QString& table, quint8 day, quint8 category, quint8 user) const {
    int position = day;
    return LocateDay(table, DayRowsFilter(category, user), position) ? position : -1;
}

QList<int> CWorkoutCalendar::DaysOfType(quint8 type, quint8 user) const {
    QList<int> days;
    CStatement statement = CStatement::OpenOn(m_connection);
    if (statement.Execute("Select day from DailyCustomDB where dayType = ? and UserID = ? order by day",
                          {int(type), int(user)}))
        while (statement.Fetch())
            days << int(statement.Int(1).value_or(0));
    if (days.isEmpty())
        for (int day = 1; day <= CycleDays; ++day)
            if (DefaultDayType(quint8(day)) == type)
                days << day;
    return days;
}

bool CWorkoutCalendar::DeleteUserRows(const QString& table, quint8 user) const {
    CStatement statement = CStatement::OpenOn(m_connection);
    const bool ok = statement.Execute("DELETE FROM " + table + " WHERE UserID = ?", {int(user)});
    m_status = statement.LastStatus();
    return ok;
}
