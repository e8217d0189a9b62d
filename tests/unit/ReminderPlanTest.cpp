// The reminder rules on hand-made plans: which interval comes next, what an alarm lists and how it reads,
// and the alarm tones as samples.
#include "ReminderPlan.h"
#include "Tones.h"

#include <QAudioFormat>
#include <gtest/gtest.h>

namespace {

using namespace ReminderPlan;

// Builds one day (always day 5) of a user's plan. A meal tuple is (interval, id, "HH:mm" time,
// food list), and a supplement tuple is (interval, id, time) with no foods.
MealDayRow Row(int user, std::initializer_list<std::tuple<int, int, const char*, const char*>> meals,
               std::initializer_list<std::tuple<int, int, const char*>> supplements = {}) {
    MealDayRow row;
    row.userId = user;
    row.day = 5;
    for (const auto& [k, id, time, foods] : meals)
        row.meals[k] = {id, QTime::fromString(time, "HH:mm"), foods};
    for (const auto& [k, id, time] : supplements)
        row.supplements[k] = {id, QTime::fromString(time, "HH:mm"), {}};
    return row;
}

// row is the index of the chosen row in rows, and -1 means nothing is chosen. set is 1 for a meal
// and 2 for a supplement. seconds is the wait from now until the interval.
struct NextCase {
    const char* name;
    QList<MealDayRow> rows;
    QTime now;
    int row, interval, set;
    qint64 seconds;
};

// Meal id 0 is never reminded. Id -1 leaves the decision to the food list, whose first entry must
// be a meal other than 0. A time already past is skipped, and the interval's own minute still
// counts only at its zero second. The wait includes the partial minute: 12:29:15 to 12:30 is 45 s.
// The earliest time wins; on equal times the later row wins. A supplement beats a meal of the same
// row only when it comes earlier, but one in another row at the same time takes over.
TEST(ReminderPlan, ChoosesTheNextPlannedIntervalAndNothingElse) {
    const NextCase cases[] = {
        {"meal id 0 is never reminded", {Row(1, {{0, 0, "12:30", ""}})}, QTime(12, 0), -1, 0, 0, 0},
        {"a past interval is not reminded", {Row(1, {{0, 7, "11:59", ""}})}, QTime(12, 0), -1, 0, 0, 0},
        {"seconds into the minute count", {Row(1, {{0, 7, "12:30", ""}})}, QTime(12, 29, 15), 0, 0, 1, 45},
        {"the interval's own minute, at its start", {Row(1, {{0, 7, "12:30", ""}})}, QTime(12, 30), 0, 0, 1, 0},
        {"the interval's minute, a second in", {Row(1, {{0, 7, "12:30", ""}})}, QTime(12, 30, 1), -1, 0, 0, 0},
        {"a food list that starts with a meal", {Row(1, {{2, -1, "13:00", "12,7,"}})}, QTime(12, 0), 0, 2, 1, 3600},
        {"an empty food list", {Row(1, {{2, -1, "13:00", ""}})}, QTime(12, 0), -1, 0, 0, 0},
        {"a food list that starts with 0", {Row(1, {{2, -1, "13:00", "0,7,"}})}, QTime(12, 0), -1, 0, 0, 0},
        {"the earliest of a row",
         {Row(1, {{0, 7, "18:00", ""}, {3, 7, "13:00", ""}, {5, 7, "09:00", ""}})},
         QTime(12, 0),
         0,
         3,
         1,
         3600},
        {"equal times: the later row wins",
         {Row(1, {{1, 7, "13:00", ""}}), Row(2, {{4, 8, "13:00", ""}})},
         QTime(12, 0),
         1,
         4,
         1,
         3600},
        {"a supplement before the meals",
         {Row(1, {{0, 7, "13:00", ""}}, {{2, 9, "12:45"}})},
         QTime(12, 0),
         0,
         2,
         2,
         2700},
        {"a supplement with its meal keeps the meal",
         {Row(1, {{0, 7, "13:00", ""}}, {{0, 9, "13:00"}})},
         QTime(12, 0),
         0,
         0,
         1,
         3600},
        {"a supplement with another row's meal takes over",
         {Row(1, {{0, 7, "13:00", ""}}), Row(2, {}, {{1, 9, "13:00"}})},
         QTime(12, 0),
         1,
         1,
         2,
         3600},
    };
    for (const NextCase& c : cases) {
        bool midnightFired = false;
        const Choice choice = ChooseNext(c.rows, c.now, midnightFired);
        EXPECT_EQ(choice.row, c.row) << c.name;
        // When nothing is chosen, the other fields of the choice are not checked.
        if (c.row < 0)
            continue;
        EXPECT_EQ(choice.interval, c.interval) << c.name;
        EXPECT_EQ(choice.set, c.set) << c.name;
        EXPECT_EQ(choice.seconds, c.seconds) << c.name;
    }
}

// The midnightFired flag, passed by reference, lets the 00:00 interval be chosen only once. After
// that, the next call moves on to 08:00, which is 8 * 3600 - 3 = 28797 s after 00:00:03.
TEST(ReminderPlan, AMidnightIntervalIsChosenOnceRightAfterMidnight) {
    const QList<MealDayRow> rows{Row(1, {{0, 7, "00:00", ""}, {1, 7, "08:00", ""}})};
    bool midnightFired = false;
    Choice first = ChooseNext(rows, QTime(0, 0, 1), midnightFired);
    EXPECT_TRUE(midnightFired);
    EXPECT_EQ(first.interval, 0);
    EXPECT_EQ(first.seconds, 1);
    Choice second = ChooseNext(rows, QTime(0, 0, 3), midnightFired);
    EXPECT_EQ(second.interval, 1);
    EXPECT_EQ(second.seconds, 8 * 3600 - 3);
}

// At 12:30 four items are found: Anna's food list, Ben's meal 12, Ben's supplement 13 and user 9's
// meal 12. Ben's meal with id 0 is skipped. Food 99 has no name, so Anna's list shows only two
// foods. User 9 has no name, so that entry starts with an empty line, yet it still counts toward
// the 3 distinct users.
TEST(ReminderPlan, AnAlarmListsEveryUsersMealsAndSupplementsAtItsTime) {
    const QList<MealDayRow> rows{
        Row(2, {{0, -1, "12:30", "10,11,99,"}, {1, 12, "18:00", ""}}),
        Row(4, {{3, 12, "12:30", ""}, {4, 0, "12:30", ""}}, {{3, 13, "12:30"}}),
        Row(9, {{0, 12, "12:30", ""}}), // a user no longer in the list
    };
    QList<Item> items = CollectItems(rows, QTime(12, 30));
    ASSERT_EQ(items.size(), 4);
    DescribeItems(items, {{2, "Anna"}, {4, "Ben"}},
                  {{10, "Oatmeal"}, {11, "Banana"}, {12, "Chicken salad"}, {13, "Protein shake"}});
    EXPECT_EQ(DistinctUsers(items), 3);
    EXPECT_EQ(AlarmText(items, 12, 30), "Anna : \n    Oatmeal\n    Banana\n\n"
                                        "Ben : \nChicken salad\n\n"
                                        "Ben : \nProtein shake\n\n"
                                        "\nChicken salad\n\n"
                                        "Time: 12:30 PM");
}

// 5 users each have 3 meals and 2 supplements at 09:00, 25 items in all, but only kMaxItems of
// them are kept. With 5 items per user, the 20th item belongs to user 4.
TEST(ReminderPlan, AnAlarmHoldsAtMostTwentyItems) {
    QList<MealDayRow> rows;
    for (int user = 1; user <= 5; ++user)
        rows << Row(user, {{0, 7, "09:00", ""}, {1, 7, "09:00", ""}, {2, 7, "09:00", ""}},
                    {{0, 8, "09:00"}, {1, 8, "09:00"}});
    const QList<Item> items = CollectItems(rows, QTime(9, 0));
    ASSERT_EQ(items.size(), kMaxItems);
    // Row by row, interval by interval, the meal before the supplement of the same interval.
    EXPECT_EQ(items[0].set, 0);
    EXPECT_EQ(items[1].set, 1);
    EXPECT_EQ(items[1].interval, 0);
    EXPECT_EQ(items.back().userId, 4);
}

// The hour has no leading zero, and hour 0 reads as 12.
TEST(ReminderPlan, TheTimeReadsOnTheTwelveHourClock) {
    const struct {
        int hour, minute;
        const char* text;
    } cases[] = {{0, 5, "Time: 12:05 AM"},
                 {9, 0, "Time: 9:00 AM"},
                 {12, 30, "Time: 12:30 PM"},
                 {13, 7, "Time: 1:07 PM"},
                 {23, 59, "Time: 11:59 PM"}};
    for (const auto& c : cases)
        EXPECT_EQ(AlarmText({}, c.hour, c.minute), c.text);
}

// At 22050 Hz, 100 ms is 2205 samples, so two Int16 mono tones take 2 * 2205 * 2 = 8820 bytes. In
// 0.1 s a sine wave crosses zero upward about frequency / 10 times, which is 90 for 900 Hz. In
// stereo Float, each of the 2205 frames is 2 channels of 4 bytes.
TEST(Tones, TheAlarmSequenceRendersAsItsTonesOneAfterAnother) {
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QByteArray samples = Tones::Render({{900, 100}, {600, 100}}, format);
    ASSERT_EQ(samples.size(), 2 * 2205 * 2);
    // Rising zero crossings in each tone's 100 ms: its frequency in tenths.
    auto rising = [&](int first, int count) {
        // The samples are read as 16-bit values in the machine's own byte order, the order in
        // which the Int16 format renders them.
        const auto* s = reinterpret_cast<const qint16*>(samples.constData());
        int crossings = 0;
        for (int i = first + 1; i < first + count; ++i)
            crossings += s[i - 1] < 0 && s[i] >= 0;
        return crossings;
    };
    EXPECT_NEAR(rising(0, 2205), 90, 1);
    EXPECT_NEAR(rising(2205, 2205), 60, 1);

    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    EXPECT_EQ(Tones::Render({{900, 100}}, format).size(), 2205 * 2 * 4);
}

} // namespace
