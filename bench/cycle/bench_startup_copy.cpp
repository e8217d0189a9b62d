// Medians of the start as the user sees it (the controllers made, the window built, the start page shown and
// idle) on a home with five users' full 84-day cycles, with and without the daily safety copy running beside
// it, and how long that copy itself takes. The copy runs on a worker thread, so the start should differ by
// little. Run it by hand:
//     build/bench/cycle/bench_startup_copy [runs]
#include "CycleFixture.h"
#include "PageBench.h"
#include "PageHarness.h"
#include "SafetyCopy.h"
#include "StartupCopy.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    TempDatabase& db = bench.db;
    for (int user = 1; user <= 5; ++user) {
        const QString arranged = CycleFixture::Arrange(
            db, {.user = user, .name = QString("User %1").arg(user), .days = 84, .measurements = 12, .photoBytes = 1});
        if (!arranged.isEmpty()) {
            std::fprintf(stderr, "the home could not be arranged: %s\n", qPrintable(arranged));
            return 1;
        }
    }
    db.CloseConnection();
    const qint64 bytes = QFileInfo(db.DatabaseFile()).size();

    std::vector<double> plain, withCopy, copies;
    for (int run = 0; run < 2 * bench.runs; ++run) {
        const bool copying = run % 2 == 1; // alternated, so that both see the same machine
        QDir(db.Home() + "/backups").removeRecursively();
        CStartupCopy copy;
        std::optional<SafetyCopy::Outcome> outcome;
        std::optional<PageHarness> h;
        QElapsedTimer timer;
        timer.start();
        h.emplace(PageHarness::Options{.programControllers = true, .home = db.Home()});
        if (copying)
            copy.Start(db.Home(), &h->Frame(), [&](const SafetyCopy::Outcome& o) { outcome = o; });
        if (!h->Open("START.HTM") || !h->WaitIdle())
            return 1;
        (copying ? withCopy : plain).push_back(timer.nsecsElapsed() / 1e6);
        if (copying) {
            while (!outcome)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!outcome->ok) {
                std::fprintf(stderr, "the daily copy failed: %s\n", qPrintable(outcome->reason));
                return 1;
            }
        }
        h.reset();
        // The copy alone, on an idle machine.
        if (copying) {
            QDir(db.Home() + "/backups").removeRecursively();
            copies.push_back(TimeMs([&] { SafetyCopy::KeepDailyCopy(db.Home()); }));
        }
    }
    std::printf("| %-58s | %5s | %10s |\n|%s|%s|%s|\n", "start on a home with five full cycles", "runs", "median ms",
                std::string(60, '-').c_str(), std::string(7, '-').c_str(), std::string(12, '-').c_str());
    std::printf("| %-58s | %5d | %10.1f |\n", "start to the start page idle, no copy", bench.runs, Median(plain));
    std::printf("| %-58s | %5d | %10.1f |\n", "the same with the daily copy beside it", bench.runs, Median(withCopy));
    std::printf("| %-58s | %5d | %10.1f |\n", "  added to the start (goal: at most 100)", bench.runs,
                Median(withCopy) - Median(plain));
    std::printf("| %-58s | %5d | %10.1f |\n",
                qPrintable(QString("the daily copy alone (%1 MB)").arg(bytes / 1048576.0, 0, 'f', 1)), bench.runs,
                Median(copies));
    return 0;
}
