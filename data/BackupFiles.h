#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The names of the cycle backups New Cycle leaves in res/ ("LumxBK<user name>_<user id>_<day>_<month>_<year>.mdb"),
// in one place: New Cycle names and lists them, backup mode opens one, and the cross-cycle report reads them all.
namespace BackupFiles {

// "LumxBK<user name>_<user id>_<day>_<month>_<year>", the name of a backup file (without ".mdb") and of its
// photo folder. The user name is cut to 20 characters; characters a file name cannot hold become "_", so the
// name stays one file in res.
QString Name(const QString& userName, int user, const QDate& date);
// res/<name>.mdb under the home.
QString FileOf(const QString& name);

// A backup file as the pages list it, its name read from the right so that a user name may hold "_".
struct Listed {
    QString text;  // "For <user name> On <month>/<day>/<year>"
    QString value; // the backup name
    int user = 0;
    QDate date; // the day the cycle was closed; invalid for a name whose numbers make no date
};
// No value for a file name that is not a backup name.
std::optional<Listed> Parse(const QString& fileName);

// Every backup in res/, in file-name order (letter case ignored).
QList<Listed> List();

} // namespace BackupFiles
