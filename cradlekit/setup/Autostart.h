#pragma once

#include <QString>
#include <QStringList>

// The user's autostart entry that starts Korvel hidden at login, so that the meal reminders come without
// anyone opening the program: $XDG_CONFIG_HOME/autostart/org.korvel.Korvel.desktop (default ~/.config).
namespace Autostart {

QString EntryPath();

// The Exec value that runs the program with these arguments: each argument quoted where the desktop entry
// format asks for it, then the value escaped as every desktop entry string is.
QString ExecValue(const QStringList& command);

// Writes the entry (replacing an older one as a whole) for "<korvel> --home <home> -ShellMin". False with a
// sentence in *error when it cannot be written; an older entry is then left as it was.
bool Write(const QString& korvel, const QString& home, QString* error);

// Removes the entry; no entry is not a failure.
bool Remove(QString* error);

} // namespace Autostart
