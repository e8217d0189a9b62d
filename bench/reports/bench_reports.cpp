// Medians of building each report for a user whose whole 84-day cycle is stored, plan and actual, through
// the real host on a seeded home: a change of the day shown (the controller's build with the page's
// writes), and opening the report page until its first build has run, beside opening the same page served
// by a controller that does nothing. Run it by hand:
//     build/bench/reports/bench_reports [runs]
#include "PageBench.h"
#include "PageHarness.h"

#include "PageTable.h"
#include "WorkoutCalendar.h"

#include <QDir>
#include <QImage>
#include <QStringList>

namespace {

// Joins `times` copies of `pattern`, each with its index in place of %1. For example,
// Repeat("1%1", 3) gives "10,11,12", and zero times gives an empty string.
QString Repeat(const QString& pattern, int times) {
    QStringList items;
    for (int n = 0; n < times; ++n)
        items << pattern.arg(n);
    return items.join(',');
}

// Day 1 to 84 of user 1: each workout day in its table, every day's meals with three foods an interval,
// and a measurement with its photo every week.
bool StoreCycle(TempDatabase& db) {
    // Every insert of the cycle runs inside one transaction, which is committed at the end only if
    // all of them succeeded. Each later step is chained on `ok`, so the first failure stops the
    // rest.
    bool ok = db.Exec("insert into UserDB values (1, 'Bench', 'goal', 0, 78)") && db.Exec("begin");
    // Thirty catalogue meals, ids 10 to 39, with the category alternating by parity. Every food id
    // in the meal lists below falls in this range.
    for (int id = 10; id < 40; ++id)
        ok = ok && db.Exec("insert into MealsSetupDB values (?, ?, 100, 2, 0, 0, 0, 0, 0, 0, 20, 7, ' ', ?, 0, 78, 1)",
                           {id, QString("Meal %1").arg(id), id % 2});
    for (int day = 1; day <= WorkoutCalendar::CycleDays && ok; ++day) {
        const QDate date = QDate(2024, 3, 4).addDays(day - 1);
        // The calendar's type for the day decides which workout table gets a row. Days of any
        // other type store only meals.
        const quint8 type = WorkoutCalendar::DefaultDayType(quint8(day));
        // Each day is stored twice, once with category 0 and once with category 1.
        for (int category = 0; category < 2 && ok; ++category) {
            if (type == WorkoutCalendar::UpperBodyDay || type == WorkoutCalendar::LowerBodyDay) {
                const bool upper = type == WorkoutCalendar::UpperBodyDay;
                // Every per-set list has as many entries as there are sets. With 24 sets,
                // Repeat("1%1", 24) runs from "10" to "123".
                const int sets = upper ? 30 : 24;
                ok = db.Exec(QString("insert into %1 values (?, ?, '06:00:00', '06:46:00', ?, ?, ?, ?, ?, ?, ?, ?, 0, "
                                     "32, 1)")
                                 .arg(upper ? "DailyUpperBodyDB" : "DailyLowerBodyDB"),
                             {day, date, upper ? "1,9,17,25,33" : "41,49,57,63",
                              upper ? "3,11,19,27,35" : "43,51,59,65", Repeat("1%1", sets), Repeat("%1", sets),
                              Repeat("1", sets), Repeat("7", sets), category, "a note of the day"});
            } else if (type == WorkoutCalendar::AerobicsDay) {
                // 45 entries, one for each minute of the 45-minute session.
                ok =
                    db.Exec("insert into DailyAerobicsDB values (?, ?, '07:00:00', '07:45:00', 45, 73, ?, 'run', ?, 0, "
                            "32, 1)",
                            {date, day, Repeat("%1", 45), category});
            }
            // Six intervals, every meal -1, at two-hour steps from 08:00 to 18:00.
            ok = ok && db.Exec("insert into DailyMealsDB (day, date, Water, Meal1, MealTime1, Meal2, MealTime2, Meal3, "
                               "MealTime3, Meal4, MealTime4, Meal5, MealTime5, Meal6, MealTime6, category, Note, ID, "
                               "Attribute, UserID) values (?, ?, 10, -1, '08:00:00', -1, '10:00:00', -1, '12:00:00', "
                               "-1, '14:00:00', -1, '16:00:00', -1, '18:00:00', ?, 'meals', 0, 32, 1)",
                               {day, date, category});
            // Day steps of 4 and category steps of 2 keep the ids apart. Day 5 gives 1044 and
            // 1046, and day 6 starts at 1048.
            ok = ok && db.Exec("insert into MealExtDB values (?, '10,12,14,', '16,18,', '20,22,24,', '26,', "
                               "'28,30,32,', '34,36,', 0, 32)",
                               {1024 + day * 4 + category * 2});
            // Day 5 category 1 gives 523, and day 6 category 0 gives 524, so no two rows share an
            // id.
            ok = ok &&
                 db.Exec("insert into MealPortionsDB values (?, 3, 4, 2, 0, 0, 0, 32)", {512 + day * 2 + category});
        }
        // A measurement every seventh day, each with its height and a camera-sized photo.
        if (day % 7 == 1 && ok) {
            // Measurement days are 1, 8, …, 78, which makes twelve records with odd ids. Day 1
            // gives 3, and day 8 gives 17.
            const int id = 2 * day + 1;
            ok = db.Exec("insert into MeasurementDB values (?, 20, 20, 14, 14, 15, 15, 40, 32, 16, 40, 180, 20, "
                         "'weekly', 0, 32, ?, 1)",
                         {date, id}) &&
                 db.Exec("insert into MeasExtDB values (?, 70, 33, 11, 7, 0, 0, 0, 32)", {id});
            QImage photo(1600, 1200, QImage::Format_RGB32);
            photo.fill(QColor(40 + day, 90, 140));
            // The file name is the id followed by 0, so id 3 is stored as images/30.jpg.
            ok = ok && photo.save(QDir(db.Home()).filePath(QString("images/%1%2.jpg").arg(id).arg(0)), "JPG");
        }
    }
    return ok && db.Exec("commit");
}

} // namespace

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready() || !StoreCycle(bench.db))
        return 1;
    const int runs = bench.runs;
    PageHarness h({.programControllers = true, .home = bench.db.Home()});
    if (!h.Open("START.HTM"))
        return 1;

    struct Report {
        const char* page;
        const char* form;
        const char* label;
    };
    const Report reports[] = {{"ULREPORT.HTM", "UpperBodyReport", "upper body"},
                              {"LOREPORT.HTM", "LowerBodyReport", "lower body"},
                              {"AREPORT.HTM", "AerobicsReport", "aerobics (45 minutes)"},
                              {"MEALREPORT.HTM", "DailyMealReport", "daily meal (15 foods a side)"},
                              {"MEASUREMENT_REPORT.HTM", "DailyMeasReport", "measurement (12 taken)"}};
    // Served in place of each report's controller after that report's real timings, to give the
    // last column.
    CReportTable idle("UserDB", " where ID = 0");
    // Each timed open starts from START.HTM, so every sample is a fresh load of the page.
    auto opening = [&](const char* page) {
        std::vector<double> opens;
        for (int n = 0; n < runs; ++n) {
            h.Open("START.HTM");
            opens.push_back(TimeMs([&] { h.Open(page); }));
        }
        return Median(opens);
    };
    std::printf("| report | runs | day change, median ms | page opened and built, median ms | the page without "
                "its controller, median ms |\n|---|---|---|---|---|\n");
    for (const Report& report : reports) {
        const double open = opening(report.page);
        // The day values come from the page as it was built, so the changes use only days it
        // offers.
        const QStringList days =
            h.Eval("Array.from(document.getElementsByName('day')[0].options).map(o => o.value)").toStringList();
        std::vector<double> changes;
        for (int n = 0; n < runs; ++n)
            changes.push_back(TimeMs([&] { h.Change("day", days[(n + 1) % days.size()]); }));
        h.Serve(report.form, &idle);
        const double bare = opening(report.page);
        std::printf("| %s | %d | %.1f | %.1f | %.1f |\n", report.label, runs, Median(changes), open, bare);
    }
    // The album: a page of four photos, forward and back.
    h.Open("IMAGE_REPORT.HTM");
    std::vector<double> pages;
    // Even runs go forward and odd runs go back, so the album moves between its first two pages.
    for (int n = 0; n < runs; ++n)
        pages.push_back(TimeMs([&] { h.Click(n % 2 == 0 ? "nextPage" : "prevPage"); }));
    std::printf("| photo album: next or previous page of four 1600 x 1200 photos | %d | %.1f | | |\n", runs,
                Median(pages));
    std::printf("boxes shown: %zu\n", h.dialogs.Boxes().size());
    // The exit code is 1 if any message box appeared during the whole run.
    return h.dialogs.Boxes().empty() ? 0 : 1;
}
