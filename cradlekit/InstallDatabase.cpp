#include "InstallDatabase.h"

#include "Connection.h"
#include "DataSource.h"
#include "DefaultUser.h"

#include <QByteArray>

#include <odbcinst.h>

namespace {

// The driver library as the driver manager knows it already (a distribution may name it by its full
// path), else the name the SQLite ODBC package gives it.
QByteArray DriverLibrary() {
    char value[1024] = {};
    SQLGetPrivateProfileString(DataSource::DriverName, "Driver", "", value, sizeof value, "odbcinst.ini");
    return value[0] ? QByteArray(value) : QByteArray("libsqlite3odbc.so");
}

// The driver's entry with the keys the distribution's package writes; items separated by zero
// characters, the list ended by two.
QByteArray DriverList() {
    const QByteArray library = DriverLibrary();
    QByteArray list;
    for (const QByteArray& item : {QByteArray(DataSource::DriverName), QByteArray("Description=SQLite3 ODBC Driver"),
                                   "Driver=" + library, "Setup=" + library, QByteArray("FileUsage=1")}) {
        list += item;
        list += '\0';
    }
    list += '\0';
    return list;
}

} // namespace

namespace InstallDatabase {

void SetUp(const QString& folder, const QString& userName) {
    const QString file = folder + '/' + DataSource::DatabaseFileName;
    DataSource::Register(DataSource::MainName, file);
    EnvHandle environment;
    ConnectionHandle connection;
    StatementHandle statement;
    if (Connect(environment, connection, statement, file))
        DefaultUser::Insert(connection.Get(), userName, nullptr, DefaultUser::MottoOf::Installer);
}

void InstallDriver() {
    char folder[260] = {};
    WORD length = 0;
    if (!SQLInstallDriverManager(folder, sizeof folder, &length))
        return;
    const QByteArray drivers = DriverList();
    char installedTo[260] = {};
    DWORD usageCount = 0;
    if (!SQLInstallDriverEx(drivers.constData(), folder, installedTo, sizeof installedTo, &length, ODBC_INSTALL_INQUIRY,
                            &usageCount))
        return;
    SQLInstallDriverEx(drivers.constData(), folder, installedTo, sizeof installedTo, &length, ODBC_INSTALL_COMPLETE,
                       &usageCount);
}

void RemoveDataSource() {
    DataSource::Remove(DataSource::MainName);
}

} // namespace InstallDatabase
