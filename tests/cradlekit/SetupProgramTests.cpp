// cradlekit-setup run as the README shows it, in the machine's environment.

#include "SuiteMachine.h"

#include "DataSource.h"
#include "Registry.h"
#include "RegistryKeys.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct SetupRun {
    int exitCode = -1;
    QString output;
};

SetupRun RunSetup(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(CRADLEKIT_SETUP, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

} // namespace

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

    const SetupRun uninstall = RunSetup({"uninstall"});
    EXPECT_EQ(uninstall.exitCode, 0) << qPrintable(uninstall.output);
    EXPECT_FALSE(machine.HasCreator("Lumx"));
    EXPECT_EQ(IniValue(machine.Database().OdbcIni(), "LumoraDB", "Driver"), std::nullopt);
    EXPECT_TRUE(machine.ManagerRunning());
}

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
    host.start(HOST_WITHOUT_APPLICATION, {"decode", "-1204"});
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().constData();
    EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardOutput()),
              "box [Cradlekit.dll]: Error: conduit dll not found!\nresult 1\n");

    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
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
    host.start(HOST_WITHOUT_APPLICATION, {"install", machine.SetupFolder()});
    ASSERT_TRUE(host.waitForFinished(20000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << host.readAllStandardError().constData();
    EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardOutput()), "dialog [Select User]\nresult 1\n");
    EXPECT_EQ(machine.Installed(), QStringList{"Ann\t" + machine.SetupFolder() + "/Lumora.prc"});
    EXPECT_EQ(machine.Database().QueryText("SELECT UserName FROM UserDB WHERE ID = 1"), "Ann");
}
