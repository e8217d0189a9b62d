// The uninstaller's entry point with a Korvel running: it asks the program to exit over its local socket,
// then removes the data source and the conduit.

#include "SuiteMachine.h"

#include "Cradlekit.h"
#include "DataSource.h"
#include "Ipc.h"
#include "Registry.h"
#include "RegistryKeys.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct Program {
    const char* name;
    const char* path;
    bool needsHome; // the real program is told its home and starts with the window hidden
};

void PrintTo(const Program& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Program> Programs() {
    std::vector<Program> programs = {{"IpcStandIn", IPC_STAND_IN, false}};
#ifdef KORVEL_EXECUTABLE
    programs.push_back({"Korvel", KORVEL_EXECUTABLE, true});
#endif
    return programs;
}

// A running program on a socket name of this test's own.
class RunningProgram {
public:
    // Listens on the machine's socket name.
    RunningProgram(const Program& program, const QString& home) {
        QStringList arguments;
        if (program.needsHome)
            arguments << "--home" << home << "ShellMin";
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program.path, arguments);
    }
    ~RunningProgram() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // True once the program answers on its socket.
    bool WaitUntilListening(int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            if (Ipc::Send("message 48836 0", 500) == QString("48836"))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(100);
        }
        return false;
    }

    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
};

class UninstInitializeWithProgram : public ::testing::TestWithParam<Program> {};

void PrepareInstalledMachine(SuiteMachine& machine) {
    machine.SetManagerRunning(true);
    machine.WriteCreator("Lumx", {{"type", "1"}});
    machine.SetNotifiers({machine.SetupFolder() + "/libLumoraNotify.so"});
}

} // namespace

TEST_P(UninstInitializeWithProgram, EndsTheRunningProgramAndRemovesDataSourceAndConduit) {
    SuiteMachine machine;
    PrepareInstalledMachine(machine);
    ASSERT_TRUE(Registry::SetString(RegistryKeys::kAppPaths, RegistryKeys::kAppPathsFolder, machine.Home()));
    RunningProgram program(GetParam(), machine.Home());
    ASSERT_TRUE(program.WaitUntilListening(30000)) << GetParam().path;

    EXPECT_EQ(UninstInitialize(nullptr, nullptr, 0), 0);

    // It stopped answering before the data source went; here it has ended too.
    EXPECT_TRUE(program.Process().waitForFinished(3000));
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process().exitCode(), 0);
    EXPECT_TRUE(DataSource::RegisteredDatabase(DataSource::MainName).isEmpty());
    EXPECT_FALSE(machine.HasCreator("Lumx"));
    EXPECT_TRUE(machine.Notifiers().isEmpty());
    EXPECT_TRUE(machine.ManagerRunning());
    EXPECT_EQ(UninstUnInitialize(nullptr, nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, UninstInitializeWithProgram, ::testing::ValuesIn(Programs()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UninstInitialize, WithoutTheInstallFolderChangesNothing) {
    SuiteMachine machine;
    PrepareInstalledMachine(machine);
    RunningProgram program(Programs().front(), machine.Home());
    ASSERT_TRUE(program.WaitUntilListening(10000));

    EXPECT_EQ(UninstInitialize(nullptr, nullptr, 0), 0);

    EXPECT_TRUE(program.WaitUntilListening(1000));
    EXPECT_EQ(DataSource::RegisteredDatabase(DataSource::MainName), machine.Database().DatabaseFile());
    EXPECT_TRUE(machine.HasCreator("Lumx"));
}

TEST(UninstInitialize, WithNoProgramRunningStillRemovesEverything) {
    SuiteMachine machine;
    PrepareInstalledMachine(machine);
    ASSERT_TRUE(Registry::SetString(RegistryKeys::kAppPaths, RegistryKeys::kAppPathsFolder, machine.Home()));

    EXPECT_EQ(UninstInitialize(nullptr, nullptr, 0), 0);

    EXPECT_TRUE(DataSource::RegisteredDatabase(DataSource::MainName).isEmpty());
    EXPECT_FALSE(machine.HasCreator("Lumx"));
}
