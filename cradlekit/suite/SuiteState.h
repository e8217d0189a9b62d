#pragma once

#include <optional>
#include <string>
#include <vector>

// The stand-in suite keeps everything a real suite would keep in its own registry and files in one
// folder, named by CRADLEKIT_SUITE_STATE (default ~/.local/state/cradlekit-suite), so that a test or a
// demo can set up any machine by writing a few text files and read back what Cradlekit did:
//   users          one handheld user name a line
//   manager        "running" or "stopped" (missing: stopped); a pending change is "<state> <epoch-ms>"
//   transition-ms  how long the manager takes to start or stop (missing: at once)
//   syncing        present while a synchronisation is in progress
//   hotsync-path   the path the conduit manager reports for the synchronisation program
//   creators/<id>  one registered conduit: "key=value" lines (type, name, directory, priority, ...)
//   notifiers      one registered notifier library path a line
//   installed      one "<user>\t<file path>" a line, the files queued for a handheld
//   errors         "<function> <code>" lines: that function fails with that code
//   calls.log      every call made into the suite, one a line, with the manager's state at the time
namespace SuiteState {

std::string Folder();
std::string PathOf(const std::string& name);

bool Exists(const std::string& name);
std::vector<std::string> ReadLines(const std::string& name);
void WriteLines(const std::string& name, const std::vector<std::string>& lines);
void Remove(const std::string& name);

// The code an "errors" line sets for this function, if any.
std::optional<int> InjectedError(const std::string& function);

bool ManagerRunning();
void RequestManager(bool running);

// Appends "<call> [running|stopped]" to calls.log.
void Log(const std::string& call);

} // namespace SuiteState
