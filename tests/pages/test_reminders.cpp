// The meal reminders in the running program: a clock that runs from a chosen time, today's plans in a
// temporary database, the alarm dialog and its tones recorded instead of shown and sounded.
#include "ReminderFixture.h"

#include "Ipc.h"
#include "PageHost.h"

#include <QElapsedTimer>

namespace {

class MealReminders : public ReminderFixture {
protected:
    void SetUp() override {
        ReminderFixture::SetUp();
        AddUser(2, "Anna");
        AddUser(4, "Ben");
        AddMeal(10, "Oatmeal");
        AddMeal(11, "Banana");
        AddMeal(12, "Chicken salad");
        AddMeal(13, "Protein shake");
    }
};

TEST_F(MealReminders, TwoUsersWithAMealAtOneTimeGetOneAlarmListingBoth) {
    AddPlan(2, {{0, -1, "12:30", "10,11,"}, {1, 0, "12:30"}});
    AddPlan(4, {{2, 12, "12:30"}, {3, 12, "18:00"}});
    testing::internal::CaptureStderr();
    Start(QTime(12, 29, 57));
    ASSERT_TRUE(WaitForAlarms(1, 10000));
    const std::string trace = testing::internal::GetCapturedStderr();

    // Anna's food list: one line per meal, indented by the four letters of her name.
    EXPECT_EQ(Alarms(), QStringList{"Anna : \n    Oatmeal\n    Banana\n\nBen : \nChicken salad\n\nTime: 12:30 PM"});
    EXPECT_EQ(Tones::Recorded(), QList<Tones::Sequence>{AlarmTones()});
    EXPECT_NE(trace.find("daily alarm\n"), std::string::npos);

    // The alarm planned the next reminder: Ben's 18:00, and nothing at 12:30 a second time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return R().IsArmed(CMealReminders::kReminderTimer); }, 3000));
    EXPECT_NEAR(ArmedSeconds(), 5 * 3600 + 30 * 60 - 2, 2);
    EXPECT_EQ(R().AlarmHour(), 18);
    QTest::qWait(1500);
    EXPECT_EQ(Alarms().size(), 1);
}

TEST_F(MealReminders, AMealAndASupplementOfOneUserAtOneTimeGiveOneAlarm) {
    AddPlan(4, {{1, 12, "12:30"}}, {{4, 13, "12:30"}});
    Start(QTime(12, 29, 58));
    ASSERT_TRUE(WaitForAlarms(1, 10000));
    EXPECT_EQ(Alarms(), QStringList{"Ben : \nChicken salad\n\nBen : \nProtein shake\n\nTime: 12:30 PM"});
    QTest::qWait(2500);
    EXPECT_EQ(Alarms().size(), 1);
    EXPECT_EQ(Tones::Recorded().size(), 1);
}

// Who is heard: the tray menu's checks and Mute All, with one or both users in the alarm.
TEST_F(MealReminders, TheToneSoundsUnlessMutedOrTheOnlyUserInvolvedIsUnchecked) {
    const struct {
        const char* name;
        bool benAtTheSameTime; // Ben's meal is in the alarm too
        int uncheckSlot;       // -1 none, 0 Anna, 1 Ben
        bool muteAll;
        bool heard;
    } cases[] = {
        {"both, Ben unchecked", true, 1, false, true},
        {"both, Mute All", true, -1, true, false},
        {"Anna alone, unchecked", false, 0, false, false},
        {"Anna alone, Ben unchecked", false, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlans();
        AddPlan(2, {{0, 10, "12:30"}});
        AddPlan(4, {{0, 12, c.benAtTheSameTime ? "12:30" : "13:00"}});
        Tones::Record();
        Start(QTime(12, 29, 57));
        Tray().RebuildUserSlots(); // the menu opens
        if (c.uncheckSlot >= 0)
            Frame().OnCommand(CTrayIcon::kUserCommands[c.uncheckSlot]);
        if (c.muteAll)
            Frame().OnCommand(CTrayIcon::kMuteAllCommand);
        ASSERT_TRUE(WaitForAlarms(1, 10000));
        EXPECT_EQ(Alarms().size(), 1); // the dialog comes, heard or not
        EXPECT_EQ(Tones::Recorded().size(), c.heard ? 1 : 0);
        harness.reset();
    }
}

TEST_F(MealReminders, AMidnightIntervalIsRemindedOnceJustAfterMidnight) {
    const QDate tomorrow = kToday.addDays(1);
    AddPlan(4, {{0, 12, "00:00"}, {1, 10, "08:00"}}, {}, tomorrow, 6);
    testing::internal::CaptureStderr();
    Start(QTime(23, 59, 58));
    EXPECT_EQ(R().ArmedFor(CMealReminders::kMidnightTimer), 2000);
    ASSERT_TRUE(WaitForAlarms(1, 10000));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Alarms(), QStringList{"Ben : \nChicken salad\n\nTime: 12:00 AM"});
    EXPECT_NE(trace.find("alarm at 12\nKilled Next day alarm\n"), std::string::npos);

    // The first minute of the day: no tray menu until timer 100 ends it.
    EXPECT_TRUE(R().MidnightMinute());
    EXPECT_TRUE(Tray().MenuBlocked());
    EXPECT_TRUE(R().IsArmed(CMealReminders::kMidnightMinuteTimer));
    EXPECT_NEAR(R().ArmedFor(CMealReminders::kMidnightMinuteTimer), 60000, 1000);

    // Once only: the next plan goes on to 08:00.
    ASSERT_TRUE(QTest::qWaitFor([&] { return R().AlarmHour() == 8; }, 4000));
    QTest::qWait(1500);
    EXPECT_EQ(Alarms().size(), 1);
    EXPECT_TRUE(R().IsArmed(CMealReminders::kReminderTimer));
}

TEST_F(MealReminders, NothingIsArmedForEmptyOrPastIntervalsOrADayWithoutPlans) {
    Start(QTime(12, 29));
    ASSERT_TRUE(WaitForPlan());
    EXPECT_FALSE(R().IsArmed(CMealReminders::kReminderTimer)) << "no plans today";

    const struct {
        const char* name;
        QList<Interval> meals;
        QDate date;
        bool armed;
    } cases[] = {
        {"meal id 0", {{0, 0, "12:30"}}, kToday, false},
        {"a past interval", {{0, 10, "12:00"}}, kToday, false},
        {"an empty food list", {{0, -1, "12:30", ""}}, kToday, false},
        {"yesterday's plan", {{0, 10, "12:30"}}, kToday.addDays(-1), false},
        {"a meal ahead", {{0, 10, "12:45"}}, kToday, true},
    };
    for (const auto& c : cases) {
        ClearPlans();
        AddPlan(2, c.meals, {}, c.date);
        R().Refresh();
        ASSERT_TRUE(WaitForPlan()) << c.name;
        EXPECT_EQ(R().IsArmed(CMealReminders::kReminderTimer), c.armed) << c.name;
    }
    EXPECT_NEAR(ArmedSeconds(), Clock::Now().time().secsTo(QTime(12, 45)), 2);
}

TEST_F(MealReminders, OutsideChangesAndAStoredMealDayPlanAgain) {
    AddPlan(2, {{0, 10, "12:30"}});
    Start(QTime(12, 0), kToday, true);
    ASSERT_TRUE(H().Open("START.HTM"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return R().IsArmed(CMealReminders::kReminderTimer); }, 5000));
    EXPECT_NEAR(ArmedSeconds(), 30 * 60, 3);

    // The synchronisation changed the plan and says so with the refresh message.
    ASSERT_TRUE(db.Exec("update DailyMealsDB set MealTime1 = '12:40:00'"));
    EXPECT_EQ(Frame().OnMessage(Ipc::kRefreshMessage, 2), 0);
    EXPECT_FALSE(R().IsArmed(CMealReminders::kReminderTimer));
    ASSERT_TRUE(WaitForPlan());
    EXPECT_NEAR(ArmedSeconds(), 40 * 60, 3);

    // The meal sheet stored a day: the pending reminder goes at once, the new plan comes two seconds later
    // (the sheet's second, then planning's own).
    ASSERT_TRUE(db.Exec("update DailyMealsDB set MealTime1 = '12:50:00'"));
    QElapsedTimer waited;
    waited.start();
    PageHost::ActiveView()->MealDayStored();
    EXPECT_FALSE(R().IsArmed(CMealReminders::kReminderTimer));
    EXPECT_TRUE(R().PlanWaiting());
    ASSERT_TRUE(WaitForPlan());
    EXPECT_GE(waited.elapsed(), 1900);
    EXPECT_NEAR(ArmedSeconds(), 50 * 60, 4);
    EXPECT_TRUE(Alarms().isEmpty());
}

// The plan changed without anybody saying so, and nothing is due any more when the timer fires: no empty
// alarm, no tone.
TEST_F(MealReminders, AnAlarmWithNothingDueIsNotShown) {
    AddPlan(2, {{0, 10, "12:30"}});
    Start(QTime(12, 29, 57));
    ASSERT_TRUE(QTest::qWaitFor([&] { return R().IsArmed(CMealReminders::kReminderTimer); }, 5000));
    ASSERT_TRUE(db.Exec("update DailyMealsDB set Meal1 = 0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !R().IsArmed(CMealReminders::kReminderTimer); }, 6000));
    QTest::qWait(1500);
    EXPECT_TRUE(Alarms().isEmpty());
    EXPECT_TRUE(Tones::Recorded().isEmpty());
}

} // namespace
