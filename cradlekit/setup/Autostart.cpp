/*
 * Writes and removes the user's autostart desktop entry for Korvel. Write turns the command into
 * an Exec value in two steps: QuotedArgument quotes each word holding a reserved character and
 * doubles percent signs, then EscapedValue escapes the joined line as any string value. EntryPath
 * picks the file under XDG_CONFIG_HOME, or under ~/.config when that is unset or relative.
 * QSaveFile replaces an older entry only when the whole text is committed.
 */
#include "Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// Characters that make the desktop entry format ask for a quoted argument.
const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// Example: the argument /opt/my app becomes "/opt/my app", and an empty argument becomes "" so it
// still counts as a word.
QString QuotedArgument(const QString& argument) {
    QString word = argument;
    const bool quote =
        word.isEmpty() || std::any_of(word.begin(), word.end(), [](QChar c) { return Reserved.contains(c); });
    if (quote) {
        QString escaped;
        for (const QChar c : word) {
            // Inside double quotes these four characters keep their special meaning, so each gets
            // a backslash.
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        word = '"' + escaped + '"';
    }
    // A lone % would be read as a field code.
    return word.replace('%', "%%");
}

// The escapes of every string value of a desktop entry; a value is one line.
QString EscapedValue(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

namespace Autostart {

QString EntryPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the base directory rules ask.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + "/.config";
    return QDir::cleanPath(base + "/autostart/org.korvel.Korvel.desktop");
}

QString ExecValue(const QStringList& command) {
    QStringList words;
    for (const QString& argument : command)
        words << QuotedArgument(argument);
    // Quoting comes first and escaping second, so backslashes double: a$b is quoted as "a\$b" and
    // written as "a\\$b".
    return EscapedValue(words.join(' '));
}

bool Write(const QString& korvel, const QString& home, QString* error) {
    const QString path = EntryPath();
    const QString entry = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Korvel\n"
                          "Comment=Starts Korvel hidden in the notification area, so that the meal reminders come\n"
                          "Exec=" +
                          ExecValue({korvel, "--home", home, "-ShellMin"}) +
                          "\n"
                          "Icon=org.korvel.Korvel\n"
                          "Terminal=false\n";
    QSaveFile file(path);
    // The folder is made first; if any step fails the save file is not committed and an older
    // entry stays as it was.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(entry.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QString("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool Remove(QString* error) {
    const QString path = EntryPath();
    // A missing entry counts as removed.
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    if (error)
        *error = QString("cannot remove %1").arg(path);
    return false;
}

} // namespace Autostart
