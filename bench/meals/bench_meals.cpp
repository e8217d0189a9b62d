// Medians of the meal catalogue page through the real host on a seeded home: its load against the same
// page with no controller, the switch to the largest food group (1300, 961 foods) with its first food
// shown, and the copy of a food into the catalogue. Run it by hand:
//     build/bench/meals/bench_meals [runs]
#include "MealsDB.h"
#include "PageBench.h"
#include "PageHarness.h"

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    const int runs = bench.runs;
    TempDatabase& db = bench.db;
    PageHarness h({.home = db.Home()});
    if (!h.Open("START.HTM"))
        return 1;

    const double without = Median(PageLoads(h, "MEAL_SETUP.HTM", runs));
    CMealSetup meals;
    h.Serve("MealSetup", &meals);
    const double with = Median(PageLoads(h, "MEAL_SETUP.HTM", runs));

    // In USDA mode: from a small group to the largest one, which is filled and its first food shown.
    h.Click("useusda");
    std::vector<double> switches;
    for (int n = 0; n < runs; ++n) {
        h.Change("usda_category", "0200");
        switches.push_back(TimeMs([&] { h.Change("usda_category", "1300"); }));
    }
    const QString shown = h.Value("usdacoll").value_or("");

    // Copies of the chosen food, one after the other, each as a supplement.
    h.Change("type", "1");
    std::vector<double> copies;
    for (int n = 0; n < runs; ++n)
        copies.push_back(TimeMs([&] { h.Click("copyusda"); }));
    const qint64 copied = db.QueryInt("select count(*) from MealsSetupDB where category = 1").value_or(-1);

    std::printf("| operation | runs | median ms |\n|---|---|---|\n");
    std::printf("| meal setup: page load, no controller | %d | %.1f |\n", runs, without);
    std::printf("| meal setup: page load, with its controller | %d | %.1f |\n", runs, with);
    std::printf("| meal setup: food group to 1300 (961 foods), first food shown | %d | %.1f |\n", runs,
                Median(switches));
    std::printf("| meal setup: copy of a food into the catalogue | %d | %.1f |\n", runs, Median(copies));
    std::printf("group switch / page load without controller: %.2f\n", Median(switches) / without);
    std::printf("first food of 1300 shown: %s; foods copied: %lld of %d; boxes shown: %zu\n", qPrintable(shown), copied,
                runs, h.dialogs.Boxes().size());
    return 0;
}
