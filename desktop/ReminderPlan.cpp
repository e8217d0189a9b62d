/*
 * Pure rules over a day's plan rows: which interval to arm next, which intervals an alarm lists,
 * and how the alarm reads. ChooseNext scans the meals of all rows, then the supplements, keeping
 * the shortest non-negative wait; CollectItems gathers everything planned for one minute,
 * DescribeItems gives the items names and texts, and AlarmText joins them with a 12-hour time.
 * Nothing reads the clock or the database: the caller hands in now, the rows and the midnight
 * flag, which ChooseNext may set.
 */
#include "ReminderPlan.h"

#include "CommonFunc.h"

#include <QSet>

#include <cstdlib>

namespace ReminderPlan {

namespace {

// An empty food list never counts, and neither does one whose ToLong value is 0.
bool HasFoodList(const MealInterval& interval) {
    return !interval.foods.isEmpty() && CommonFunc::ToLong(interval.foods) != 0;
}

// An interval an alarm lists: a catalogue meal, or a food list.
bool IsListed(const MealInterval& interval) {
    // Stricter than IsPlanned: a negative meal id other than -1 is planned but never listed, so at
    // its minute CollectItems finds nothing for it.
    return interval.time.isValid() && (interval.mealId > 0 || (interval.mealId == -1 && HasFoodList(interval)));
}

bool SameMinute(const QTime& a, const QTime& b) {
    return a.hour() == b.hour() && a.minute() == b.minute();
}

// Seconds from now to the interval's minute.
qint64 SecondsUntil(const QTime& now, const QTime& time) {
    // The seconds past now's minute are subtracted: at 08:14:20 a 08:15 interval is (1 * 60) - 20
    // = 40 s away, while 08:14 gives -20 and counts as behind, unless now is exactly 08:14:00,
    // which gives 0.
    return ((qint64(time.hour()) - now.hour()) * 60 + time.minute() - now.minute()) * 60 - now.second();
}

void Pass(const QList<MealDayRow>& rows, bool supplements, const QTime& now, bool& midnightFired, Choice& choice) {
    for (int r = 0; r < rows.size(); ++r) {
        const auto& intervals = supplements ? rows[r].supplements : rows[r].meals;
        for (int k = 0; k < 6; ++k) {
            const MealInterval& interval = intervals[k];
            if (!IsPlanned(interval))
                continue;
            qint64 seconds = SecondsUntil(now, interval.time);
            // Right after midnight a 00:00 interval has a negative wait; the first one seen is
            // made positive and fires that many seconds later (at 00:00:07, in 7 s), and any later
            // one stays negative.
            const bool midnight =
                now.hour() == 0 && now.minute() == 0 && interval.time.hour() == 0 && interval.time.minute() == 0;
            if (midnight && !midnightFired) {
                seconds = std::llabs(seconds);
                midnightFired = true;
            }
            const qint64 best = choice.found() ? choice.seconds : kNothingAhead;
            if (seconds >= 0 && seconds <= best)
                choice = {r, k, supplements ? 2 : 1, seconds, QTime(interval.time.hour(), interval.time.minute())};
        }
    }
}

} // namespace

bool IsPlanned(const MealInterval& interval) {
    if (!interval.time.isValid() || interval.mealId == 0)
        return false;
    return interval.mealId != -1 || HasFoodList(interval);
}

Choice ChooseNext(const QList<MealDayRow>& rows, const QTime& now, bool& midnightFired) {
    Choice choice;
    Pass(rows, false, now, midnightFired, choice);
    // SecondsUntil plus now.second() leaves whole minutes, so the test holds only when the meal's
    // minute is at least one minute after now's: at 08:14:50 a 08:15 pair gives 60 and returns the
    // meal, while at 08:14:00 a 08:14 pair gives 0 and the supplements are searched.
    if (choice.found()) {
        // A supplement of the same row at the chosen meal's minute, still at least a minute away, is
        // reminded together with the meal: the supplements need not be searched.
        for (const MealInterval& supplement : rows[choice.row].supplements)
            if (IsPlanned(supplement) && SameMinute(supplement.time, choice.time) &&
                SecondsUntil(now, supplement.time) + now.second() > 3)
                return choice;
    }
    // The supplement pass starts from the meal's choice, so a supplement takes over only with a
    // wait no longer than the meal's, and then carries set 2.
    Pass(rows, true, now, midnightFired, choice);
    return choice;
}

QList<Item> CollectItems(const QList<MealDayRow>& rows, const QTime& time) {
    QList<Item> items;
    // Interval index outside, set inside: meal 1, supplement 1, meal 2 and so on for each row.
    for (const MealDayRow& row : rows) {
        for (int i = 0; i < 6; ++i) {
            for (int set = 0; set < 2; ++set) {
                const MealInterval& interval = set == 0 ? row.meals[i] : row.supplements[i];
                if (!IsListed(interval) || !SameMinute(interval.time, time))
                    continue;
                // The twenty-first match ends the collection, later rows included.
                if (items.size() == kMaxItems)
                    return items;
                // Here set is 0 for a meal and 1 for a supplement, unlike Choice's 1 and 2.
                items.append({row.userId, row.day, interval.mealId, set, i, interval.foods, {}, {}});
            }
        }
    }
    return items;
}

void DescribeItems(QList<Item>& items, const QList<ReminderUser>& users, const QHash<int, QString>& mealNames) {
    QHash<int, QString> names;
    for (const ReminderUser& user : users)
        if (!names.contains(user.id))
            names.insert(user.id, user.name);
    for (Item& item : items) {
        // A user missing from the list gets an empty name, and so an empty indent too.
        item.name = names.value(item.userId);
        if (item.mealId > 0) {
            item.text = mealNames.value(item.mealId);
            continue;
        }
        QStringList lines;
        const QString indent(item.name.size(), ' ');
        for (const QString& part : item.foods.split(',', Qt::SkipEmptyParts)) {
            // Entries that are not positive ids, or not in the catalogue, are dropped, so a food
            // list can end up with an empty text.
            const long id = CommonFunc::ToLong(part);
            if (id > 0 && mealNames.contains(int(id)))
                lines << indent + mealNames.value(int(id));
        }
        item.text = lines.join('\n');
    }
}

int DistinctUsers(const QList<Item>& items) {
    QSet<int> users;
    for (const Item& item : items)
        users.insert(item.userId);
    return int(users.size());
}

QString AlarmText(const QList<Item>& items, int hour, int minute) {
    QString text;
    for (const Item& item : items) {
        // Without a name the "name : " prefix is left out, but the line breaks stay.
        if (!item.name.isEmpty())
            text += item.name + " : ";
        text += "\n" + item.text + "\n\n";
    }
    // 0 shows as 12 AM, 12 as 12 PM, 13 as 1 PM; the minute gets two digits, so 13:05 reads "Time:
    // 1:05 PM".
    const int shownHour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    text += QString("Time: %1:%2 %3").arg(shownHour).arg(minute, 2, 10, QChar('0')).arg(hour < 12 ? "AM" : "PM");
    return text;
}

} // namespace ReminderPlan
