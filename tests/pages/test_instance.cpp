// The program as a process: the command line, one instance per user, and the messages other
// processes send it.
#include "ExSetupApp.h"
#include "ProgramProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ShellMinIsAFlagInAnyCaseWithSlashOrDash) {
    struct Case {
        QStringList arguments;
        bool hidden;
    } cases[] = {
        {{"korvel", "/ShellMin"}, true},
        {{"korvel", "-shellmin"}, true},
        {{"korvel", "/SHELLMIN"}, true},
        {{"korvel", "ShellMin"}, false}, // a plain argument: the name of something to open
        {{"korvel", "/ShellMinX"}, false},
        {{"korvel"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CExSetupApp::Parse(c.arguments).startHidden, c.hidden) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(CExSetupApp::Parse({"korvel", "ShellMin"}).files, QStringList{"ShellMin"});
    EXPECT_EQ(CExSetupApp::Parse({"korvel", "--home", "/tmp/x", "-ShellMin"}).home, "/tmp/x");
}

// Runs korvel processes on a home of their own and a socket name nobody else uses.
class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/home/res"));
        QFile database(dir.path() + "/home/res/LumoraDB.mdb");
        ASSERT_TRUE(database.open(QIODevice::WriteOnly)); // an empty file is an empty database
        database.close();
    }
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
    }

    void Start(QProcess& process, const QStringList& arguments) { ASSERT_TRUE(runs.Start(process, arguments)); }
    QString Ask(const QStringList& arguments) { return runs.Ask(arguments); }
    QString WaitForState() { return runs.WaitForState(); }

    QTemporaryDir dir;
    ProgramProcesses runs{KORVEL_BINARY, dir.path() + "/home", dir.path()};
    QProcess first;
};

TEST_F(Instances, ASecondStartBringsTheFirstToTheFrontAndEnds) {
    Start(first, {"-ShellMin"});
    EXPECT_EQ(WaitForState(), "hidden");

    QProcess second;
    Start(second, {});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(Ask({"--state"}), "maximized");
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(Instances, MessagesAndTheExitCommandReachTheRunningInstance) {
    EXPECT_EQ(Ask({"--message", "48836", "0"}), ""); // nobody runs yet
    Start(first, {});
    ASSERT_EQ(WaitForState(), "maximized");
    EXPECT_EQ(Ask({"--message", "48836", "0"}), "48836");
    EXPECT_EQ(Ask({"--message", "48836", "7"}), "0");
    EXPECT_EQ(Ask({"--command", "32772"}), "ok");
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
