// Medians of the daily meal sheet through the real host on a seeded home: the switch between two stored
// days with foods, the first sight of a day (made at once in all three tables), and a save of a day
// across its three tables. Run it by hand:
//     build/bench/meals/bench_meal_sheet [runs]
#include "DailyMealsDB.h"
#include "PageBench.h"
#include "PageHarness.h"

#include "Clock.h"

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    const int runs = std::min(bench.runs, 80); // the cycle has 84 days: each run makes a new one
    TempDatabase& db = bench.db;
    Clock::Fix(QDateTime(QDate(2024, 3, 4), QTime(9, 0)));
    bool seeded = db.Exec("insert into UserDB values (1, 'Bench', 'goal', 0, 78)");
    for (int n = 0; n < 40; ++n)
        seeded = seeded && db.Exec("insert into MealsSetupDB values (?, ?, 100, 2, 0, 0, 0, 0, 0, 0, 20, 7, ' ', ?, 0, "
                                   "78, 1)",
                                   {10 + 2 * n, QString("Meal %1").arg(n), n % 2});
    if (!seeded)
        return 1;

    PageHarness h({.home = db.Home()});
    CDailyMealSheet sheet;
    h.Serve("DailyMealSheet", &sheet);
    if (!h.Open("DAILYMEAL.HTM"))
        return 1;
    // Days 1 and 2 with foods in every interval (day 2 starts as a copy of day 1, then gets three more each).
    for (const char* day : {"1", "2"}) {
        h.Change("day", day);
        for (int interval = 0; interval < 6; ++interval) {
            h.Eval(QString("document.getElementsByName('interval')[%1].click()").arg(interval));
            h.WaitIdle();
            for (const char* food : {"10", "14", "18"}) {
                h.Change("meallist", food);
                h.Click("AddToInterval");
            }
        }
        h.Click("Save");
    }

    std::vector<double> switches;
    for (int n = 0; n < runs; ++n)
        switches.push_back(TimeMs([&] { h.Change("day", n % 2 ? "1" : "2"); }));
    const QString shownFoods =
        h.Eval("document.getElementsByName('selectedfood')[0].options.length").toString() + " foods shown";

    std::vector<double> saves;
    for (int n = 0; n < runs; ++n) {
        h.Change("note", QString("note %1").arg(n));
        saves.push_back(TimeMs([&] { h.Click("Save"); }));
    }

    std::vector<double> firsts;
    for (int n = 0; n < runs; ++n)
        firsts.push_back(TimeMs([&] { h.Change("day", QString::number(3 + n)); }));

    std::printf("| operation | runs | median ms |\n|---|---|---|\n");
    std::printf("| daily meal: switch between two stored days (18 and 36 foods) | %d | %.1f |\n", runs,
                Median(switches));
    std::printf("| daily meal: save of a day (three tables) | %d | %.1f |\n", runs, Median(saves));
    std::printf("| daily meal: first sight of a day, made in three tables | %d | %.1f |\n", runs, Median(firsts));
    std::printf("%s; days stored: %lld; list rows: %lld; boxes shown: %zu\n", qPrintable(shownFoods),
                db.QueryInt("select count(*) from DailyMealsDB").value_or(-1),
                db.QueryInt("select count(*) from MealExtDB").value_or(-1), h.dialogs.Boxes().size());
    return 0;
}
