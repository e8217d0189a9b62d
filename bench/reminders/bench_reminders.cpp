// How long the meal reminders hold up the window: the longest time the event loop goes without turning
// while today's reminders are planned again (five users, every interval of their day planned with a food
// list) and while an alarm fires (ten items, the tones looked up on the real audio output). A timer that
// asks to run every millisecond measures it. Goal: under 50 ms. Run it by hand:
//     build/bench/reminders/bench_reminders [runs]
#include "Clock.h"
#include "MealReminders.h"
#include "PageBench.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

namespace {

const QDate kToday(2024, 3, 4);

// Five users, a catalogue of 400 meals, and a full day for each user: six meals and six supplements,
// each a food list of ten meals, at 08:00, 10:00, ... 18:00 for everyone.
bool Arrange(TempDatabase& db) {
    for (int user = 1; user <= 5; ++user)
        if (!db.Exec("insert into UserDB (ID, UserName, Attribute) values (?, ?, 78)",
                     {user * 2, QString("User number %1").arg(user)}))
            return false;
    for (int meal = 1; meal <= 400; ++meal)
        if (!db.Exec("insert into MealsSetupDB (ID, meal) values (?, ?)", {meal, QString("Meal %1").arg(meal)}))
            return false;
    for (int user = 1; user <= 5; ++user) {
        const int id = user * 2, day = 5;
        QString columns = "day, date, category, ID, UserID";
        QString marks = "?, ?, ?, ?, ?";
        QList<SqlValue> values{day, kToday, 0, id * 100 + day, id};
        for (const char* kind : {"Meal", "Supp"})
            for (int i = 1; i <= 6; ++i) {
                columns += QString(", %1%2, %1Time%2").arg(kind).arg(i);
                marks += ", ?, ?";
                values << -1 << QTime(6 + 2 * i, 0);
            }
        if (!db.Exec("insert into DailyMealsDB (" + columns + ") values (" + marks + ")", values))
            return false;
        for (int set = 0; set < 2; ++set) {
            QList<SqlValue> lists{id * 1024 + day * 4 + set};
            for (int i = 0; i < 6; ++i) {
                QString foods;
                for (int f = 0; f < 10; ++f)
                    foods += QString::number(1 + (user * 37 + i * 11 + f * 7) % 400) + ",";
                lists << foods;
            }
            if (!db.Exec("insert into MealExtDB (id, Foods1, Foods2, Foods3, Foods4, Foods5, Foods6) "
                         "values (?, ?, ?, ?, ?, ?, ?)",
                         lists))
                return false;
        }
    }
    return true;
}

// Turns of the event loop, timed by a timer that asks to run every millisecond, until `done` holds.
struct Beats {
    QElapsedTimer clock;
    std::vector<qint64> at; // ns

    void Run(const std::function<bool()>& done, int timeoutMs) {
        clock.start();
        at = {0};
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, [&] { at.push_back(clock.nsecsElapsed()); });
        beat.start(1);
        QElapsedTimer total;
        total.start();
        while (!done() && total.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        at.push_back(clock.nsecsElapsed());
    }
    // The longest gap between two turns, in ms.
    double Longest() const {
        qint64 longest = 0;
        for (size_t i = 1; i < at.size(); ++i)
            longest = std::max(longest, at[i] - at[i - 1]);
        return longest / 1e6;
    }
    // The gap in which the moment fell: how long the loop stood still around it, in ms.
    double Around(qint64 moment) const {
        for (size_t i = 1; i < at.size(); ++i)
            if (at[i] >= moment)
                return (at[i] - at[i - 1]) / 1e6;
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready() || !Arrange(bench.db))
        return 1;
    const int runs = bench.runs;

    Clock::RunFrom(QDateTime(kToday, QTime(7, 0)));
    CMealReminders reminders;
    QSignalSpy planned(&reminders, &CMealReminders::planned);
    if (!planned.wait(5000))
        return 1;

    // The reads a plan and an alarm make, on a connection of their own.
    CReminderData data;
    std::vector<double> reads;
    for (int n = 0; n < runs; ++n)
        reads.push_back(TimeMs([&] {
            data.Users();
            data.Plans(kToday);
            data.MealNames();
        }));

    // The same measure over an idle second: what the machine itself costs.
    std::vector<double> idle;
    for (int n = 0; n < runs; ++n) {
        QElapsedTimer second;
        second.start();
        Beats beats;
        beats.Run([&] { return second.elapsed() >= 1000; }, 5000);
        idle.push_back(beats.Longest());
    }

    // The plan reads the day when its second is over; the turn of the loop that holds that is the block.
    std::vector<double> replans, replanLongest;
    for (int n = 0; n < runs; ++n) {
        Beats beats;
        qint64 plannedAt = -1;
        const auto connection =
            QObject::connect(&reminders, &CMealReminders::planned, [&] { plannedAt = beats.clock.nsecsElapsed(); });
        reminders.Refresh();
        beats.Run([&] { return plannedAt >= 0; }, 5000);
        QObject::disconnect(connection);
        replans.push_back(beats.Around(plannedAt));
        replanLongest.push_back(beats.Longest());
    }
    const int armedFor = reminders.ArmedFor(CMealReminders::kReminderTimer);

    // Alarms: the clock is put two seconds before 08:00 and the next plan arms the alarm for it.
    int alarms = 0;
    qint64 alarmAt = -1;
    Beats* running = nullptr;
    reminders.showAlarm = [&](const QString&) {
        ++alarms;
        alarmAt = running->clock.nsecsElapsed();
    };
    const int alarmRuns = std::max(1, std::min(runs, 5));
    std::vector<double> fires, fireLongest;
    for (int n = 0; n < alarmRuns; ++n) {
        Clock::RunFrom(QDateTime(kToday, QTime(7, 59, 57)));
        reminders.Refresh();
        Beats beats;
        running = &beats;
        alarmAt = -1;
        beats.Run([&] { return alarmAt >= 0; }, 10000);
        fires.push_back(beats.Around(alarmAt));
        fireLongest.push_back(beats.Longest());
    }

    auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("| what the window does | runs | loop held up, median ms | worst ms | longest of the whole wait, "
                "median ms |\n|---|---|---|---|---|\n");
    std::printf("| an idle second (the machine's own share) | %d | | | %.1f |\n", runs, Median(idle));
    std::printf("| re-plan, five users, full days | %d | %.1f | %.1f | %.1f |\n", runs, Median(replans), worst(replans),
                Median(replanLongest));
    std::printf("| alarm: ten items of ten foods, tones looked up | %d | %.1f | %.1f | %.1f |\n", alarmRuns,
                Median(fires), worst(fires), Median(fireLongest));
    std::printf("| the reads alone (users, today's plans, meal names) | %d | %.1f | | |\n", runs, Median(reads));
    std::printf("first reminder armed for %d ms; alarms shown: %d of %d\n", armedFor, alarms, alarmRuns);
    Clock::Release();
    return 0;
}
