// cradlekit-setup run as the README shows it, in the machine's environment.

#include "SuiteMachine.h"

#include "Autostart.h"
#include "DataSource.h"
#include "Registry.h"
#include "RegistryKeys.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct SetupRun {
    int exitCode = -1;
    QString output;
};

// Runs the built setup program with stdout and stderr merged, so usage text is caught on either
// channel. A 30-second timeout gives exit code -1 and no output, and a crash gives -1 with
// whatever was printed.
SetupRun RunSetup(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(CRADLEKIT_SETUP, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

QString AutostartEntry(const SuiteMachine& machine) {
    return machine.ConfigFolder() + "/autostart/org.korvel.Korvel.desktop";
}

// desktop-file-validate's verdict on a file, with what it said.
::testing::AssertionResult ValidDesktopEntry(const QString& path) {
    // Fails when the validator runs past 30 seconds or exits non-zero, and the failure carries the
    // validator's merged output so the test log shows why.
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(DESKTOP_FILE_VALIDATE, {path});
    if (!validate.waitForFinished(30000) || validate.exitCode() != 0)
        return ::testing::AssertionFailure() << validate.readAll().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

// A full install then uninstall on one machine. Install must set the app path, register the Lumx
// creator, point LumoraDB at the setup folder and add one user. Uninstall must remove the entry,
// creator and driver key and leave the manager running.
TEST(CradlekitSetup, InstallsAndUninstalls) {
    SuiteMachine machine;
    machine.SetUsers({"Ann"});
    machine.SetManagerRunning(true);
    ASSERT_TRUE(DataSource::Remove(DataSource::MainName));

    const SetupRun install = RunSetup({"install", machine.Home(), "--unattended"});
    EXPECT_EQ(install.exitCode, 0) << qPrintable(install.output);
    EXPECT_EQ(Registry::GetString(RegistryKeys::kAppPaths, RegistryKeys::kAppPathsFolder), machine.Home());
    EXPECT_EQ(machine.Creator("Lumx").value("name"), machine.SetupFolder() + "/libLumoraDB.so");
    EXPECT_EQ(IniValue(machine.Database().OdbcIni(), "LumoraDB", "Database"), machine.SetupFolder() + "/LumoraDB.mdb");
    EXPECT_EQ(machine.Database().QueryInt("SELECT COUNT(*) FROM UserDB"), 1);
    // Korvel starts hidden at login on the installed home (no korvel beside the build's setup program).
    QFile entry(AutostartEntry(machine));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains(("\nExec=korvel --home " + machine.Home() + " -ShellMin\n").toUtf8()));
    EXPECT_TRUE(ValidDesktopEntry(entry.fileName()));

    const SetupRun uninstall = RunSetup({"uninstall"});
    EXPECT_EQ(uninstall.exitCode, 0) << qPrintable(uninstall.output);
    EXPECT_FALSE(QFile::exists(entry.fileName()));
    EXPECT_FALSE(machine.HasCreator("Lumx"));
    // nullopt means the ODBC list has no Driver key under LumoraDB, or cannot be read.
    EXPECT_EQ(IniValue(machine.Database().OdbcIni(), "LumoraDB", "Driver"), std::nullopt);
    EXPECT_TRUE(machine.ManagerRunning());
}

// The reminders need no synchronisation suite, so a machine without one still gets Korvel at login.
TEST(CradlekitSetup, InstallWithoutTheSuiteStillStartsKorvelAtLogin) {
    // With libCondMgr absent no creator is registered, yet the install still exits 0 and writes
    // the autostart entry.
    SuiteMachine machine({.condMgr = SuiteMachine::CondMgr::Missing});
    const SetupRun install = RunSetup({"install", machine.Home(), "--unattended"});
    EXPECT_EQ(install.exitCode, 0) << qPrintable(install.output);
    EXPECT_TRUE(QFile::exists(AutostartEntry(machine)));
    EXPECT_FALSE(machine.HasCreator("Lumx"));
}

// Each argument quoted as the desktop entry format asks, then the value escaped as every string value is.
TEST(Autostart, ExecValueQuotesWhatTheDesktopEntryFormatAsksFor) {
    // An argument holding a space, quote, apostrophe or shell character is quoted, and an empty
    // one becomes two quotes; non-ASCII text alone needs none. Inside quotes, a double quote,
    // dollar, backquote or backslash gets a backslash. String escaping then doubles every
    // backslash, writes tab and newline as \t and \n, and doubles %.
    struct Case {
        QStringList command;
        QString value;
    } cases[] = {
        {{"korvel", "--home", "/home/ann/Korvel", "-ShellMin"}, R"(korvel --home /home/ann/Korvel -ShellMin)"},
        {{"/opt/my apps/bin/korvel", "--home", "/home/ann/my data"},
         R"("/opt/my apps/bin/korvel" --home "/home/ann/my data")"},
        {{"korvel", "--home", "/h/Ann's"}, R"(korvel --home "/h/Ann's")"},
        {{"korvel", "--home", R"(/h/50% "done" $HOME `x` back\slash)"},
         R"(korvel --home "/h/50%% \\"done\\" \\$HOME \\`x\\` back\\\\slash")"},
        {{"korvel", "--home", "/h/tab\there/new\nline"}, R"(korvel --home "/h/tab\there/new\nline")"},
        {{"korvel", "--home", "/h/Åsa/日記"}, R"(korvel --home /h/Åsa/日記)"},
        {{"korvel", "--home", ""}, R"(korvel --home "")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Autostart::ExecValue(c.command), c.value) << qPrintable(c.command.join(' '));
}

TEST(Autostart, AnEntryForAnAwkwardHomeIsValidAndUninstallRemovesIt) {
    SuiteMachine machine;
    // The home holds a percent sign, both kinds of quote, a dollar, backquotes and a backslash, so
    // the written file exercises all of ExecValue's quoting before the validator reads it.
    const QString home = machine.Home() + R"(/50% "Ann's" $data `x` back\slash)";
    QString error;
    ASSERT_TRUE(Autostart::Write("/opt/my apps/bin/korvel", home, &error)) << qPrintable(error);
    EXPECT_EQ(Autostart::EntryPath(), AutostartEntry(machine));
    EXPECT_TRUE(ValidDesktopEntry(AutostartEntry(machine)));

    // A second install replaces the entry as a whole.
    ASSERT_TRUE(Autostart::Write("korvel", machine.Home(), &error)) << qPrintable(error);
    QFile entry(AutostartEntry(machine));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    // A single Exec= line and no trace of the first program path show that the file was rewritten,
    // not appended to.
    EXPECT_EQ(text.count("Exec="), 1);
    EXPECT_FALSE(text.contains("my apps"));

    EXPECT_TRUE(Autostart::Remove(&error));
    EXPECT_FALSE(QFile::exists(AutostartEntry(machine)));
    EXPECT_TRUE(Autostart::Remove(&error)) << "no entry is not a failure";
}

// A plain file named autostart stops the folder from being created, so Write must fail and name
// the entry path in its error.
TEST(Autostart, AnEntryThatCannotBeWrittenIsReported) {
    SuiteMachine machine;
    QFile blocker(machine.ConfigFolder() + "/autostart"); // a file where the folder should be
    ASSERT_TRUE(QDir().mkpath(machine.ConfigFolder()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(Autostart::Write("korvel", machine.Home(), &error));
    EXPECT_TRUE(error.contains(AutostartEntry(machine))) << qPrintable(error);
}

// The test1 command takes a folder and, like the library entry point, registers the data source
// there and stores the registry user name as the default user.
TEST(CradlekitSetup, Test1RegistersTheDataSourceForAFolder) {
    SuiteMachine machine;
    ASSERT_TRUE(DataSource::Remove(DataSource::MainName));
    ASSERT_TRUE(Registry::SetString(RegistryKeys::kUserInfo, RegistryKeys::kUserName, "Pat"));

    const SetupRun run = RunSetup({"test1", machine.SetupFolder(), "--unattended"});

    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_EQ(IniValue(machine.Database().OdbcIni(), "LumoraDB", "Database"), machine.SetupFolder() + "/LumoraDB.mdb");
    EXPECT_EQ(machine.Database().QueryText("SELECT UserName FROM UserDB WHERE ID = 1"), "Pat");
}

TEST(CradlekitSetup, WrongUseShowsTheUsage) {
    // Each form is wrong in one way: no command, install without a home, uninstall with an extra
    // word, a non-numeric code, an unknown flag, an unknown command. All must exit 2 and begin
    // with the usage.
    for (const QStringList& arguments : QList<QStringList>{{},
                                                           {"install"},
                                                           {"uninstall", "extra"},
                                                           {"decode", "twelve"},
                                                           {"install", "home", "--quiet"},
                                                           {"remove"}}) {
        const SetupRun run = RunSetup(arguments);
        EXPECT_EQ(run.exitCode, 2) << qPrintable(arguments.join(' '));
        EXPECT_TRUE(run.output.startsWith("usage: cradlekit-setup")) << qPrintable(run.output);
    }
}

// The library makes the application object its dialog and boxes need when the host has none, and shows
// nothing (instead of ending the process) when there is no display at all.
TEST(HostWithoutApplication, GetsTheBoxShownOrNothingWithoutADisplay) {
    QProcess host;
    // With the normal environment the host prints the box it answered and then the 1 the call
    // returned.
    host.start(HOST_WITHOUT_APPLICATION, {"decode", "-1204"});
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().constData();
    EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardOutput()),
              "box [Cradlekit.dll]: Error: conduit dll not found!\nresult 1\n");

    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    // Removing all three variables leaves Qt no platform to open, so the library must return 0
    // with no box and the host must still exit normally.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        noDisplay.remove(name);
    host.setProcessEnvironment(noDisplay);
    host.start(HOST_WITHOUT_APPLICATION, {"decode", "-1204"});
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardOutput()), "result 0\n");
}

TEST(HostWithoutApplication, InteractiveSetupShowsTheSelectUserDialog) {
    SuiteMachine machine;
    machine.SetUsers({"Ann", "Bob"});
    QProcess host;
    // Two handheld users make the library show Select User; the host only presses OK, and the test
    // expects Ann, first in the list, as both the install target and the default user.
    host.start(HOST_WITHOUT_APPLICATION, {"install", machine.SetupFolder()});
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << host.readAllStandardError().constData();
    EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardOutput()), "dialog [Select User]\nresult 1\n");
    // Each installed line is the user name and the program file path separated by a tab.
    EXPECT_EQ(machine.Installed(), QStringList{"Ann\t" + machine.SetupFolder() + "/Lumora.prc"});
    EXPECT_EQ(machine.Database().QueryText("SELECT UserName FROM UserDB WHERE ID = 1"), "Ann");
}
