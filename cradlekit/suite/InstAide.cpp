// Stand-in install aide: the handheld users are the lines of "users", and a file "installed" for a user
// is a line of "installed" (the next synchronisation would carry it to that handheld).

#include "SuiteApi.h"
#include "SuiteExport.h"
#include "SuiteState.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Install aide failure codes; success is 0.
constexpr int kNoSuchUser = -2;
constexpr int kNoSuchFile = -3;
constexpr int kBadArgument = -4;

} // namespace

// Counts only non-empty lines of users; a missing file gives 0. Unlike the other calls, this one
// takes no injected error.
SUITE_EXPORT int PltGetUserCount(void) {
    SuiteState::Log("PltGetUserCount");
    return static_cast<int>(SuiteState::ReadLines("users").size());
}

SUITE_EXPORT int PltGetUser(int index, char* name, int* nameSize) {
    SuiteState::Log("PltGetUser " + std::to_string(index));
    const auto users = SuiteState::ReadLines("users");
    // Arguments are checked before the index, so a bad buffer wins over a bad index.
    if (!name || !nameSize || *nameSize <= 0)
        return kBadArgument;
    if (index < 0 || index >= static_cast<int>(users.size()))
        return kNoSuchUser;
    const std::string& user = users[index];
    // Longer names are cut to fit: with *nameSize 5 and the user handheld1, "hand" and a zero are
    // written and *nameSize becomes 4.
    const size_t copied = std::min(user.size(), static_cast<size_t>(*nameSize - 1));
    std::memcpy(name, user.data(), copied);
    name[copied] = '\0';
    *nameSize = static_cast<int>(copied);
    return 0;
}

SUITE_EXPORT int PltInstallFile(const char* user, const char* filePath) {
    const std::string who = user ? user : "";
    const std::string path = filePath ? filePath : "";
    SuiteState::Log("PltInstallFile " + who + "\t" + path);
    if (auto error = SuiteState::InjectedError("PltInstallFile"))
        return *error;
    const auto users = SuiteState::ReadLines("users");
    // The user must match a line of users exactly, case included.
    if (std::find(users.begin(), users.end(), who) == users.end())
        return kNoSuchUser;
    // Only an existing regular file can be queued; a folder or a missing path fails.
    if (!std::filesystem::is_regular_file(path))
        return kNoSuchFile;
    auto installed = SuiteState::ReadLines("installed");
    const std::string line = who + "\t" + path;
    // Queuing the same user and file twice keeps a single line.
    if (std::find(installed.begin(), installed.end(), line) == installed.end())
        installed.push_back(line);
    SuiteState::WriteLines("installed", installed);
    return 0;
}
