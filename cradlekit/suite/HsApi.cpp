// Stand-in synchronisation manager control: whether the manager runs and whether a synchronisation is in
// progress are files of the suite's state folder.

#include "SuiteApi.h"
#include "SuiteExport.h"
#include "SuiteState.h"

#include <string>

SUITE_EXPORT int HsCheckApiStatus(void) {
    // Not logged: callers poll it, and the log is for the calls that change something.
    if (auto error = SuiteState::InjectedError("HsCheckApiStatus"))
        return *error;
    return SuiteState::ManagerRunning() ? 0 : 1;
}

SUITE_EXPORT int HsGetSyncStatus(unsigned int* status) {
    SuiteState::Log("HsGetSyncStatus");
    if (auto error = SuiteState::InjectedError("HsGetSyncStatus"))
        return *error;
    if (!status)
        return -1;
    *status = SuiteState::Exists("syncing") ? 1 : 0;
    return 0;
}

SUITE_EXPORT int HsSetAppStatus(int state, int flags) {
    SuiteState::Log("HsSetAppStatus " + std::to_string(state) + " " + std::to_string(flags));
    if (auto error = SuiteState::InjectedError("HsSetAppStatus"))
        return *error;
    if (state != 0 && state != 1)
        return -1;
    SuiteState::RequestManager(state == 1);
    return 0;
}
