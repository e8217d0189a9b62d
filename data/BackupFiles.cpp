/*
 * Builds, parses and lists the backup names in res/: prefix, user name, id, day, month and year,
 * joined by underscores. Parse reads the four numbers from the right, so a user name may hold
 * underscores. It accepts a file only when rebuilding the name from its parts gives back the
 * file's base exactly.
 */
#include "BackupFiles.h"

#include "DefaultUser.h"

#include <QDir>
#include <QStringList>

namespace {

const QString kPrefix = QStringLiteral("LumxBK");
const QString kSuffix = QStringLiteral(".mdb");

bool IsNumber(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

namespace BackupFiles {

QString Name(const QString& userName, int user, const QDate& date) {
    QString name = DefaultUser::StoredName(userName);
    // Path separators and control characters become '_', so the name can never point into another
    // folder.
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            c = '_';
    // One arg() call: a "%1" typed into a user name must stay text.
    return QString("%1%2_%3_%4_%5_%6")
        .arg(kPrefix, name, QString::number(user), QString::number(date.day()), QString::number(date.month()),
             QString::number(date.year()));
}

QString FileOf(const QString& name) {
    return "res/" + name + kSuffix;
}

std::optional<Listed> Parse(const QString& fileName) {
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kSuffix))
        return std::nullopt;
    const QString base = fileName.chopped(kSuffix.size());
    QStringList parts = base.mid(kPrefix.size()).split('_');
    // Four numbers and a user need at least five parts. For example, "Ann_7_3_12_2024" splits into
    // [Ann, 7, 3, 12, 2024]. Underscores in a user name only add parts on the left, which join
    // back together.
    if (parts.size() < 5)
        return std::nullopt;
    const QString year = parts.takeLast();
    const QString month = parts.takeLast();
    const QString day = parts.takeLast();
    const QString id = parts.takeLast();
    const QString user = parts.join('_');
    if (!IsNumber(year) || !IsNumber(month) || !IsNumber(day) || !IsNumber(id))
        return std::nullopt;
    // The id is rebuilt through toInt, so a padded id such as "07" comes back as "7", differs from
    // the base and is rejected below. Day, month and year go back as written, and QDate is invalid
    // for numbers like 31/2.
    Listed listed{QString("For %1 On %2/%3/%4").arg(user, month, day, year),
                  QString("%1%2_%3_%4_%5_%6").arg(kPrefix, user, QString::number(id.toInt()), day, month, year),
                  id.toInt(), QDate(year.toInt(), month.toInt(), day.toInt())};
    // Only a name that leads back to its own file: View opens the file the value names.
    if (listed.value != base)
        return std::nullopt;
    return listed;
}

QList<Listed> List() {
    QList<Listed> backups;
    // The wildcard is only a first filter; Parse still rejects names it lets through.
    const QStringList files = QDir("res").entryList({"LumxBK*.mdb"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        if (const std::optional<Listed> listed = Parse(file))
            backups << *listed;
    return backups;
}

} // namespace BackupFiles
