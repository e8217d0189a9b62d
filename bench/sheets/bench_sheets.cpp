// Medians of the upper-body sheet's two everyday operations on a seeded home, through the real host:
// a day change that builds and shows a proposal, and a save of a stored day. Run it by hand:
//     build/bench/sheets/bench_sheets [runs]
#include "PageBench.h"
#include "PageHarness.h"

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    const int runs = bench.runs;
    TempDatabase& db = bench.db;
    PageHarness h({.programControllers = true, .home = db.Home()});
    if (!h.Open("START.HTM") || !h.Open("DAILYEXEC1.HTM"))
        return 1;

    // Day changes between two proposals: each leaves a proposal (answered No) and builds the next one.
    std::vector<double> dayChange;
    for (int n = 0; n < runs; ++n) {
        h.dialogs.Answer(Dialogs::Answer::No);
        QElapsedTimer timer;
        timer.start();
        h.Change("day", n % 2 == 0 ? "5" : "10");
        dayChange.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Saves of a stored day.
    h.dialogs.Answer(Dialogs::Answer::No);
    h.Change("day", "1");
    h.Change("status", "1");
    std::vector<double> save;
    for (int n = 0; n < runs; ++n) {
        h.Change("reps1", QString::number(10 + n % 5));
        QElapsedTimer timer;
        timer.start();
        h.Click("Save");
        save.push_back(timer.nsecsElapsed() / 1e6);
    }
    const bool stored = db.QueryInt("select count(*) from DailyUpperBodyDB where day = 1").value_or(0) == 1;
    std::printf("| operation | runs | median ms |\n|---|---|---|\n");
    std::printf("| upper body: day change to a new proposal | %d | %.1f |\n", runs, Median(dayChange));
    std::printf("| upper body: save of a stored day | %d | %.1f |\n", runs, Median(save));
    std::printf("boxes shown: %zu, stored row present: %s\n", h.dialogs.Boxes().size(), stored ? "yes" : "no");
    return 0;
}
