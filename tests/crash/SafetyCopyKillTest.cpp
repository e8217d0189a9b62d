// Safety copies made by a program that is killed at random moments, or while another program writes: a copy
// that is listed is always whole and checked, and the live database is never touched.
#include "CycleFixture.h"
#include "SafetyCopy.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using CycleFixture::CountIn;

// A runner of the given mode in the home, read until it says it is ready.
class Runner {
public:
    Runner(const QString& mode, const QString& home) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(KORVEL_SAFETY_COPY_RUNNER, {mode, home});
        QElapsedTimer timer;
        timer.start();
        while (!m_output.contains("ready\n") && m_process.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
            m_process.waitForReadyRead(20);
            m_output += m_process.readAllStandardOutput();
        }
    }
    ~Runner() { Kill(); }
    bool Ready() const { return m_output.contains("ready\n"); }
    // Lets it run for ms, then ends it with SIGKILL; what it printed.
    QStringList RunThenKill(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms && m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(qMax(1, ms - int(waited.elapsed())));
        Kill();
        m_output += m_process.readAllStandardOutput();
        return QString::fromUtf8(m_output).split('\n', Qt::SkipEmptyParts);
    }

private:
    void Kill() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    QProcess m_process;
    QByteArray m_output;
};

QMap<QString, qint64> TableRows(const QString& file) {
    QMap<QString, qint64> rows;
    for (const char* table : {"UserDB", "DailyUpperBodyDB", "DailyMealsDB", "MeasurementDB", "MeasBitmapDB",
                              "ExSetupDB", "WriterLeft", "WriterRight"})
        rows.insert(table, CountIn(file, QString("select count(*) from %1").arg(table)).value_or(-1));
    return rows;
}

bool PassesIntegrityCheck(const QString& file) {
    return CountIn(file, "select count(*) from pragma_integrity_check where integrity_check = 'ok'") == 1;
}

class SafetyCopyKills : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        // Five users' full cycles, so that a copy takes long enough for kills to land inside it.
        for (int user = 1; user <= 5; ++user)
            ASSERT_EQ(CycleFixture::Arrange(db, {.user = user, .name = QString("User %1").arg(user)}), "");
        ASSERT_TRUE(db.Exec("create table WriterLeft (n INTEGER, pad VARCHAR(200))"));
        ASSERT_TRUE(db.Exec("create table WriterRight (n INTEGER, pad VARCHAR(200))"));
        db.CloseConnection();
    }

    TempDatabase db;
};

TEST_F(SafetyCopyKills, AKilledCopyNeverLeavesADamagedCopyListedNorTouchesTheLiveFile) {
    const QByteArray live = TempDatabase::ReadFile(db.DatabaseFile());
    const QMap<QString, qint64> rows = TableRows(db.DatabaseFile());
    ASSERT_FALSE(live.isEmpty());
    // How long one copy takes here, so that the kills spread over whole copies.
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(SafetyCopy::KeepSafetyCopy(db.Home(), "daily").ok);
    const int copyMs = qMax(5, int(timer.elapsed()));
    QRandomGenerator random(20261213);
    int kills = 0, finished = 0, listedAfterKills = 0;
    for (int round = 0; round < 36; ++round) {
        Runner runner("copy", db.Home());
        ASSERT_TRUE(runner.Ready());
        const QStringList said = runner.RunThenKill(random.bounded(3 * copyMs));
        ++kills;
        finished += int(said.filter(QRegularExpression("^kept ")).size());
        EXPECT_TRUE(said.filter(QRegularExpression("^failed ")).isEmpty()) << said.join('\n').toStdString();
        for (const SafetyCopy::Copy& copy : SafetyCopy::List(db.Home())) {
            ++listedAfterKills;
            EXPECT_EQ(copy.problem, std::nullopt) << copy.fileName.toStdString();
            EXPECT_TRUE(PassesIntegrityCheck(copy.path)) << copy.fileName.toStdString();
            EXPECT_EQ(TableRows(copy.path), rows) << copy.fileName.toStdString();
        }
        EXPECT_EQ(TempDatabase::ReadFile(db.DatabaseFile()), live) << "after kill " << kills;
    }
    EXPECT_GE(kills, 30);
    EXPECT_GT(listedAfterKills, 0);
    // Kills landed both between copies and inside them (a copy ended halfway leaves its passing file).
    EXPECT_GT(finished, 0);
    EXPECT_GT(QDir(db.Home() + "/backups").entryList({".LumoraDB_*.part"}, QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(PassesIntegrityCheck(db.DatabaseFile()));
    // What the killed copies left halfway is never listed, and a later copy still goes through.
    EXPECT_TRUE(SafetyCopy::KeepSafetyCopy(db.Home(), "daily").ok);
}

TEST_F(SafetyCopyKills, ACopyMadeWhileAnotherProgramWritesHoldsOneStateOfIt) {
    Runner writer("write", db.Home());
    ASSERT_TRUE(writer.Ready());
    int copies = 0;
    for (int round = 0; round < 6; ++round) {
        const SafetyCopy::Outcome kept = SafetyCopy::KeepSafetyCopy(db.Home(), "import");
        ASSERT_TRUE(kept.ok) << kept.reason.toStdString();
        ++copies;
        EXPECT_TRUE(PassesIntegrityCheck(kept.path));
        const std::optional<qint64> left = CountIn(kept.path, "select count(*) from WriterLeft");
        const std::optional<qint64> right = CountIn(kept.path, "select count(*) from WriterRight");
        ASSERT_TRUE(left && right);
        EXPECT_EQ(*left, *right) << "a copy holds half of a commit";
        EXPECT_EQ(CountIn(kept.path, "select count(*) from WriterLeft l left join WriterRight r on r.n = l.n "
                                     "where r.n is null"),
                  0);
    }
    const QStringList said = writer.RunThenKill(0);
    // The writer did write while the copies were made.
    EXPECT_GT(CountIn(db.DatabaseFile(), "select count(*) from WriterLeft").value_or(0), copies);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
