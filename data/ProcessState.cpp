/*
 * Keeps the shared values in file-local variables behind plain getters and setters. DatabaseFile
 * prefers the backup name whenever one is set, so SetBackupFile with an empty name sends new
 * connections back to the home's file. Reset clears every value except the installed start-up
 * recovery, which stays until replaced.
 */
#include "ProcessState.h"

namespace ProcessState {

namespace {
bool g_setupDone = false;
quint8 g_currentUserId = 0;
PendingActual g_pending;
std::function<void()> g_recovery;
QString g_databaseFile;
QString g_backupFile;
} // namespace

bool SetupDone() {
    return g_setupDone;
}
void SetSetupDone(bool done) {
    g_setupDone = done;
}

quint8 CurrentUserId() {
    return g_currentUserId;
}
void SetCurrentUserId(quint8 id) {
    g_currentUserId = id;
}

PendingActual& PendingActualNavigation() {
    return g_pending;
}
void ClearPendingActual() {
    // Assigning a default-built value restores flag 0, category 0 and day 1.
    g_pending = PendingActual{};
}

void SetStartupRecovery(std::function<void()> recovery) {
    g_recovery = std::move(recovery);
}
// Does nothing when no recovery was installed.
void RunStartupRecovery() {
    if (g_recovery)
        g_recovery();
}

QString DatabaseFile() {
    return g_backupFile.isEmpty() ? g_databaseFile : g_backupFile;
}

void SetDatabaseFile(const QString& file) {
    g_databaseFile = file;
}

void SetBackupFile(const QString& file) {
    g_backupFile = file;
}

bool InBackupMode() {
    return !g_backupFile.isEmpty();
}

void Reset() {
    g_databaseFile.clear();
    g_backupFile.clear();
    g_setupDone = false;
    g_currentUserId = 0;
    g_pending = PendingActual{};
}

} // namespace ProcessState
