// A new cycle and backup mode ended with SIGKILL at every step and at random moments: a new cycle leaves
// the old state or the new one, never a user with half their rows and never a photo lost; a run ended in
// backup mode is undone by the next start.
#include "BackupMode.h"
#include "CycleFixture.h"
#include "DataSource.h"
#include "DatabaseFile.h"
#include "FakePage.h"
#include "PageTable.h"
#include "ProcessState.h"
#include "Registry.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using CycleFixture::Cycle;
using CycleFixture::FolderFiles;

const char* const kInfoKey = "Software\\Microsoft\\Windows\\CurrentVersion\\LumxInfo1";
const QString kBackup = "LumxBKAnna_2_7_3_2006"; // the runner's today is 7 March 2006

struct RunResult {
    bool killed = false;
    int exitCode = -1;
    QStringList steps;
};

// Runs the runner in the home; with killAfterMs, ends it that long after it is ready.
RunResult RunCycle(const QString& home, const QStringList& arguments, std::optional<int> killAfterMs = {}) {
    QProcess runner;
    runner.setWorkingDirectory(home);
    runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runner.start(KORVEL_CYCLE_RUNNER, QStringList{home + "/registry.ini"} + arguments);
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    while (!output.contains("ready\n") && runner.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        runner.waitForReadyRead(50);
        output += runner.readAllStandardOutput();
    }
    if (killAfterMs) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < *killAfterMs && runner.state() != QProcess::NotRunning)
            runner.waitForFinished(qMax(1, *killAfterMs - int(waited.elapsed())));
        runner.kill();
    }
    runner.waitForFinished(60000);
    output += runner.readAllStandardOutput();
    RunResult result;
    result.killed = runner.exitStatus() == QProcess::CrashExit;
    result.exitCode = runner.exitCode();
    result.steps = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    return result;
}

class CycleKills : public ::testing::Test {
protected:
    // A fresh home with two users' cycles.
    void Arrange() {
        db.emplace();
        ASSERT_TRUE(db->IsReady()) << db->Error().toStdString();
        ASSERT_EQ(CycleFixture::Arrange(*db, first), "");
        ASSERT_EQ(CycleFixture::Arrange(*db, anna), "");
        photos = FolderFiles(Home("images"));
        db->CloseConnection();
    }
    QString Home(const QString& path) const { return db->Home() + '/' + path; }

    enum class State { Old, New, Half };
    // What a run left: Anna's cycle wholly in the live database, or wholly in the backup with the live rows
    // gone and every row marked for the handheld. Every photo is in one of the folders, whole, either way.
    State Check() {
        EXPECT_EQ(DatabaseFile::Problem(db->DatabaseFile()), std::nullopt);
        const QString backup = Home("res/" + kBackup + ".mdb");
        if (QFile::exists(backup)) {
            EXPECT_EQ(DatabaseFile::Problem(backup), std::nullopt);
            EXPECT_EQ(CycleFixture::UserRowsIn(backup, anna.user), CycleFixture::ArrangedRows(anna));
        }
        const auto live = FolderFiles(Home("images"));
        const auto kept = FolderFiles(Home(kBackup));
        for (auto it = photos.cbegin(); it != photos.cend(); ++it)
            EXPECT_TRUE(live.value(it.key()) == it.value() || kept.value(it.key()) == it.value())
                << it.key().toStdString() << " was lost";
        EXPECT_EQ(CycleFixture::UserRows(*db, first.user), CycleFixture::ArrangedRows(first));
        const QList<qint64> rows = CycleFixture::UserRows(*db, anna.user);
        const auto marked = [&](const char* sql) { return db->QueryInt(sql).value_or(-1); };
        if (rows == CycleFixture::ArrangedRows(anna)) {
            EXPECT_EQ(marked("select count(*) from DailyUpperBodyDB where RecordAttr <> 32"), 0);
            return State::Old;
        }
        if (rows == QList<qint64>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) {
            EXPECT_TRUE(QFile::exists(backup));
            EXPECT_EQ(marked("select count(*) from DailyUpperBodyDB where RecordAttr <> 78"), 0);
            EXPECT_EQ(marked("select count(*) from UserDB where Attribute <> 85"), 0);
            return State::New;
        }
        ADD_FAILURE() << "Anna has half of her rows";
        return State::Half;
    }

    Cycle first{.user = 1, .name = "Default User", .days = 5, .measurements = 2};
    Cycle anna{.user = 2, .name = "Anna", .days = 84, .measurements = 12};
    std::optional<TempDatabase> db;
    QMap<QString, QByteArray> photos;
};

TEST_F(CycleKills, ANewCycleEndedAtEachStepLeavesTheOldStateOrTheNew) {
    const struct {
        const char* step;
        State left;
    } cases[] = {{"safety copy", State::Old}, {"copied", State::Old}, {"filtered", State::Old}, {"verified", State::Old},
                 {"photos copied", State::Old}, {"in place", State::Old}, {"emptied", State::New},
                 {"done", State::New}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Arrange();
        const RunResult run = RunCycle(db->Home(), {"new-cycle", "2", c.step});
        ASSERT_TRUE(run.killed);
        EXPECT_EQ(run.steps.last(), c.step);
        EXPECT_EQ(Check(), c.left);
        // Started again, the new cycle goes through over what the ended one left behind.
        if (!QFile::exists(Home("res/" + kBackup + ".mdb"))) {
            EXPECT_EQ(RunCycle(db->Home(), {"new-cycle", "2"}).exitCode, 0);
            EXPECT_EQ(Check(), State::New);
            EXPECT_FALSE(QFile::exists(Home("res/" + kBackup + ".mdb.part")));
        }
    }
}

TEST_F(CycleKills, ANewCycleEndedAtRandomMomentsLeavesTheOldStateOrTheNew) {
    // How long a whole new cycle takes here, so that the kills fall inside it.
    Arrange();
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(RunCycle(db->Home(), {"new-cycle", "2"}).exitCode, 0);
    const int span = qMax(20, int(timer.elapsed()));
    QRandomGenerator random(20060307);
    QMap<State, int> seen;
    for (int kill = 0; kill < 12; ++kill) {
        Arrange();
        const int after = int(random.bounded(span));
        SCOPED_TRACE(after);
        RunCycle(db->Home(), {"new-cycle", "2"}, after);
        ++seen[Check()];
    }
    EXPECT_EQ(seen.value(State::Half), 0);
    std::printf("random kills within %d ms: %d left the old state, %d the new\n", span, seen.value(State::Old),
                seen.value(State::New));
}

// The next start, in this process: the first cursor runs the start-up recovery.
void StartAgain() {
    ProcessState::Reset();
    CBackupMode::InstallStartupRecovery();
    CPageTable start("UserDB", "");
    EXPECT_TRUE(start.IsConnected());
    EXPECT_FALSE(ProcessState::InBackupMode());
    EXPECT_EQ(start.Count(), 2) << "the live users";
    ProcessState::SetStartupRecovery(nullptr);
}

TEST_F(CycleKills, ARunEndedInBackupModeIsUndoneByTheNextStart) {
    Arrange();
    Registry::UseFile(Home("registry.ini"));
    RecordingDialogs dialogs;
    Dialogs::Install(&dialogs);
    ASSERT_EQ(RunCycle(db->Home(), {"new-cycle", "2"}).exitCode, 0);
    const auto live = FolderFiles(Home("images"));
    const auto kept = FolderFiles(Home(kBackup));
    ASSERT_FALSE(kept.isEmpty());

    const struct {
        const char* operation;
        const char* step; // empty: the run quits in backup mode
    } cases[] = {{"view", "marked"},
                 {"view", "live photos aside"},
                 {"view", "backup photos in"},
                 {"view", "connected"},
                 {"view", ""},
                 {"view-restore", "photos back"},
                 {"view-restore", "reconnected"},
                 {"view-restore", "cleared"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.step);
        QStringList arguments{c.operation, kBackup};
        if (*c.step)
            arguments << c.step;
        const RunResult run = RunCycle(db->Home(), arguments);
        EXPECT_EQ(run.killed, *c.step != 0);
        EXPECT_EQ(run.steps.last(), *c.step ? c.step : "connected");
        StartAgain();
        EXPECT_EQ(FolderFiles(Home("images")), live);
        EXPECT_EQ(FolderFiles(Home(kBackup)), kept);
        EXPECT_FALSE(QFileInfo::exists(Home("tmpBkImages")));
        EXPECT_EQ(Registry::GetInt(kInfoKey, "IsBkMode"), 0);
        EXPECT_EQ(DataSource::RegisteredDatabase(DataSource::MainName), db->DatabaseFile());
    }
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    Dialogs::Install(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
