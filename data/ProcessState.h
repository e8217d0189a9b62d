#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The values every cursor of the process shares. All of them live on the user-interface thread.
namespace ProcessState {

// The database file every new connection opens: the home's, or while a backup is shown, that backup's.
// Connections go to the file by its path, so what this process writes to is kept here and never read back
// from the data source, which is the user's and which another home's Korvel may register anew meanwhile.
// Empty until the first cursor's set-up.
QString DatabaseFile();
// The home's database file (the first cursor's set-up).
void SetDatabaseFile(const QString& file);

// Backup mode: every new connection opens `file` instead of the home's; an empty name goes back to the home's.
void SetBackupFile(const QString& file);
bool InBackupMode();

// Set by the first cursor once the one-time set-up has run.
bool SetupDone();
void SetSetupDone(bool done);

// The user every page shows; 0 while the database has no user.
quint8 CurrentUserId();
void SetCurrentUserId(quint8 id);

// A workout sheet sends the user to another sheet to perform an earlier day: the next sheet opens
// that day in actual mode.
struct PendingActual {
    int flag = 0;
    quint8 category = 0;
    quint8 day = 1;
};
PendingActual& PendingActualNavigation();
void ClearPendingActual();

// Runs once, inside the first cursor's construction, after the data source is registered and before
// it connects: backup mode installs its start-up recovery here.
void SetStartupRecovery(std::function<void()> recovery);
void RunStartupRecovery();

// Back to the state of a fresh process (tests start every case from here).
void Reset();

} // namespace ProcessState
