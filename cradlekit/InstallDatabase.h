#pragma once

#include <QString>

// The data source and the default user the installation leaves behind. No step reports a failure to the
// setup: Korvel registers the same data source again at every start, and a database that is missing its
// default user gets one on the start page.
namespace InstallDatabase {

// Registers "LumoraDB" for folder + "/LumoraDB.mdb" exactly as Korvel does, and adds the default user
// (ID 1) named userName.
void SetUp(const QString& folder, const QString& userName);

// Registers the SQLite driver with the driver manager (inquiry, then complete) where the process may
// write the driver manager's configuration, as root may; elsewhere the packaged entry stays as it is.
// The driver comes without a translator.
void InstallDriver();

// Removes the "LumoraDB" data source.
void RemoveDataSource();

} // namespace InstallDatabase
