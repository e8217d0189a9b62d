#pragma once

#include "ReminderData.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

// The rules that turn a day's plans into the next reminder and into an alarm's text. Pure: the
// reminders read the rows and the clock and hand them in.
namespace ReminderPlan {

inline constexpr int kMaxItems = 20;
inline constexpr qint64 kNothingAhead = 99999999;

// An interval with something to remind of: a catalogue meal, or a food list that starts with a meal id.
bool IsPlanned(const MealInterval& interval);

struct Choice {
    int row = -1;       // index into the rows; -1 when nothing lies ahead
    int interval = 0;   // 0 to 5
    int set = 0;        // 1 meal, 2 supplement
    qint64 seconds = 0; // from now until the interval's time
    QTime time;         // the interval's time (hour and minute)
    bool found() const { return row >= 0; }
};

// The next interval of the day at or after now (seconds after the current minute do not count for the
// interval's own minute). Among equal times the later row and interval win. A 00:00 interval is chosen
// once right after midnight: the first plan of the day that sees it sets midnightFired.
Choice ChooseNext(const QList<MealDayRow>& rows, const QTime& now, bool& midnightFired);

struct Item {
    int userId = 0;
    int day = 0;
    int mealId = 0;
    int set = 0; // 0 meal, 1 supplement
    int interval = 0;
    QString foods;
    QString name; // the user's; empty when the user is not in the list
    QString text; // the meal, or the food list one meal a line
};

// Every planned meal and supplement of the rows at the time (hour and minute), row by row and interval by
// interval, meal before supplement; at most kMaxItems.
QList<Item> CollectItems(const QList<MealDayRow>& rows, const QTime& time);
// Gives each item its user's name and its text. A food list becomes one line per meal it names, each
// indented by as many blanks as the user's name has characters.
void DescribeItems(QList<Item>& items, const QList<ReminderUser>& users, const QHash<int, QString>& mealNames);
int DistinctUsers(const QList<Item>& items);

// "<name> : \n<text>\n\n" for each item, then "Time: h:mm AM" on the 12-hour clock.
QString AlarmText(const QList<Item>& items, int hour, int minute);

} // namespace ReminderPlan
