#include "SuiteState.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string FirstLine(const std::string& name) {
    const auto lines = SuiteState::ReadLines(name);
    return lines.empty() ? std::string() : lines.front();
}

} // namespace

namespace SuiteState {

std::string Folder() {
    if (const char* folder = std::getenv("CRADLEKIT_SUITE_STATE"); folder && *folder)
        return folder;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/state/cradlekit-suite";
}

std::string PathOf(const std::string& name) {
    return Folder() + "/" + name;
}

bool Exists(const std::string& name) {
    return fs::exists(PathOf(name));
}

std::vector<std::string> ReadLines(const std::string& name) {
    std::vector<std::string> lines;
    std::ifstream in(PathOf(name));
    for (std::string line; std::getline(in, line);) {
        // A trailing carriage return is dropped and blank lines are skipped, so callers never see
        // an empty entry.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
    const fs::path path = PathOf(name);
    std::error_code ignored;
    // Failures to create the folder or write the file are not reported to the caller.
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::trunc);
    for (const auto& line : lines)
        out << line << '\n';
}

void Remove(const std::string& name) {
    std::error_code ignored;
    fs::remove(PathOf(name), ignored);
}

std::optional<int> InjectedError(const std::string& function) {
    for (const auto& line : ReadLines("errors")) {
        std::istringstream words(line);
        std::string name;
        int code = 0;
        // The first matching line wins; a line without a readable code is skipped.
        if (words >> name >> code && name == function)
            return code;
    }
    return std::nullopt;
}

bool ManagerRunning() {
    std::istringstream words(FirstLine("manager"));
    std::string state;
    long long effectiveAt = 0;
    // A plain state leaves effectiveAt at 0, which is always in the past, so it holds at once; a
    // missing file reads as stopped.
    words >> state >> effectiveAt;
    const bool target = state == "running";
    // Until a requested change takes effect the manager is still in the other state.
    return NowMs() >= effectiveAt ? target : !target;
}

void RequestManager(bool running) {
    const std::string state = running ? "running" : "stopped";
    const std::string delay = FirstLine("transition-ms");
    // Example: with transition-ms 500, a start request at time T writes "running T+500", and
    // ManagerRunning reports stopped until then.
    if (delay.empty())
        WriteLines("manager", {state});
    else
        WriteLines("manager", {state + " " + std::to_string(NowMs() + std::atoll(delay.c_str()))});
}

void Log(const std::string& call) {
    const fs::path path = PathOf("calls.log");
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::app);
    // The manager file is read again for every logged call.
    out << call << (ManagerRunning() ? " [running]" : " [stopped]") << '\n';
}

} // namespace SuiteState
