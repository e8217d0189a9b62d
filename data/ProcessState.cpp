#include "ProcessState.h"

#include "DataSource.h"

namespace ProcessState {

namespace {
constexpr int MaxDataSourceLength = 23;

QString g_dataSource = DataSource::MainName;
bool g_setupDone = false;
quint8 g_currentUserId = 0;
PendingActual g_pending;
std::function<void()> g_recovery;
QString g_databaseFile;
} // namespace

QString CurrentDataSource() {
    return g_dataSource;
}
void SetCurrentDataSource(const QString& name) {
    g_dataSource = name.left(MaxDataSourceLength);
}
bool InBackupMode() {
    return g_dataSource == QLatin1String(DataSource::TempName);
}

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
    g_pending = PendingActual{};
}

void SetStartupRecovery(std::function<void()> recovery) {
    g_recovery = std::move(recovery);
}
void RunStartupRecovery() {
    if (g_recovery)
        g_recovery();
}

QString DatabaseFile() {
    return g_databaseFile;
}

void SetDatabaseFile(const QString& file) {
    g_databaseFile = file;
}

void Reset() {
    g_databaseFile.clear();
    g_dataSource = DataSource::MainName;
    g_setupDone = false;
    g_currentUserId = 0;
    g_pending = PendingActual{};
}

} // namespace ProcessState
