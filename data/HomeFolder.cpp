/*
 * Decides which folder becomes the process's working directory and fills a new one from a
 * template. EnterHome picks the folder, creates it, has Seed copy whatever template files it
 * lacks, and only then changes into it. A failure at any step therefore leaves the working
 * directory as it was. Seed first refuses a home that DatabaseFile reports as used but without its
 * database. TemplateDir and HoldsDatabase both test a folder by whether the database file exists
 * under it.
 */
#include "HomeFolder.h"

#include "DataSource.h"
#include "DatabaseFile.h"
#include "PhotoFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const char* const SeededFiles[] = {"res/LumoraDB.mdb", PhotoFiles::Placeholder};

QString ExecutableDir() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // EnterHome may run before the application object exists.
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
}

bool HoldsDatabase(const QString& folder) {
    return QFileInfo::exists(DataSource::DatabaseFileUnder(folder));
}

} // namespace

namespace HomeFolder {

QString TemplateDir() {
    // When the variable is set but its folder holds no database, the result is no template at all,
    // and the other places are not searched.
    const QString fromEnvironment = qEnvironmentVariable("KORVEL_TEMPLATE_DIR");
    if (!fromEnvironment.isEmpty())
        return HoldsDatabase(fromEnvironment) ? QDir(fromEnvironment).absolutePath() : QString();
    const QString exe = ExecutableDir();
    // Beside the program and one level up in the build tree; where the installation put it otherwise.
    for (const QString& candidate : {exe + "/template", exe + "/../template", exe + "/" KORVEL_TEMPLATE_FROM_BINDIR})
        if (HoldsDatabase(candidate))
            return QDir(candidate).absolutePath();
    return {};
}

QString UserDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + "/.local/share";
    return QDir::cleanPath(base + "/Korvel");
}

bool Seed(const QString& home, QString* error) {
    if (const std::optional<QString> missing = DatabaseFile::MissingFromUsedHome(home)) {
        if (error)
            *error = *missing;
        return false;
    }
    const QString templateDir = TemplateDir();
    // A file is copied only when the home lacks it. With no template every file is skipped, and
    // the final check reports the missing database.
    for (const char* relative : SeededFiles) {
        const QString target = home + "/" + relative;
        if (QFileInfo::exists(target))
            continue;
        const QString source = templateDir.isEmpty() ? QString() : templateDir + "/" + relative;
        if (source.isEmpty() || !QFileInfo::exists(source))
            continue; // reported below if it is the database
        // QFile::copy fails when the target's folder does not exist yet, so the folder is made
        // first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target)) {
            if (error)
                *error = QString("Could not copy %1 to %2.").arg(source, target);
            return false;
        }
        // An installed template is read-only; the user's copy must not be.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    }
    // The photo folder is made even when nothing was copied, so an existing home that lacks it
    // gets it too.
    QDir().mkpath(home + "/" + PhotoFiles::Folder);
    // Whether the database exists after seeding decides the result. The message says whether a
    // template was found at all.
    if (!HoldsDatabase(home)) {
        if (error)
            *error = templateDir.isEmpty() ? QString("No database in %1, and no template to create one from.").arg(home)
                                           : QString("Could not create the database in %1.").arg(home);
        return false;
    }
    return true;
}

} // namespace HomeFolder

bool EnterHome(const QString& homeArg, QString* error) {
    QString home;
    // A relative argument is resolved against the current directory, for example "data" given from
    // /tmp becomes /tmp/data.
    if (!homeArg.isEmpty())
        home = QDir(homeArg).absolutePath();
    else if (HoldsDatabase(QDir::currentPath()))
        home = QDir::currentPath();
    else
        home = HomeFolder::UserDataFolder();
    // Removes "." and ".." parts and doubled or trailing slashes, so /tmp/a/../b/ becomes /tmp/b.
    home = QDir::cleanPath(home);

    if (!QDir().mkpath(home)) {
        if (error)
            *error = QString("Could not create the folder %1.").arg(home);
        return false;
    }
    if (!HomeFolder::Seed(home, error))
        return false;
    // The directory is changed only after a successful seed, so on any earlier failure the process
    // stays where it was.
    if (!QDir::setCurrent(home)) {
        if (error)
            *error = QString("Could not change into the folder %1.").arg(home);
        return false;
    }
    return true;
}
