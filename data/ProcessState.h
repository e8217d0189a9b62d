#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The values every cursor of the process shares. All of them live on the user-interface thread.
namespace ProcessState {

// The data source every new connection uses: "LumoraDB", or "LumoraDB_temp" while a backup is shown.
QString CurrentDataSource();
// Names longer than 23 characters are cut, as the rest of the program never expects more.
void SetCurrentDataSource(const QString& name);
// Backup mode: every cursor works on a backup file, through "LumoraDB_temp".
bool InBackupMode();

// The database file this process registered its data source for and connected to. The data source is
// the user's and another program (another home's Korvel, a test) may register it anew meanwhile, so what
// this process writes to is remembered here rather than read back from the registration. Empty until the
// first cursor's set-up.
QString DatabaseFile();
void SetDatabaseFile(const QString& file);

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
