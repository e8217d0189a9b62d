// Medians of a new cycle on a seeded home, clicked on the real page: a user with a whole 84-day cycle (both
// categories of every day in every daily table, the meal lists, 84 measurements with their details,
// bitmaps and 60 KB photos) beside a second user with a whole cycle and 12 photos, and the time to each
// step of it. Every photo of the folder is copied, each made durable by the copy (about 4 ms a photo on
// this kind of machine), so the photo step grows with all users' photos. Run it by hand:
//     build/bench/cycle/bench_new_cycle [runs]
#include "Clock.h"
#include "ControllerSet.h"
#include "CycleFixture.h"
#include "NewCycle.h"
#include "PageBench.h"
#include "PageHarness.h"

#include <QDir>
#include <QFile>

#include <map>

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    TempDatabase& db = bench.db;
    Clock::Fix(QDateTime(QDate(2006, 3, 7), QTime(9, 30)));
    PageHarness h({.programControllers = true, .home = db.Home()});
    if (!h.Open("START.HTM"))
        return 1;
    const QString arranged =
        CycleFixture::Arrange(db, {.user = 1, .name = "Default User", .days = 84, .measurements = 12});
    if (!arranged.isEmpty()) {
        std::fprintf(stderr, "the home could not be arranged: %s\n", qPrintable(arranged));
        return 1;
    }
    const CycleFixture::Cycle anna{.user = 2, .name = "Anna", .days = 84, .measurements = 84, .photoBytes = 60000};
    const QString backup = "LumxBKAnna_2_7_3_2006";

    std::map<QString, std::vector<double>> steps;
    QElapsedTimer clock;
    double last = 0;
    h.Controllers()->Find<CNewCycle>()->SetProgress([&](const QString& step) {
        const double now = clock.nsecsElapsed() / 1e6;
        steps[step].push_back(now - last);
        last = now;
    });
    std::vector<double> cycles;
    for (int run = 0; run < bench.runs; ++run) {
        QFile::remove(db.Home() + "/res/" + backup + ".mdb");
        QDir(db.Home() + '/' + backup).removeRecursively();
        if (const QString failure = CycleFixture::Arrange(db, anna); !failure.isEmpty()) {
            std::fprintf(stderr, "run %d could not be arranged: %s\n", run, qPrintable(failure));
            return 1;
        }
        if (!h.Open("NEWCYCLE.HTM")) {
            std::fprintf(stderr, "the page did not load\n");
            return 1;
        }
        h.Change("AllUserCtrl", "2");
        h.dialogs.Answer(Dialogs::Answer::Yes);
        cycles.push_back(TimeMs([&] {
            clock.start();
            last = 0;
            h.Click("CreateNewCycle");
        }));
        if (h.dialogs.Boxes().size() != size_t(run + 1) || CycleFixture::UserRows(db, 2).value(1) != 0) {
            std::fprintf(stderr, "run %d did not start the new cycle: %s\n", run,
                         qPrintable(h.dialogs.Texts().join(" | ")));
            return 1;
        }
    }
    std::printf("| %-52s | %5s | %10s |\n|%s|%s|%s|\n", "new cycle, 84 days and 84 photos of 60 KB", "runs",
                "median ms", std::string(54, '-').c_str(), std::string(7, '-').c_str(), std::string(12, '-').c_str());
    std::printf("| %-52s | %5d | %10.1f |\n", "the click, to the page shown again", bench.runs, Median(cycles));
    for (const char* step :
         {"safety copy", "copied", "filtered", "verified", "photos copied", "in place", "emptied", "done"})
        std::printf("| %-52s | %5d | %10.1f |\n", qPrintable(QString("  up to \"%1\"").arg(step)), bench.runs,
                    Median(steps[step]));
    return 0;
}
