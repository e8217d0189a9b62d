/*
 * Checks the workout calendar's built-in day pattern: its first fourteen days, that it repeats
 * every fourteen days, and the make-up of a whole cycle. Upper- and lower-body days fall on fixed
 * days, aerobics falls only on days 2, 4 and 6 of each week, and day 7 is always free.
 */
#include "WorkoutCalendar.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WorkoutCalendar;

TEST(WorkoutCalendarRules, TheFirstFortnightFollowsTheBuiltInPattern) {
    // Day 1 is an upper-body day, day 3 lower, day 2 aerobics and day 7 free, as the second test's
    // cases confirm.
    const std::vector<int> expected = {1, 2, 3, 2, 1, 2, 0, 3, 2, 1, 2, 3, 2, 0};
    std::vector<int> types;
    for (int day = 1; day <= 14; ++day)
        types.push_back(DefaultDayType(quint8(day)));
    EXPECT_EQ(types, expected);
    // The pattern repeats every fourteen days.
    for (int day = 1; day <= 70; ++day)
        EXPECT_EQ(DefaultDayType(quint8(day)), DefaultDayType(quint8(day + 14))) << "day " << day;
}

TEST(WorkoutCalendarRules, TheCycleHoldsEighteenUpperEighteenLowerThirtySixAerobicsAndTwelveFreeDays) {
    std::vector<int> upper, lower;
    int aerobics = 0, free = 0;
    for (int day = 1; day <= CycleDays; ++day) {
        switch (DefaultDayType(quint8(day))) {
        case UpperBodyDay:
            upper.push_back(day);
            break;
        case LowerBodyDay:
            lower.push_back(day);
            break;
        case AerobicsDay:
            ++aerobics;
            EXPECT_TRUE(day % 7 == 2 || day % 7 == 4 || day % 7 == 6) << "day " << day;
            break;
        default:
            ++free;
            EXPECT_EQ(day % 7, 0) << "day " << day;
        }
    }
    EXPECT_EQ(upper, (std::vector<int>{1, 5, 10, 15, 19, 24, 29, 33, 38, 43, 47, 52, 57, 61, 66, 71, 75, 80}));
    EXPECT_EQ(lower, (std::vector<int>{3, 8, 12, 17, 22, 26, 31, 36, 40, 45, 50, 54, 59, 64, 68, 73, 78, 82}));
    // The counts add to 84 (18 + 18 + 36 + 12), one per day of the cycle, with one free day in
    // each of its twelve weeks.
    EXPECT_EQ(aerobics, 36);
    EXPECT_EQ(free, 12);
}
