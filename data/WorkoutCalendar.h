#pragma once

#include "Odbc.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

// The 84-day training cycle: which day is which kind of workout, where a day falls in the calendar,
// and the look-ups the workout sheets and reports share. The rules that need no database live here as
// free functions; everything that reads or writes the tables goes through CWorkoutCalendar.
namespace WorkoutCalendar {

inline constexpr quint8 FreeDay = 0;
inline constexpr quint8 UpperBodyDay = 1;
inline constexpr quint8 AerobicsDay = 2;
inline constexpr quint8 LowerBodyDay = 3;

inline constexpr quint8 CycleDays = 84;

inline constexpr quint8 PlanCategory = 0;
inline constexpr quint8 ActualCategory = 1;

// The built-in fourteen-day pattern: 1, 2, 3, 2, 1, 2, 0, 3, 2, 1, 2, 3, 2, 0, repeated.
quint8 DefaultDayType(quint8 day);
bool IsWorkoutType(quint8 type);
// The workout table of a day type: "FreeDay" (never queried), "DailyUpperBodyDB", "DailyAerobicsDB",
// "DailyLowerBodyDB"; an empty text for a type the handheld should never have written.
QString TableOfType(quint8 type);
// The date `days` calendar days after `date` (before it when negative).
QDate AddDays(const QDate& date, int days);

// The filter under which RowNumberOfDay numbers a user's rows of one category. A cursor that is to be
// positioned with RowNumberOfDay must be opened with exactly this filter.
QString DayRowsFilter(quint8 category, quint8 user);

} // namespace WorkoutCalendar

// A day of the cycle with its type; day 0 means there is no such day.
struct WorkoutDay {
    quint8 day = 0;
    quint8 type = WorkoutCalendar::FreeDay;
    bool operator==(const WorkoutDay&) const = default;
};

// The calendar date of a cycle day; fromRows tells a date worked out from stored workout rows from one
// that only counts on from today.
struct DayDate {
    QDate date;
    bool fromRows = false;
};

// The user's workout calendar over one connection. The handheld's per-user calendar (DailyCustomDB)
// is a sparse override of the built-in pattern: every question is answered from the custom rows that
// bear on it, and from the pattern when there are none. Each operation runs on a statement of its own,
// so the caller's cursor keeps its position.
//
// Table names and filters passed in are the program's own text; page values only reach these
// operations as the integers they take.
class CWorkoutCalendar {
public:
    explicit CWorkoutCalendar(SQLHDBC connection) : m_connection(connection) {}

    quint8 DayTypeOf(quint8 day, quint8 user) const;

    // With onlyType, the first day of that type, else the first workout day of any type.
    WorkoutDay FirstWorkoutDay(quint8 user, bool onlyType, quint8 type) const;
    // The nearest workout day before / after the day; day 0 when the cycle has none.
    WorkoutDay PreviousWorkoutDay(quint8 day, quint8 user) const;
    WorkoutDay NextWorkoutDay(quint8 day, quint8 user) const;

    // The date of day N of the user's cycle from the stored rows of one category: a row of that day in
    // any workout table, else counted on from the latest earlier day that has a row, else today + N - 1.
    DayDate DateOfDay(quint8 day, quint8 category, quint8 user) const;

    // Moves the dates of the user's plans after the day by `days` in all three workout tables, in one
    // transaction; actual rows keep their dates. False when nothing was moved.
    bool ShiftPlanDates(quint8 day, int days, quint8 user) const;

    // Walks the workout days from the start of the cycle and answers whether each one up to the target
    // has a row under filter (a where clause, without an order clause: the day condition is appended).
    // On false, target becomes the last day of the unbroken run of days with rows (0 when the first one
    // has none).
    bool EarlierActualsComplete(quint8& target, const QString& filter, quint8 user) const;

    // Looks for the day among the rows a cursor opened on table + filter holds, in the cursor's order.
    // In: the day. Out: the 1-based position of its row (true), or else (false) the position of the row
    // of the nearest earlier day, -1 when no row lies before the day.
    bool LocateDay(const QString& table, const QString& filter, int& dayInPositionOut) const;
    // The 1-based position of the day's row among the user's rows of that category, numbered as a
    // cursor opened with DayRowsFilter(category, user) numbers them; -1 when it has none.
    int RowNumberOfDay(const QString& table, quint8 day, quint8 category, quint8 user) const;

    // The user's days of that type, in ascending order: the custom calendar's, else the pattern's.
    QList<int> DaysOfType(quint8 type, quint8 user) const;

    // Deletes every row of the user from the table (the sheets empty their work table with it).
    bool DeleteUserRows(const QString& table, quint8 user) const;

    // Why the last ShiftPlanDates or DeleteUserRows failed.
    const Odbc::Status& LastStatus() const { return m_status; }

private:
    SQLHDBC m_connection;
    mutable Odbc::Status m_status;
};
