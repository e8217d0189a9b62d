// Saves killed with SIGKILL at random moments leave a sound database with every record wholly old or
// wholly new, and lose no save that was reported as done.
#include "KillRun.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(KillRun, SavesKilledAtRandomMomentsLeaveEveryRecordWholeAndLoseNothing) {
    const KillRunFigures figures = RunKills(60, 20240304);
    EXPECT_EQ(figures.kills, 60) << qPrintable(figures.problems.join('\n'));
    EXPECT_EQ(figures.integrityFailures, 0);
    EXPECT_EQ(figures.halfWritten, 0) << qPrintable(figures.problems.join('\n'));
    EXPECT_EQ(figures.lost, 0) << qPrintable(figures.problems.join('\n'));
    // The kills fell among saves, not only before the first one.
    EXPECT_GT(figures.userSaves, figures.kills);
    EXPECT_GT(figures.sheetSaves, figures.kills);
    std::printf("kills %d, user saves %lld, sheet saves %lld, half-written %d, lost %d\n", figures.kills,
                figures.userSaves, figures.sheetSaves, figures.halfWritten, figures.lost);
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
