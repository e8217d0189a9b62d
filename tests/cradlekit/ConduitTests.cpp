// The conduit registration against the stand-in suite: what the suite was asked to do, in which state of
// the synchronisation manager, and what the entry points answered.

#include "BoxWatcher.h"
#include "SuiteMachine.h"

#include "Cradlekit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Each recorded call carries its arguments and ends with the manager's state, so a prefix picks
// out one call; -1 when there is none.
int IndexOfCall(const QStringList& calls, const QString& prefix) {
    for (int i = 0; i < calls.size(); ++i)
        if (calls[i].startsWith(prefix))
            return i;
    return -1;
}

// The creator settings a fresh install writes: the library path comes from this machine's setup
// folder, the other values are fixed.
QMap<QString, QString> RegisteredHere(const SuiteMachine& machine) {
    return {{"type", "1"},     {"name", machine.SetupFolder() + "/libLumoraDB.so"}, {"directory", "Lumora"},
            {"priority", "2"}, {"info", "Conduit for Lumora Version 2.0c"},         {"integrate", "0"}};
}

} // namespace

// Users Ann and Bob, the manager running and the watcher set to pick Bob; the setup entry point
// answers 1 on this path.
TEST(InstallShieldInstallConduit, FreshMachineRegistersTheConduitAndInstallsForTheChosenUser) {
    SuiteMachine machine;
    machine.SetUsers({"Ann", "Bob"});
    machine.SetManagerRunning(true);
    BoxWatcher watcher;
    watcher.userToChoose = "Bob";

    EXPECT_EQ(InstallShieldInstallConduit(InteractiveWindow(), nullptr, machine.SetupFolderText()), 1);

    const QStringList calls = machine.Calls();
    // The removal found nothing to remove (-1003) and the installation went on.
    const int removal = IndexOfCall(calls, "CmRemoveConduitByCreatorID Lumx");
    ASSERT_GE(removal, 0);
    EXPECT_GT(IndexOfCall(calls, "CmInstallCreator Lumx 1"), removal);
    EXPECT_EQ(machine.Creator("Lumx"), RegisteredHere(machine));
    EXPECT_EQ(machine.Notifiers(), QStringList{machine.SetupFolder() + "/libLumoraNotify.so"});
    // No registration change while the manager ran; the file went in after it was started again.
    for (const QString& call : calls) {
        if (call.startsWith("CmSet") || call.startsWith("CmInstall") || call.startsWith("CmRemove") ||
            call.startsWith("Nm")) {
            EXPECT_TRUE(call.endsWith("[stopped]")) << qPrintable(call);
        }
    }
    EXPECT_TRUE(calls.value(IndexOfCall(calls, "PltInstallFile")).endsWith("[running]"));
    EXPECT_TRUE(machine.ManagerRunning());

    // Exactly one selector opened, listing both users in order, and the file went only to the user
    // picked in it.
    EXPECT_EQ(watcher.dialogs, QList<QStringList>{QStringList({"Ann", "Bob"})});
    EXPECT_EQ(machine.Installed(), QStringList{"Bob\t" + machine.SetupFolder() + "/Lumora.prc"});
    // The success path shows no message box at all.
    EXPECT_TRUE(watcher.boxes.isEmpty());
    // The setup's working directory ends in the parent of the setup folder.
    EXPECT_EQ(QDir::currentPath(), machine.Home());
}

TEST(InstallShieldInstallConduit, RelativeSetupFolderIsTakenFromWhereTheSetupStarted) {
    SuiteMachine machine;
    machine.SetUsers({"Ann"});
    BoxWatcher watcher;
    // The setup starts from the parent of Home and is given Home's last component plus /res. The
    // registered path must still come out as the absolute setup folder.
    const QFileInfo home(machine.Home());
    ASSERT_TRUE(QDir::setCurrent(home.path()));

    EXPECT_EQ(InstallShieldInstallConduit(InteractiveWindow(), nullptr, (home.fileName() + "/res").toLocal8Bit()), 1);

    EXPECT_EQ(machine.Creator("Lumx").value("name"), machine.SetupFolder() + "/libLumoraDB.so");
    EXPECT_EQ(machine.Installed(), QStringList{"Ann\t" + machine.SetupFolder() + "/Lumora.prc"});
}

// A removal error other than -1003 stops the install before the creator is installed and before
// the selector opens, yet the entry point still answers 1.
TEST(InstallShieldInstallConduit, RemovalFailureOtherThanNotInstalledSkipsTheInstallation) {
    SuiteMachine machine;
    machine.SetUsers({"Ann"});
    machine.InjectError("CmRemoveConduitByCreatorID", -1002);
    BoxWatcher watcher;

    EXPECT_EQ(InstallShieldInstallConduit(InteractiveWindow(), nullptr, machine.SetupFolderText()), 1);

    EXPECT_EQ(IndexOfCall(machine.Calls(), "CmInstallCreator"), -1);
    EXPECT_TRUE(watcher.dialogs.isEmpty());
    EXPECT_TRUE(machine.Installed().isEmpty());
}

// syncing sets the suite's synchronisation flag; statusFails makes reading the sync status fail.
struct SyncCase {
    const char* name;
    bool syncing;
    bool statusFails;
};

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class InstallDuringSynchronisation : public ::testing::TestWithParam<SyncCase> {};

// A running synchronisation and an unreadable status are both refused with
// kCradlekitSyncInProgress before any change. No creator, notifier, file or app status call
// follows, and the manager stays running.
TEST_P(InstallDuringSynchronisation, Returns1205AndChangesNothing) {
    SuiteMachine machine;
    machine.SetUsers({"Ann"});
    machine.SetManagerRunning(true);
    machine.UseSetup(nullptr);
    machine.SetSyncing(GetParam().syncing);
    if (GetParam().statusFails)
        machine.InjectError("HsGetSyncStatus", -1);

    EXPECT_EQ(machine.InstallConduitHere(), kCradlekitSyncInProgress);

    EXPECT_FALSE(machine.HasCreator("Lumx"));
    EXPECT_TRUE(machine.Notifiers().isEmpty());
    EXPECT_TRUE(machine.Installed().isEmpty());
    EXPECT_EQ(IndexOfCall(machine.Calls(), "HsSetAppStatus"), -1);
    EXPECT_TRUE(machine.ManagerRunning());
}

// The last argument names each instance after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Cases, InstallDuringSynchronisation,
                         ::testing::Values(SyncCase{"SynchronisationRunning", true, false},
                                           SyncCase{"StatusUnreadable", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the manager closed the synchronisation flag is not consulted, so the install goes ahead and
// answers 0.
TEST(InstallConduit, SynchronisationFlagIsIgnoredWhileTheManagerIsClosed) {
    SuiteMachine machine;
    machine.SetUsers({"Ann"});
    machine.SetManagerRunning(false);
    machine.SetSyncing(true);
    BoxWatcher watcher;
    machine.UseSetup(InteractiveWindow());

    EXPECT_EQ(machine.InstallConduitHere(), 0);
    EXPECT_TRUE(machine.HasCreator("Lumx"));
    // The manager is started for the file installation, as after every registration change.
    EXPECT_TRUE(machine.ManagerRunning());
}

// A creator already registered keeps its settings exactly, with no CmSet call, yet the notifier
// and the file are still installed.
TEST(InstallConduit, RegisteredCreatorKeepsItsSettingsAndTheFileIsStillInstalled) {
    SuiteMachine machine;
    machine.SetUsers({"Ann"});
    machine.SetManagerRunning(true);
    const QMap<QString, QString> earlier = {
        {"type", "1"}, {"name", "/opt/older/libLumoraDB.so"}, {"directory", "Older"}, {"priority", "5"}};
    machine.WriteCreator("Lumx", earlier);
    BoxWatcher watcher;
    machine.UseSetup(InteractiveWindow());

    EXPECT_EQ(machine.InstallConduitHere(), 0);

    EXPECT_EQ(machine.Creator("Lumx"), earlier);
    EXPECT_EQ(IndexOfCall(machine.Calls(), "CmSet"), -1);
    EXPECT_EQ(machine.Installed(), QStringList{"Ann\t" + machine.SetupFolder() + "/Lumora.prc"});
    EXPECT_EQ(machine.Notifiers(), QStringList{machine.SetupFolder() + "/libLumoraNotify.so"});
    EXPECT_TRUE(machine.ManagerRunning());
}

// The file installation's code, -7 here, becomes the install's result even though the creator was
// already registered.
TEST(InstallConduit, FileInstallationResultIsTheResult) {
    SuiteMachine machine;
    machine.SetUsers({"Ann"});
    BoxWatcher watcher;
    machine.UseSetup(InteractiveWindow());
    machine.InjectError("PltInstallFile", -7);

    EXPECT_EQ(machine.InstallConduitHere(), -7);
    EXPECT_TRUE(machine.HasCreator("Lumx"));
}

// condMgr picks the conduit manager's variant; registered is whether the notifier should end up
// listed.
struct NotifierCase {
    const char* name;
    SuiteMachine::CondMgr condMgr;
    bool registered;
};

void PrintTo(const NotifierCase& c, std::ostream* os) {
    *os << c.name;
}

class InstallNotifier : public ::testing::TestWithParam<NotifierCase> {};

// A conduit manager without the notifier entry still gives a successful install with the same
// creator and one installed file, just no notifier.
TEST_P(InstallNotifier, RegisteredOnlyWhereTheConduitManagerOffersIt) {
    SuiteMachine machine({.condMgr = GetParam().condMgr});
    machine.SetUsers({"Ann"});
    BoxWatcher watcher;
    machine.UseSetup(InteractiveWindow());

    EXPECT_EQ(machine.InstallConduitHere(), 0);

    EXPECT_EQ(machine.Creator("Lumx"), RegisteredHere(machine));
    EXPECT_EQ(machine.Notifiers(),
              GetParam().registered ? QStringList{machine.SetupFolder() + "/libLumoraNotify.so"} : QStringList{});
    EXPECT_EQ(machine.Installed().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallNotifier,
                         ::testing::Values(NotifierCase{"Offered", SuiteMachine::CondMgr::Complete, true},
                                           NotifierCase{"Missing", SuiteMachine::CondMgr::NoNotifier, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One way the install can fail: the parts the machine has, an optional injected error, and what
// the install should have done by then.
struct FailureCase {
    const char* name;
    SuiteMachine::Parts parts;
    const char* failingFunction; // injected into the suite, or null
    int failingCode;
    int expected;
    bool suiteCalled;       // false: the suite was not even asked
    bool creatorRegistered; // the failing step comes after the registration
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class InstallFailure : public ::testing::TestWithParam<FailureCase> {};

// Whatever fails, no file is installed, no selector opens and the manager is running afterwards.
TEST_P(InstallFailure, ReportsTheCodeAndLeavesTheManagerRunning) {
    const FailureCase& c = GetParam();
    SuiteMachine machine(c.parts);
    machine.SetUsers({"Ann"});
    machine.SetManagerRunning(true);
    BoxWatcher watcher;
    machine.UseSetup(InteractiveWindow());
    if (c.failingFunction)
        machine.InjectError(c.failingFunction, c.failingCode);

    EXPECT_EQ(machine.InstallConduitHere(), c.expected);

    // A missing conduit or an unusable conduit manager fails before any suite call is recorded;
    // the other cases fail after.
    EXPECT_EQ(!machine.Calls().isEmpty(), c.suiteCalled);
    EXPECT_EQ(machine.HasCreator("Lumx"), c.creatorRegistered);
    EXPECT_TRUE(machine.Installed().isEmpty());
    EXPECT_TRUE(watcher.dialogs.isEmpty());
    EXPECT_TRUE(machine.ManagerRunning());
}

// The CmSetCreatorName refusal and the missing InstAide come after the creator is registered. A
// missing InstAide reports kCradlekitHsApiMissing, the same code as a missing HsApi.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallFailure,
    ::testing::Values(
        FailureCase{"ConduitMissing", {.conduit = false}, nullptr, 0, kCradlekitConduitMissing, false, false},
        FailureCase{"CondMgrMissing",
                    {.condMgr = SuiteMachine::CondMgr::Missing},
                    nullptr,
                    0,
                    kCradlekitCondMgrMissing,
                    false,
                    false},
        FailureCase{"CondMgrLacksCreatorInfo",
                    {.condMgr = SuiteMachine::CondMgr::NoCreatorInfo},
                    nullptr,
                    0,
                    kCradlekitCondMgrInvalid,
                    false,
                    false},
        FailureCase{"HotSyncPathUnknown", {}, "CmGetHotSyncExecPath", -1006, -1006, true, false},
        FailureCase{"HsApiMissing", {.hsApi = false}, nullptr, 0, kCradlekitHsApiMissing, true, false},
        FailureCase{"CreatorNameRefused", {}, "CmSetCreatorName", -1008, -1008, true, true},
        FailureCase{"InstAideMissing", {.instAide = false}, nullptr, 0, kCradlekitHsApiMissing, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The manager takes 300 ms to change state. The uninstall must still remove the creator and only
// this folder's notifier while the manager is stopped, then start the manager again.
TEST(UninstallConduit, RemovesConduitAndNotifierWhileTheManagerIsClosed) {
    SuiteMachine machine;
    machine.SetManagerRunning(true);
    machine.SetTransitionMs(300);
    machine.WriteCreator("Lumx", {{"type", "1"}});
    machine.SetNotifiers({machine.SetupFolder() + "/libLumoraNotify.so", "/other/libNotify.so"});

    EXPECT_EQ(UninstallConduit(machine.SetupFolderText(), "Lumx"), 0);

    EXPECT_FALSE(machine.HasCreator("Lumx"));
    EXPECT_EQ(machine.Notifiers(), QStringList{"/other/libNotify.so"});
    const QStringList calls = machine.Calls();
    EXPECT_TRUE(calls.value(IndexOfCall(calls, "CmRemoveConduitByCreatorID")).endsWith("[stopped]"));
    EXPECT_TRUE(machine.ManagerRunning());

    // A second uninstall finds nothing left to remove and answers -1003.
    EXPECT_EQ(UninstallConduit(machine.SetupFolderText(), "Lumx"), -1003);
}

struct UninstallFailureCase {
    const char* name;
    SuiteMachine::Parts parts;
    const char* failingFunction;
    int code;
    int expected;
};

void PrintTo(const UninstallFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class UninstallFailure : public ::testing::TestWithParam<UninstallFailureCase> {};

// Any failure leaves the creator registered and the manager running.
TEST_P(UninstallFailure, ReportsTheCodeAndKeepsTheConduit) {
    const UninstallFailureCase& c = GetParam();
    SuiteMachine machine(c.parts);
    machine.SetManagerRunning(true);
    machine.WriteCreator("Lumx", {{"type", "1"}});
    if (c.failingFunction)
        machine.InjectError(c.failingFunction, c.code);

    EXPECT_EQ(UninstallConduit(machine.SetupFolderText(), "Lumx"), c.expected);
    EXPECT_TRUE(machine.HasCreator("Lumx"));
    EXPECT_TRUE(machine.ManagerRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UninstallFailure,
    ::testing::Values(
        UninstallFailureCase{
            "CondMgrMissing", {.condMgr = SuiteMachine::CondMgr::Missing}, nullptr, 0, kCradlekitCondMgrMissing},
        UninstallFailureCase{"HotSyncPathUnknown", {}, "CmGetHotSyncExecPath", -1006, -1006},
        UninstallFailureCase{"HsApiMissing", {.hsApi = false}, nullptr, 0, kCradlekitHsApiMissing},
        UninstallFailureCase{"RemovalRefused", {}, "CmRemoveConduitByCreatorID", -1002, -1002}),
    [](const auto& info) { return std::string(info.param.name); });

// With a 1200 ms transition, CloseHotsync must wait for the stop: at least 1000 ms pass and the
// manager ends stopped.
TEST(CloseHotsync, ReturnsOnlyOnceTheManagerHasStopped) {
    SuiteMachine machine;
    machine.SetManagerRunning(true);
    machine.SetTransitionMs(1200);
    QElapsedTimer elapsed;
    elapsed.start();

    EXPECT_EQ(CloseHotsync(nullptr, nullptr, machine.SetupFolderText()), 0);

    EXPECT_FALSE(machine.ManagerRunning());
    EXPECT_GE(elapsed.elapsed(), 1000);
}

// Without the control library the manager cannot be closed, so it stays running.
TEST(CloseHotsync, WithoutTheControlLibraryReports1203) {
    SuiteMachine machine({.hsApi = false});
    machine.SetManagerRunning(true);
    EXPECT_EQ(CloseHotsync(nullptr, nullptr, machine.SetupFolderText()), kCradlekitHsApiMissing);
    EXPECT_TRUE(machine.ManagerRunning());
}

// The dialog's two failures end the setup process; they run in a child process.
TEST(SelectUserDialogDeathTest, MissingInstallAideInTheSetupFolderEndsTheProcess) {
    // The child echoes each box to stderr. It must end with code 255 at the critical box (icon 3),
    // so "setup went on" and exit(0) are never reached. The brackets in the pattern are escaped
    // because it is a regular expression.
    EXPECT_EXIT(
        {
            BoxWatcher watcher;
            watcher.echoToStderr = true;
            SuiteMachine started({.instAide = false}); // the folder the setup entry was started from
            started.UseSetup(InteractiveWindow());
            SuiteMachine machine;
            machine.SetUsers({"Ann"});
            machine.InstallConduitHere();
            std::fprintf(stderr, "setup went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "box \\[Lumora Setup\\] icon 3: InstAide.dll flie not found!!!");
}

// With no handheld user the setup shows an information box (icon 1) and ends with code 255 before
// going on.
TEST(SelectUserDialogDeathTest, NoHandheldUserEndsTheProcess) {
    EXPECT_EXIT(
        {
            BoxWatcher watcher;
            watcher.echoToStderr = true;
            SuiteMachine machine;
            machine.SetUsers({});
            machine.UseSetup(InteractiveWindow());
            machine.InstallConduitHere();
            std::fprintf(stderr, "setup went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(255),
        "box \\[Lumora Setup\\] icon 1: Please install Palm Desktop first to run this setup");
}
