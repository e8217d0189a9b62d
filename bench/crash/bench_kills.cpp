// The long kill run: user and sheet saves ended with SIGKILL at random moments, many more times than the
// test suite does, and the figures of the run.
//
//     build/bench/crash/korvel_kill_bench [KILLS] [SEED]      (default 300 kills)
#include "KillRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int kills = argc > 1 ? QByteArray(argv[1]).toInt() : 300;
    const quint32 seed = argc > 2 ? QByteArray(argv[2]).toUInt() : 1;
    QElapsedTimer timer;
    timer.start();
    const KillRunFigures f = RunKills(kills, seed);
    std::printf("| kills | user saves committed | sheet saves committed | half-written | lost | integrity failures | "
                "seconds |\n|---|---|---|---|---|---|---|\n| %d | %lld | %lld | %d | %d | %d | %.1f |\n",
                f.kills, f.userSaves, f.sheetSaves, f.halfWritten, f.lost, f.integrityFailures,
                timer.elapsed() / 1000.0);
    for (const QString& problem : f.problems)
        std::printf("%s\n", qPrintable(problem));
    return f.kills == kills && f.problems.isEmpty() ? 0 : 1;
}
