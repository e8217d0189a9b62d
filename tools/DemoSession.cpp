/*
 * Sets up a demo run inside the session's temporary folder. It makes the subfolders and an empty
 * data-source file, points ODBCINI, the XDG folders and the registry into that folder, and then
 * seeds and fills the home at Clock::Now(). The variables are set before Seed and Fill, so
 * anything those write outside the home lands in the temporary folder.
 */
#include "DemoSession.h"

#include "Clock.h"
#include "DemoHome.h"
#include "HomeFolder.h"
#include "Registry.h"

#include <QDir>
#include <QFile>

bool DemoSession::Start(QString* error) {
    if (!m_dir.isValid()) {
        *error = "The demo could not make its temporary folder: " + m_dir.errorString();
        return false;
    }
    const QString root = m_dir.path();
    for (const char* folder : {"home", "config", "data", "cache"})
        QDir(root).mkpath(folder);
    // Opening the file for writing and closing it at once leaves an empty data-source file for
    // ODBCINI to name.
    QFile ini(root + "/odbc.ini");
    if (!ini.open(QIODevice::WriteOnly)) {
        *error = "The demo could not write " + ini.fileName();
        return false;
    }
    ini.close();
    qputenv("ODBCINI", QFile::encodeName(ini.fileName()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
    // Beside a Korvel of the user's that is running: a second demo is brought to the front instead.
    if (qEnvironmentVariableIsEmpty("KORVEL_IPC_NAME"))
        qputenv("KORVEL_IPC_NAME", "ClsLumoraDemo");
    Registry::UseFile(RegistryFile());

    const QString home = root + "/home";
    const QString pictures = DemoHome::PictureFolder();
    // The second user's first picture is taken as the sign that the whole set DrawPictures makes
    // is there.
    if (pictures.isEmpty() || !QFile::exists(pictures + "/2-1.jpg")) {
        *error = "The demo needs the pictures the build makes beside the template of a new home (" +
                 HomeFolder::TemplateDir() + "/demo); build the korvel target again.";
        return false;
    }
    QString why;
    if (!HomeFolder::Seed(home, &why) || !DemoHome::Fill(home, Clock::Now(), pictures, &why)) {
        *error = "The demo home could not be made: " + why;
        return false;
    }
    // Set only on success, so Home() stays empty after any failure.
    m_home = home;
    return true;
}

QString DemoSession::RegistryFile() const {
    return m_dir.path() + "/registry.ini";
}
