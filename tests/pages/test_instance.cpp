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

#include "CycleFixture.h"
#include "DataSource.h"
#include "Ipc.h"
#include "ProgramProcesses.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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
        {{"korvel", "--home"}, "--home"},                     // no folder follows
        {{"korvel", "--home", "--bogus"}, ""},                // a folder may be called anything
        {{"korvel", "--demo", "--home", "/tmp/x"}, "--home"}, // the demo makes a home of its own
        {{"korvel", "--demo", "-ShellMin"}, ""},
        {{"korvel", "/ShellMinX"}, ""}, // a path on this platform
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
    EXPECT_TRUE(CExSetupApp::Parse({"korvel", "--demo"}).demo);
    EXPECT_EQ(CExSetupApp::Parse({"korvel", "/ShellMinX"}).files, QStringList{"/ShellMinX"});
}

TEST(CommandLine, HelpAndVersionAreAskedForByTheirWords) {
    EXPECT_TRUE(CExSetupApp::Parse({"korvel", "--help"}).help);
    EXPECT_TRUE(CExSetupApp::Parse({"korvel", "-h"}).help);
    EXPECT_TRUE(CExSetupApp::Parse({"korvel", "--home", "h", "--version"}).version);
    EXPECT_FALSE(CExSetupApp::Parse({"korvel", "--home", "--help"}).help); // the folder's name
    EXPECT_FALSE(CExSetupApp::Parse({"korvel", "--webEngineArgs", "--help"}).help);
}

// The version is answered before any window or home is reached, and it is the product's one version.
TEST(CommandLine, VersionPrintsTheProductsVersion) {
    QProcess korvel;
    korvel.start(KORVEL_BINARY, {"--version"});
    ASSERT_TRUE(korvel.waitForFinished(30000));
    EXPECT_EQ(korvel.exitCode(), 0);
    EXPECT_EQ(korvel.readAllStandardOutput().toStdString(), "korvel 1.0\n");
    EXPECT_EQ(CExSetupApp::Version().toStdString(), "1.0");
}

// Runs korvel processes on a home of their own and a socket name nobody else uses.
class Instances : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/home")); // a new home: seeded at the first start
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
    // The socket and its private folder when there is no runtime folder.
    QString SocketFolder() const { return runs.CacheFolder() + "/Korvel"; }
    QString Socket() const { return SocketFolder() + "/" + runs.env.value("KORVEL_IPC_NAME"); }

    QTemporaryDir dir;
    ProgramProcesses runs{KORVEL_BINARY, dir.path() + "/home", dir.path()};
    QProcess first;
};

mode_t Mode(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 07777;
}

// Runs body in a child process as the user "nobody"; the child's exit code (or -1).
int AsAnotherUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    pid_t waited = -1;
    do
        waited = child > 0 ? waitpid(child, &status, 0) : -1;
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Only system calls here: it runs in a forked child of a process with threads.
int ConnectTo(const char* path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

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
    refused.setProcessEnvironment(runs.env);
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

TEST_F(Instances, ADamagedDatabaseStopsTheStartAndIsNotWritten) {
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/home/res"));
    const QString file = dir.path() + "/home/res/LumoraDB.mdb";
    QByteArray bytes(64 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919 + 13) % 251);
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();

    Start(first, {});
    // It says so in a box and goes no further: no instance ever answers.
    QThread::sleep(5);
    EXPECT_EQ(Ask({"--state"}), "");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(file + "-wal"));
}

TEST_F(Instances, TheSocketIsTheUsersAloneEvenUnderAnOpenUmask) {
    runs.openUmask = true;
    // Without a runtime folder the socket's folder is the private one under this test's own cache folder.
    runs.env.remove("XDG_RUNTIME_DIR");
    Start(first, {"-ShellMin"});
    ASSERT_EQ(WaitForState(), "hidden");
    EXPECT_EQ(Mode(SocketFolder()) & 0777, 0700u);
    const mode_t socket = Mode(Socket());
    EXPECT_TRUE(S_ISSOCK(socket)) << Socket().toStdString();
    EXPECT_EQ(socket & 077, 0u) << std::oct << socket;
}

// Even where another user can reach the socket (here its folder and file are opened on purpose), only a
// peer of the same user id is answered and obeyed.
TEST_F(Instances, AnotherUsersRequestGetsNoAnswerAndNoAction) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    runs.env.remove("XDG_RUNTIME_DIR");
    Start(first, {"-ShellMin"});
    ASSERT_EQ(WaitForState(), "hidden");
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    ASSERT_EQ(chmod(QFile::encodeName(runs.CacheFolder()).constData(), 0711), 0);
    ASSERT_EQ(chmod(QFile::encodeName(SocketFolder()).constData(), 0711), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Socket()).constData(), 0777), 0);
    const QByteArray path = QFile::encodeName(Socket());
    const int outcome = AsAnotherUser([&] {
        const int fd = ConnectTo(path.constData());
        if (fd < 0)
            return 2;
        // The instance may have closed the connection already: a refused write is no answer either.
        const char request[] = "command 32772\n";
        if (send(fd, request, sizeof request - 1, MSG_NOSIGNAL) != ssize_t(sizeof request - 1))
            return errno == EPIPE || errno == ECONNRESET ? 0 : 3;
        pollfd wait{fd, POLLIN, 0};
        char answer[64];
        const bool answered = poll(&wait, 1, 3000) > 0 && read(fd, answer, sizeof answer) > 0;
        return answered ? 1 : 0;
    });
    EXPECT_EQ(outcome, 0) << "2: could not connect, 1: answered";
    QThread::sleep(1);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(Ask({"--state"}), "hidden");
}

// Two homes on one machine, each with signs in its folder name that a connection string or odbc.ini line
// gives meaning to. Each start points the conduit's data source at its own home, and each program writes its
// own home's file, also while the data source names the other home: the start page making the default user
// in a home without users is the save.
TEST(TwoHomes, EachProgramSavesIntoItsOwnHomeWhicheverHomeTheDataSourceNames) {
    QTemporaryDir dir;
    const QString homes[] = {dir.path() + "/semi;colon = eq [section] #hash", dir.path() + "/{braces}; 'quote' %41"};
    ProgramProcesses a{KORVEL_BINARY, homes[0], dir.path()};
    ProgramProcesses b{KORVEL_BINARY, homes[1], dir.path()};
    b.env.insert("KORVEL_IPC_NAME", a.env.value("KORVEL_IPC_NAME") + "-b"); // both may run at once
    const QString fileA = DataSource::DatabaseFileUnder(homes[0]);
    const QString fileB = DataSource::DatabaseFileUnder(homes[1]);
    auto users = [](const QString& file) { return CycleFixture::CountIn(file, "select count(*) from UserDB"); };
    auto waitForUsers = [&](const QString& file) {
        QElapsedTimer timer;
        timer.start();
        while (users(file) != 1 && timer.elapsed() < 60000)
            QThread::msleep(100);
        return users(file);
    };
    auto registered = [&] {
        QFile ini(dir.path() + "/odbc.ini");
        const QByteArray text = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
        return text.contains("Database=" + fileA.toUtf8() + "\n")   ? fileA
               : text.contains("Database=" + fileB.toUtf8() + "\n") ? fileB
                                                                    : QString();
    };
    QProcess runA;
    QProcess runB;
    auto stop = [](ProgramProcesses& runs, QProcess& run) {
        EXPECT_EQ(runs.Ask({"--command", "32772"}), "ok");
        EXPECT_TRUE(run.waitForFinished(30000));
    };

    ASSERT_TRUE(a.Start(runA, {"-ShellMin"}));
    EXPECT_EQ(a.WaitForState(), "hidden");
    EXPECT_EQ(waitForUsers(fileA), 1) << "the first start of A made its default user";
    EXPECT_EQ(registered(), fileA);

    ASSERT_TRUE(b.Start(runB, {"-ShellMin"}));
    EXPECT_EQ(b.WaitForState(), "hidden");
    EXPECT_EQ(waitForUsers(fileB), 1) << "B made its default user in its own file";
    EXPECT_EQ(registered(), fileB);
    EXPECT_EQ(users(fileA), 1);
    stop(a, runA);

    // A again, without users, while B runs and the data source names B until A registers.
    ASSERT_TRUE(CycleFixture::ExecIn(fileA, "DELETE FROM UserDB"));
    ASSERT_TRUE(a.Start(runA, {"-ShellMin"}));
    EXPECT_EQ(a.WaitForState(), "hidden");
    EXPECT_EQ(waitForUsers(fileA), 1) << "A's start page wrote A's file";
    EXPECT_EQ(users(fileB), 1) << "and nothing reached B's";
    EXPECT_EQ(registered(), fileA);
    stop(a, runA);
    stop(b, runB);
}

// Another user's process that owns the name first neither answers for Korvel nor keeps it from starting.
TEST(InstanceSocket, AnAnswerFromAnotherUsersSocketIsNotTrusted) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    QTemporaryDir dir;
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.path() + "/ClsLumora";
    const QByteArray rawPath = QFile::encodeName(path);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t squatter = fork();
    if (squatter == 0) {
        // Answers every request as Korvel would, for ten seconds at most.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, rawPath.constData(), sizeof address.sun_path - 1);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0)
            _exit(101);
        chmod(address.sun_path, 0777);
        (void)!write(ready[1], "r", 1);
        alarm(10);
        for (;;) {
            const int client = accept(fd, nullptr, nullptr);
            char request[64];
            (void)!read(client, request, sizeof request);
            (void)!write(client, "48836\n", 6);
        }
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    qputenv("KORVEL_IPC_NAME", QFile::encodeName(path));
    EXPECT_EQ(Ipc::Send("message 48836 0", 2000), std::nullopt);
    Ipc::Server server;
    EXPECT_TRUE(server.Listen()) << "the other user's socket kept Korvel from starting";
    qunsetenv("KORVEL_IPC_NAME");
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
