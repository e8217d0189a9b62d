// The program as a process: the command line, one instance per user, and the messages other
// processes send it.
#include "ExSetupApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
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

TEST(CommandLine, AnUnknownOptionIsRefusedNeverTakenAsAFile) {
    struct Case {
        QStringList arguments;
        QString named; // the argument the sentence names; empty when the line is accepted
    } cases[] = {
        {{"korvel", "--bogus"}, "--bogus"},
        {{"korvel", "-x", "--also-bogus"}, "-x"}, // the first one is named
        {{"korvel", "--ShellMin"}, "--ShellMin"},
        {{"korvel", "-ShellMinX"}, "-ShellMinX"},
        {{"korvel", "--home"}, "--home"},      // no folder follows
        {{"korvel", "--home", "--bogus"}, ""}, // a folder may be called anything
        {{"korvel", "/ShellMinX"}, ""},        // a path on this platform
        {{"korvel", "-"}, ""},
        // The browser engine's own arguments follow this word; they are not the program's.
        {{"korvel", "-ShellMin", "--webEngineArgs", "--remote-debugging-port=9222"}, ""},
    };
    for (const Case& c : cases) {
        const CExSetupApp::CommandLine line = CExSetupApp::Parse(c.arguments);
        const std::string call = c.arguments.join(' ').toStdString();
        if (c.named.isEmpty()) {
            EXPECT_TRUE(line.error.isEmpty()) << call << ": " << line.error.toStdString();
            continue;
        }
        EXPECT_TRUE(line.error.startsWith("korvel: ")) << call << ": " << line.error.toStdString();
        EXPECT_TRUE(line.error.contains(c.named)) << call << ": " << line.error.toStdString();
        EXPECT_FALSE(line.error.contains('\n')) << call;
        EXPECT_FALSE(line.files.contains(c.named)) << call;
    }
    EXPECT_TRUE(CExSetupApp::Parse({"korvel", "-ShellMin", "--webEngineArgs", "--x"}).startHidden);
    EXPECT_EQ(CExSetupApp::Parse({"korvel", "/ShellMinX"}).files, QStringList{"/ShellMinX"});
}

TEST(CommandLine, HelpAndVersionAreAskedForByTheirWords) {
    EXPECT_TRUE(CExSetupApp::Parse({"korvel", "--help"}).help);
    EXPECT_TRUE(CExSetupApp::Parse({"korvel", "-h"}).help);
    EXPECT_TRUE(CExSetupApp::Parse({"korvel", "--home", "h", "--version"}).version);
    EXPECT_FALSE(CExSetupApp::Parse({"korvel", "--home", "--help"}).help); // the folder's name
    EXPECT_FALSE(CExSetupApp::Parse({"korvel", "--webEngineArgs", "--help"}).help);
}

// Runs korvel processes on a home of their own and a socket name nobody else uses.
class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/home/res"));
        QFile database(dir.path() + "/home/res/LumoraDB.mdb");
        ASSERT_TRUE(database.open(QIODevice::WriteOnly)); // an empty file is an empty database
        database.close();
        env = QProcessEnvironment::systemEnvironment();
        env.insert("KORVEL_IPC_NAME", "korvel-instance-test-" + QString::number(QCoreApplication::applicationPid()));
        env.insert("ODBCINI", dir.path() + "/odbc.ini");
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        env.insert("XDG_DATA_HOME", dir.path() + "/data");
        // As in a login session; without it the toolkit warns about it on the error output.
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/runtime"));
        QFile::setPermissions(dir.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", dir.path() + "/runtime");
    }
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
    }

    void Start(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(KORVEL_BINARY, QStringList{"--home", dir.path() + "/home"} + arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Runs "korvel <arguments>" to its end and answers what it printed (empty when it failed).
    QString Ask(const QStringList& arguments) {
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(KORVEL_BINARY, arguments);
        if (!client.waitForFinished(30000) || client.exitCode() != 0)
            return {};
        return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
    }

    QString WaitForState() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            const QString state = Ask({"--state"});
            if (!state.isEmpty())
                return state;
            QThread::msleep(200);
        }
        return {};
    }

    QTemporaryDir dir;
    QProcessEnvironment env;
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

TEST_F(Instances, AnUnknownOptionEndsTheStartBeforeAnythingIsMade) {
    QProcess refused;
    refused.setProcessEnvironment(env);
    refused.start(KORVEL_BINARY, {"--home", dir.path() + "/new home", "--bogus"});
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_EQ(QString::fromLocal8Bit(refused.readAllStandardError()),
              "korvel: unknown option --bogus (korvel --help lists the options)\n");
    EXPECT_FALSE(QDir(dir.path() + "/new home").exists());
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
