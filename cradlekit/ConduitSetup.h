#pragma once

#include <QString>

// Registering and removing the handheld conduit through the suite's libraries.
namespace ConduitSetup {

struct Conduit {
    QString suiteFolder;   // holds the suite's libraries
    QString conduitFolder; // holds the conduit library, the notifier, the handheld file and the database
    QString creator;
    QString conduitFile;
    QString handheldFile;
    QString directory;
    QString displayName; // passed along by the setup; the suite is not told it
    int priority = 0;
    QString information;
};

// The result of installing the handheld file (0 on success) or an error code; registers the data source
// and the default user for the handheld user chosen.
int Install(const Conduit& conduit);
// 0, or the negative result of a step.
int Uninstall(const QString& suiteFolder, const QString& creator);
// Closes the synchronisation manager; 0, or -1203 when its control library is not in the folder.
int CloseManager(const QString& hsApiFolder);

} // namespace ConduitSetup
