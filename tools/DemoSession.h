#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// "korvel --demo": a run of the program on a demo home in a new temporary folder, removed when the session
// ends. Everything a run writes outside its home goes into that folder too: the data source (ODBCINI), the
// settings file the registry lives in, and the desktop's configuration, data and cache folders. The
// user's own home, data-source file and settings are never opened, so they cannot change.
class DemoSession {
public:
    // Makes the folder, points those places into it, seeds a home there and fills it (DemoHome::Fill) at the
    // present time. False with a sentence for the user.
    bool Start(QString* error);
    // The demo home (empty before Start).
    QString Home() const { return m_home; }
    // The settings file the session's registry lives in.
    QString RegistryFile() const;

private:
    QTemporaryDir m_dir{QDir::tempPath() + "/korvel-demo-XXXXXX"};
    QString m_home;
};
