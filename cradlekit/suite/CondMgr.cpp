// Stand-in conduit manager: the registered creators and notifiers live in the suite's state folder.
// Built three times: complete, without the notifier functions (CRADLEKIT_SUITE_NO_NOTIFIER) and without
// CmSetCreatorInfo (CRADLEKIT_SUITE_NO_CREATOR_INFO), so that callers can be tried against an older or
// damaged conduit manager.

#include "SuiteApi.h"
#include "SuiteExport.h"
#include "SuiteState.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Codes from the conduit manager's range -1000 ... -1017; only these five are produced here.
constexpr int kNotInstalled = -1003;
constexpr int kCreatorInUse = -1005;
constexpr int kBufferTooSmall = -1010;
constexpr int kInvalidCreator = -1012;
constexpr int kInvalidPointer = -1013;

// Exactly four characters and no slash, so the id is always one file name inside creators/.
bool ValidCreator(const char* creator) {
    return creator && std::strlen(creator) == 4 && !std::strchr(creator, '/');
}

std::string CreatorFile(const char* creator) {
    return std::string("creators/") + creator;
}

// Replaces or adds one "key=value" line of a registered creator; the creator must exist.
int SetCreatorValue(const char* function, const char* creator, const std::string& key, const std::string& value) {
    // Logged before any check, so even rejected calls appear in calls.log.
    SuiteState::Log(std::string(function) + " " + (creator ? creator : "") + " " + value);
    // An injected error wins over every other check, bad arguments included.
    if (auto error = SuiteState::InjectedError(function))
        return *error;
    if (!ValidCreator(creator))
        return kInvalidCreator;
    if (!SuiteState::Exists(CreatorFile(creator)))
        return kNotInstalled;
    // Every older line for the key is dropped first, so setting priority 2 and then 3 leaves only
    // priority=3.
    auto lines = SuiteState::ReadLines(CreatorFile(creator));
    std::erase_if(lines, [&](const std::string& line) { return line.starts_with(key + "="); });
    lines.push_back(key + "=" + value);
    SuiteState::WriteLines(CreatorFile(creator), lines);
    return 0;
}

} // namespace

SUITE_EXPORT int CmGetHotSyncExecPath(char* buffer, int bufferSize) {
    SuiteState::Log("CmGetHotSyncExecPath");
    if (auto error = SuiteState::InjectedError("CmGetHotSyncExecPath"))
        return *error;
    if (!buffer)
        return kInvalidPointer;
    // The first line of hotsync-path, else a HotSync.exe path inside the state folder.
    const auto lines = SuiteState::ReadLines("hotsync-path");
    const std::string path = lines.empty() ? SuiteState::PathOf("HotSync.exe") : lines.front();
    // The buffer needs room for the terminating zero: a 10-character path needs a bufferSize of at
    // least 11.
    if (bufferSize <= 0 || path.size() >= static_cast<size_t>(bufferSize))
        return kBufferTooSmall;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 0;
}

SUITE_EXPORT int CmInstallCreator(const char* creator, int conduitType) {
    SuiteState::Log(std::string("CmInstallCreator ") + (creator ? creator : "") + " " + std::to_string(conduitType));
    if (auto error = SuiteState::InjectedError("CmInstallCreator"))
        return *error;
    if (!ValidCreator(creator))
        return kInvalidCreator;
    // Installing a registered creator again fails and leaves the existing registration untouched.
    if (SuiteState::Exists(CreatorFile(creator)))
        return kCreatorInUse;
    // A new registration holds only its type; the CmSetCreator calls add the other keys
    // afterwards.
    SuiteState::WriteLines(CreatorFile(creator), {"type=" + std::to_string(conduitType)});
    return 0;
}

SUITE_EXPORT int CmSetCreatorName(const char* creator, const char* conduitPath) {
    // A null path is stored as an empty value rather than rejected.
    return SetCreatorValue("CmSetCreatorName", creator, "name", conduitPath ? conduitPath : "");
}

SUITE_EXPORT int CmSetCreatorDirectory(const char* creator, const char* directory) {
    return SetCreatorValue("CmSetCreatorDirectory", creator, "directory", directory ? directory : "");
}

SUITE_EXPORT int CmSetCreatorPriority(const char* creator, int priority) {
    return SetCreatorValue("CmSetCreatorPriority", creator, "priority", std::to_string(priority));
}

#ifndef CRADLEKIT_SUITE_NO_CREATOR_INFO
// Left out of the build without creator info, so looking the name up in that library finds
// nothing.
SUITE_EXPORT int CmSetCreatorInfo(const char* creator, const char* info) {
    return SetCreatorValue("CmSetCreatorInfo", creator, "info", info ? info : "");
}
#endif

SUITE_EXPORT int CmSetCreatorIntegrate(const char* creator, int integrate) {
    return SetCreatorValue("CmSetCreatorIntegrate", creator, "integrate", std::to_string(integrate));
}

SUITE_EXPORT int CmRemoveConduitByCreatorID(const char* creator) {
    SuiteState::Log(std::string("CmRemoveConduitByCreatorID ") + (creator ? creator : ""));
    if (auto error = SuiteState::InjectedError("CmRemoveConduitByCreatorID"))
        return *error;
    if (!ValidCreator(creator))
        return kInvalidCreator;
    if (!SuiteState::Exists(CreatorFile(creator)))
        return kNotInstalled;
    // Drops the whole registration file with all its keys.
    SuiteState::Remove(CreatorFile(creator));
    return 0;
}

#ifndef CRADLEKIT_SUITE_NO_NOTIFIER
// Never fails and takes no injected error; a path already registered is not added a second time.
SUITE_EXPORT int NmRegister(const char* notifierPath) {
    const std::string path = notifierPath ? notifierPath : "";
    SuiteState::Log("NmRegister " + path);
    auto lines = SuiteState::ReadLines("notifiers");
    if (std::find(lines.begin(), lines.end(), path) == lines.end())
        lines.push_back(path);
    SuiteState::WriteLines("notifiers", lines);
    return 0;
}

SUITE_EXPORT int NmUnregister(const char* notifierPath) {
    const std::string path = notifierPath ? notifierPath : "";
    SuiteState::Log("NmUnregister " + path);
    auto lines = SuiteState::ReadLines("notifiers");
    // Removes every line equal to the path; unregistering an unknown path still returns 0.
    std::erase(lines, path);
    SuiteState::WriteLines("notifiers", lines);
    return 0;
}
#endif
