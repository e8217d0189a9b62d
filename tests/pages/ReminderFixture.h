// What the reminder and tray tests share: a temporary home with users, meals and today's plans, the
// program's window started on a clock that runs from a chosen time, and the alarm tones recorded.
#pragma once

#include "Clock.h"
#include "MealReminders.h"
#include "PageHarness.h"
#include "TempDatabase.h"
#include "Tones.h"
#include "TrayIcon.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

inline const QDate kToday(2024, 3, 4);

struct Interval {
    int index;
    int mealId;
    const char* time; // "HH:mm"
    const char* foods = "";
};

class ReminderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        Tones::Record();
    }
    void TearDown() override {
        harness.reset();
        Tones::StopRecording();
        Clock::Release();
    }

    void AddUser(int id, const QString& name) {
        ASSERT_TRUE(db.Exec("insert into UserDB (ID, UserName, Attribute) values (?, ?, 78)", {id, name}))
            << db.LastError().toStdString();
    }
    void AddMeal(int id, const QString& name) {
        ASSERT_TRUE(db.Exec("insert into MealsSetupDB (ID, meal) values (?, ?)", {id, name}));
    }
    // A user's plan (category 0) for the date: its meal and supplement intervals; a food list goes to the
    // day's list row as the meal sheet keeps it.
    void AddPlan(int user, const QList<Interval>& meals, const QList<Interval>& supplements = {}, QDate date = kToday,
                 int day = 5) {
        QStringList columns{"day", "date", "category", "ID", "UserID"};
        QList<SqlValue> values{day, date, 0, user * 100 + day, user};
        QStringList foods[2];
        for (int set = 0; set < 2; ++set) {
            foods[set] = QStringList(6, QString());
            for (const Interval& interval : set == 0 ? meals : supplements) {
                const QString kind = set == 0 ? "Meal" : "Supp";
                columns << QString("%1%2").arg(kind).arg(interval.index + 1)
                        << QString("%1Time%2").arg(kind).arg(interval.index + 1);
                values << interval.mealId << QTime::fromString(interval.time, "HH:mm");
                foods[set][interval.index] = interval.foods;
            }
        }
        QStringList marks(columns.size(), "?");
        ASSERT_TRUE(
            db.Exec("insert into DailyMealsDB (" + columns.join(',') + ") values (" + marks.join(',') + ")", values))
            << db.LastError().toStdString();
        for (int set = 0; set < 2; ++set) {
            if (foods[set].join("").isEmpty())
                continue;
            QList<SqlValue> list{user * 1024 + day * 4 + set};
            for (const QString& text : foods[set])
                list << text;
            ASSERT_TRUE(db.Exec("insert into MealExtDB (id, Foods1, Foods2, Foods3, Foods4, Foods5, Foods6) "
                                "values (?, ?, ?, ?, ?, ?, ?)",
                                list));
        }
    }
    void ClearPlans() {
        ASSERT_TRUE(db.Exec("delete from DailyMealsDB"));
        ASSERT_TRUE(db.Exec("delete from MealExtDB"));
    }

    // The program starts with the clock running from this time.
    void Start(QTime time, QDate date = kToday, bool programControllers = false) {
        Clock::RunFrom(QDateTime(date, time));
        harness.emplace(PageHarness::Options{.programControllers = programControllers, .home = db.Home()});
    }
    PageHarness& H() { return *harness; }
    CMainFrame& Frame() { return harness->Frame(); }
    CMealReminders& R() { return harness->Frame().Reminders(); }
    CTrayIcon& Tray() { return harness->Frame().Tray(); }

    // Waits for the plan under way (the one a start or a change began).
    bool WaitForPlan(int timeoutMs = 5000) {
        QSignalSpy planned(&R(), &CMealReminders::planned);
        return planned.wait(timeoutMs);
    }
    bool WaitForAlarms(int count, int timeoutMs) {
        return QTest::qWaitFor([&] { return H().dialogs.Alarms().size() >= count; }, timeoutMs);
    }
    QStringList Alarms() { return H().dialogs.Alarms(); }
    static Tones::Sequence AlarmTones() {
        Tones::Sequence tones;
        for (int i = 0; i < 20; ++i)
            tones.append({i % 2 == 0 ? 900 : 600, 100});
        return tones;
    }
    // The seconds the reminder timer waits, whole.
    int ArmedSeconds() { return R().ArmedFor(CMealReminders::kReminderTimer) / 1000; }

    TempDatabase db;
    std::optional<PageHarness> harness;
};
