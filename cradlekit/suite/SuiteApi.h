#pragma once

// The calls Cradlekit makes into the handheld vendor's synchronisation suite, as the suite's three
// libraries offer them on this platform: C linkage, looked up by name after dlopen. The loader uses the
// pointer types; the stand-in suite in this folder defines the functions with exactly these signatures.
// Creator ids are four-character texts ("Lumx"); every text is zero-terminated.

#ifdef __cplusplus
extern "C" {
#endif

// Conduit manager (libCondMgr.so). Results: 0 on success, else one of the codes -1000 ... -1017.
typedef int (*CmGetHotSyncExecPathFn)(char* buffer, int bufferSize);
typedef int (*CmInstallCreatorFn)(const char* creator, int conduitType);
typedef int (*CmSetCreatorNameFn)(const char* creator, const char* conduitPath);
typedef int (*CmSetCreatorDirectoryFn)(const char* creator, const char* directory);
typedef int (*CmSetCreatorPriorityFn)(const char* creator, int priority);
typedef int (*CmSetCreatorInfoFn)(const char* creator, const char* info);
typedef int (*CmSetCreatorIntegrateFn)(const char* creator, int integrate);
typedef int (*CmRemoveConduitByCreatorIDFn)(const char* creator);
typedef int (*NmRegisterFn)(const char* notifierPath);
typedef int (*NmUnregisterFn)(const char* notifierPath);

// Synchronisation manager control (libHsApi.so).
typedef int (*HsCheckApiStatusFn)(void);                // 0 while the manager runs
typedef int (*HsGetSyncStatusFn)(unsigned int* status); // status 0: no synchronisation running
typedef int (*HsSetAppStatusFn)(int state, int flags);  // state 0 closes the manager, 1 starts it

// Handheld users and file installation (libInstAide.so).
typedef int (*PltGetUserCountFn)(void);
typedef int (*PltGetUserFn)(int index, char* name, int* nameSize);
typedef int (*PltInstallFileFn)(const char* user, const char* filePath);

#ifdef __cplusplus
}
#endif
