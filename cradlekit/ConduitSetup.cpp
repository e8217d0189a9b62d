#include "ConduitSetup.h"

#include "Cradlekit.h"
#include "GuiHost.h"
#include "InstallDatabase.h"
#include "InstallState.h"
#include "SelectUserDlg.h"
#include "SuiteLibrary.h"
#include "SuiteNames.h"
#include "suite/SuiteApi.h"

#include <QFileInfo>

#include <chrono>
#include <thread>

namespace {

constexpr auto kManagerPollInterval = std::chrono::milliseconds(500);
constexpr int kManagerPolls = 60;
constexpr int kConduitType = 1;

QByteArray Text(const QString& text) {
    return text.toLocal8Bit();
}

// The synchronisation manager's control library with the functions the setup uses.
class HotSyncControl {
public:
    bool Load(const QString& folder) {
        if (!m_library.Load(folder, SuiteNames::kHsApiLibrary))
            return false;
        m_checkStatus = m_library.Find<HsCheckApiStatusFn>("HsCheckApiStatus");
        m_syncStatus = m_library.Find<HsGetSyncStatusFn>("HsGetSyncStatus");
        m_setStatus = m_library.Find<HsSetAppStatusFn>("HsSetAppStatus");
        return true;
    }

    bool Running() const { return m_checkStatus && m_checkStatus() == 0; }

    // A control library that cannot tell counts as one that reports a synchronisation: changing the
    // registration under a running synchronisation is what must not happen.
    bool Synchronising() const {
        unsigned int status = 0;
        return !m_syncStatus || m_syncStatus(&status) != 0 || status != 0;
    }

    // Both wait (500 ms a test, at most 60 tests) for the manager to follow, so that a registration
    // change is never made while it still runs.
    void Close() { SetAndWait(0, false); }
    void Start() { SetAndWait(1, true); }

private:
    void SetAndWait(int state, bool running) {
        if (Running() == running || !m_setStatus)
            return;
        m_setStatus(state, 0);
        for (int poll = 0; poll < kManagerPolls && Running() != running; ++poll)
            std::this_thread::sleep_for(kManagerPollInterval);
    }

    CSuiteLibrary m_library;
    HsCheckApiStatusFn m_checkStatus = nullptr;
    HsGetSyncStatusFn m_syncStatus = nullptr;
    HsSetAppStatusFn m_setStatus = nullptr;
};

// Starts the manager again on every way out once it has been closed for a registration change; a
// failed step must not leave the user's synchronisation switched off.
class ManagerRestart {
public:
    explicit ManagerRestart(HotSyncControl& control) : m_control(control), m_wasRunning(control.Running()) {}
    ~ManagerRestart() {
        if (m_wasRunning)
            m_control.Start();
    }

private:
    HotSyncControl& m_control;
    bool m_wasRunning;
};

// Asks the conduit manager where the synchronisation program is; only that it can answer matters here.
int CheckHotSyncPath(const CSuiteLibrary& condMgr) {
    const auto getPath = condMgr.Find<CmGetHotSyncExecPathFn>("CmGetHotSyncExecPath");
    if (!getPath)
        return kCradlekitCondMgrInvalid;
    char path[260] = {};
    return getPath(path, sizeof path);
}

QString InFolder(const QString& folder, const QString& file) {
    return folder + '/' + file;
}

} // namespace

namespace ConduitSetup {

int Install(const Conduit& conduit) {
    const QString conduitPath = InFolder(conduit.conduitFolder, conduit.conduitFile);
    if (!QFileInfo::exists(conduitPath))
        return kCradlekitConduitMissing;

    CSuiteLibrary condMgr;
    if (!condMgr.Load(conduit.suiteFolder, SuiteNames::kCondMgrLibrary))
        return kCradlekitCondMgrMissing;
    const auto installCreator = condMgr.Find<CmInstallCreatorFn>("CmInstallCreator");
    const auto setName = condMgr.Find<CmSetCreatorNameFn>("CmSetCreatorName");
    const auto setDirectory = condMgr.Find<CmSetCreatorDirectoryFn>("CmSetCreatorDirectory");
    const auto setPriority = condMgr.Find<CmSetCreatorPriorityFn>("CmSetCreatorPriority");
    const auto setInfo = condMgr.Find<CmSetCreatorInfoFn>("CmSetCreatorInfo");
    const auto setIntegrate = condMgr.Find<CmSetCreatorIntegrateFn>("CmSetCreatorIntegrate");
    const auto registerNotifier = condMgr.Find<NmRegisterFn>("NmRegister"); // older managers lack it
    if (!installCreator || !setName || !setDirectory || !setPriority || !setInfo || !setIntegrate)
        return kCradlekitCondMgrInvalid;
    if (const int rc = CheckHotSyncPath(condMgr); rc != 0)
        return rc;

    HotSyncControl hotSync;
    if (!hotSync.Load(conduit.suiteFolder))
        return kCradlekitHsApiMissing;
    if (hotSync.Running() && hotSync.Synchronising())
        return kCradlekitSyncInProgress;
    int fileResult = 0;
    {
        ManagerRestart restart(hotSync);
        hotSync.Close();

        const QByteArray creator = Text(conduit.creator);
        // A creator that is registered already keeps the settings it has.
        if (installCreator(creator.constData(), kConduitType) == 0) {
            if (const int rc = setName(creator.constData(), Text(conduitPath).constData()); rc != 0)
                return rc;
            if (const int rc = setDirectory(creator.constData(), Text(conduit.directory).constData()); rc != 0)
                return rc;
            if (const int rc = setPriority(creator.constData(), conduit.priority); rc != 0)
                return rc;
            if (const int rc = setInfo(creator.constData(), Text(conduit.information).constData()); rc != 0)
                return rc;
            setIntegrate(creator.constData(), 0);
        }
        if (registerNotifier)
            registerNotifier(Text(InFolder(conduit.conduitFolder, SuiteNames::kNotifierLibrary)).constData());

        CSuiteLibrary instAide;
        if (!instAide.Load(conduit.suiteFolder, SuiteNames::kInstAideLibrary))
            return kCradlekitHsApiMissing;
        // An interactive setup whose dialog cannot be shown (no display) goes on without a chosen user.
        if (InstallState::ParentWindow() && GuiHost::Ensure()) {
            if (const auto chosen = CSelectUserDlg::Choose(InstallState::SetupFolder()))
                InstallState::SetChosenUser(*chosen);
        }
        hotSync.Start();

        const auto installFile = instAide.Find<PltInstallFileFn>("PltInstallFile");
        fileResult = installFile ? installFile(Text(InstallState::ChosenUser()).constData(),
                                               Text(InFolder(conduit.conduitFolder, conduit.handheldFile)).constData())
                                 : kCradlekitHsApiMissing;
    }
    InstallDatabase::SetUp(conduit.conduitFolder, InstallState::ChosenUser());
    InstallDatabase::InstallDriver();
    return fileResult;
}

int Uninstall(const QString& suiteFolder, const QString& creator) {
    CSuiteLibrary condMgr;
    if (!condMgr.Load(suiteFolder, SuiteNames::kCondMgrLibrary))
        return kCradlekitCondMgrMissing;
    const auto removeConduit = condMgr.Find<CmRemoveConduitByCreatorIDFn>("CmRemoveConduitByCreatorID");
    const auto unregisterNotifier = condMgr.Find<NmUnregisterFn>("NmUnregister");
    if (!removeConduit)
        return kCradlekitCondMgrInvalid;
    if (const int rc = CheckHotSyncPath(condMgr); rc != 0)
        return rc;
    HotSyncControl hotSync;
    if (!hotSync.Load(suiteFolder))
        return kCradlekitHsApiMissing;

    hotSync.Close();
    const int removed = removeConduit(Text(creator).constData());
    if (unregisterNotifier)
        unregisterNotifier(Text(InFolder(suiteFolder, SuiteNames::kNotifierLibrary)).constData());
    hotSync.Start();
    return removed < 0 ? removed : 0;
}

int CloseManager(const QString& hsApiFolder) {
    HotSyncControl hotSync;
    if (!hotSync.Load(hsApiFolder))
        return kCradlekitHsApiMissing;
    hotSync.Close();
    return 0;
}

} // namespace ConduitSetup
