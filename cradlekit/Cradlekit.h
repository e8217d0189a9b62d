#pragma once

// Cradlekit: the installer helper library the Korvel setup calls. It registers the handheld conduit with
// the synchronisation suite's conduit manager, installs the handheld application for a handheld user,
// registers the database as the "LumoraDB" data source with its default user, and undoes the
// registration at uninstall. Every text argument is zero-terminated 8-bit text; a window argument is an
// opaque handle that is never dereferenced: non-null means an interactive setup (the Select User dialog
// is shown). The libraries of the suite are loaded at run time from the folders given.

#define CRADLEKIT_API extern "C" __attribute__((visibility("default")))

// Errors of the library itself; the conduit manager's own codes (-1000 ... -1017) are passed through.
enum CradlekitError {
    kCradlekitCondMgrMissing = -1201, // libCondMgr.so fails to load
    kCradlekitCondMgrInvalid = -1202, // a required conduit manager function is missing
    kCradlekitHsApiMissing = -1203,   // libHsApi.so or libInstAide.so fails to load
    kCradlekitConduitMissing = -1204, // the conduit library is not in the given folder
    kCradlekitSyncInProgress = -1205, // a synchronisation is running
};

// Registers the conduit and installs the handheld file; the result of the file installation (0 on
// success) or an error code.
CRADLEKIT_API int InstallConduit(const char* suiteFolder, const char* conduitFolder, const char* creator,
                                 const char* conduitFile, const char* handheldFile, const char* conduitDirectory,
                                 const char* displayName, int priority, const char* information);
// Removes the conduit of the creator; 0 or a negative code.
CRADLEKIT_API int UninstallConduit(const char* suiteFolder, const char* creator);
// The setup's entry point: everything lives in setupFolder (suite, conduit, handheld file, database).
// Always 1.
CRADLEKIT_API int InstallShieldInstallConduit(void* parentWindow, void* ignored, const char* setupFolder);
CRADLEKIT_API int InstallShieldUninstallConduit(void* ignored1, void* ignored2, void* ignored3, void* ignored4,
                                                void* ignored5);
// The uninstaller's entry point: ends a running Korvel, removes the data source and the conduit. Always 0.
CRADLEKIT_API int UninstInitialize(void* ignored1, void* ignored2, long ignored3);
CRADLEKIT_API int UninstUnInitialize(void* ignored1, void* ignored2, long ignored3);
// Closes the synchronisation manager; 0, or -1203 when libHsApi.so is not in the folder.
CRADLEKIT_API int CloseHotsync(void* ignored1, void* ignored2, const char* hsApiFolder);
// Shows the message of a code of this library or of the conduit manager; the box's result (1 for OK), or
// 0 with nothing shown for any other code.
CRADLEKIT_API int DecodePCIErrorCode(int code);
// Registers the data source for databaseFolder and adds the default user named by the registry value
// "UserName"; keeps the window for the Select User dialog. Returns 1.
CRADLEKIT_API int Test1(void* parentWindow, void* ignored, const char* databaseFolder);
