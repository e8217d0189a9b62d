// The C entry points of the library. Each one turns its texts into QStrings and hands over to the part
// that does the work; no exception may cross into a setup program written in another language.

#include "ConduitSetup.h"
#include "Cradlekit.h"
#include "ErrorCodes.h"
#include "GuiHost.h"
#include "InstallDatabase.h"
#include "InstallState.h"
#include "RegistryKeys.h"
#include "SuiteNames.h"

#include "Ipc.h"
#include "Registry.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <thread>

namespace {

// How long the uninstaller waits for a running Korvel to go after asking it to exit.
constexpr auto kExitWait = std::chrono::seconds(10);
constexpr auto kExitPoll = std::chrono::milliseconds(100);

// A null pointer becomes an empty QString instead of being read; the bytes are decoded with the
// local 8-bit codec.
QString Text(const char* text) {
    return QString::fromLocal8Bit(text ? text : "");
}

// Returns body's result, or onFailure for any exception; each entry point picks its own fallback.
template <typename Body> int Guarded(int onFailure, Body body) {
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

bool KorvelRunning() {
    // Korvel counts as running when Send returns a value for a refresh message; no value means no
    // answer.
    return Ipc::Send(QString("message %1 0").arg(Ipc::kRefreshMessage), 500).has_value();
}

// Korvel closes its pages and data source before it goes; the data source is only removed after that.
void EndRunningKorvel() {
    if (!KorvelRunning())
        return;
    // The exit command is sent only to a Korvel that answered. The loop then probes until Korvel
    // stops answering or the deadline passes, and returns either way.
    Ipc::Send(QString("command %1").arg(Ipc::kExitCommand));
    const auto deadline = std::chrono::steady_clock::now() + kExitWait;
    while (KorvelRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kExitPoll);
}

} // namespace

CRADLEKIT_API int InstallConduit(const char* suiteFolder, const char* conduitFolder, const char* creator,
                                 const char* conduitFile, const char* handheldFile, const char* conduitDirectory,
                                 const char* displayName, int priority, const char* information) {
    // The braces fill Conduit in member order, so displayName comes before priority and
    // information comes last.
    return Guarded(kCradlekitCondMgrMissing, [&] {
        return ConduitSetup::Install({Text(suiteFolder), Text(conduitFolder), Text(creator), Text(conduitFile),
                                      Text(handheldFile), Text(conduitDirectory), Text(displayName), priority,
                                      Text(information)});
    });
}

CRADLEKIT_API int UninstallConduit(const char* suiteFolder, const char* creator) {
    return Guarded(kCradlekitCondMgrMissing, [&] { return ConduitSetup::Uninstall(Text(suiteFolder), Text(creator)); });
}

CRADLEKIT_API int InstallShieldInstallConduit(void* parentWindow, void*, const char* setupFolder) {
    Guarded(0, [&] {
        // Made absolute first: the current directory changes below and the folder is used after that.
        const QString folder = QDir::cleanPath(QFileInfo(Text(setupFolder)).absoluteFilePath());
        InstallState::SetSetupFolder(folder);
        InstallState::SetParentWindow(parentWindow);
        // Leaves the process in the setup folder's parent; the state set above already holds the
        // absolute folder.
        QDir::setCurrent(folder);
        QDir::setCurrent(QStringLiteral(".."));

        // Any earlier registration is removed first. Install runs only on 0 or -1003 (nothing was
        // installed), so another code, such as -1203 for a missing control library, skips it
        // silently.
        const int removed = ConduitSetup::Uninstall(folder, SuiteNames::kCreator);
        if (removed == 0 || removed == ErrorCodes::kCmNotInstalled) {
            // The setup folder serves as both suite folder and conduit folder; every other field
            // is a SuiteNames constant.
            ConduitSetup::Install({folder, folder, SuiteNames::kCreator, SuiteNames::kConduitLibrary,
                                   SuiteNames::kHandheldFile, SuiteNames::kConduitDirectory, SuiteNames::kDisplayName,
                                   SuiteNames::kConduitPriority, SuiteNames::kConduitInformation});
        }
        return 0;
    });
    // The result of the work is dropped, and the setup always gets 1.
    return 1;
}

CRADLEKIT_API int InstallShieldUninstallConduit(void*, void*, void*, void*, void*) {
    return 1;
}

CRADLEKIT_API int UninstInitialize(void*, void*, long) {
    Guarded(0, [] {
        const auto installFolder = Registry::GetString(RegistryKeys::kAppPaths, RegistryKeys::kAppPathsFolder);
        // With no install folder recorded, or an empty one, nothing is ended or removed.
        if (!installFolder || installFolder->isEmpty())
            return 0;
        // Order matters here: Korvel is ended before its data source is removed, and the conduit
        // goes last, from res under the install folder.
        EndRunningKorvel();
        InstallDatabase::RemoveDataSource();
        ConduitSetup::Uninstall(*installFolder + "/res", SuiteNames::kCreator);
        return 0;
    });
    return 0;
}

CRADLEKIT_API int UninstUnInitialize(void*, void*, long) {
    return 0;
}

CRADLEKIT_API int CloseHotsync(void*, void*, const char* hsApiFolder) {
    // An exception gives -1203, the same code as a missing control library.
    return Guarded(kCradlekitHsApiMissing, [&] { return ConduitSetup::CloseManager(Text(hsApiFolder)); });
}

CRADLEKIT_API int DecodePCIErrorCode(int code) {
    return Guarded(0, [&] {
        const auto message = ErrorCodes::Message(code);
        if (!message)
            return 0;
        return GuiHost::ShowMessage(*message, QStringLiteral("Cradlekit.dll"), QMessageBox::Warning);
    });
}

CRADLEKIT_API int Test1(void* parentWindow, void*, const char* databaseFolder) {
    Guarded(0, [&] {
        InstallState::SetParentWindow(parentWindow);
        // A missing UserName value becomes an empty name for the default user.
        const QString name = Registry::GetString(RegistryKeys::kUserInfo, RegistryKeys::kUserName).value_or(QString());
        InstallDatabase::SetUp(Text(databaseFolder), name);
        return 0;
    });
    return 1;
}
