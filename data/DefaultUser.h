#pragma once

#include <sql.h>

#include <QString>

// The first user of a new database: ID 1, handheld record id 0 and attribute 32, so it counts as a row
// the handheld already has. The start page creates it for an empty user table and the installer for
// the handheld user chosen at installation.
namespace DefaultUser {

inline constexpr const char* Name = "Default User";

// The goal text the default user starts with: five lines, the third empty. The start page and the
// installer have always written it slightly differently (indentation, and the start page's
// "Definately"); rows made by either are kept as they were written.
enum class MottoOf { StartPage, Installer };
QString Motto(MottoOf who = MottoOf::StartPage);

// UserName holds 20 characters. The installer names the default user after the handheld user, whose
// name may be longer, and it has nobody to ask: such a name is stored cut to its first 20 characters,
// which is how the user setup page shows it, ready to be renamed there.
inline constexpr int MaxNameLength = 20;
QString StoredName(const QString& name);

// Inserts the default user on the connection, under StoredName(name). The name is a bound parameter,
// so a name such as "O'Brien" is stored as it is. Fails (and says why in *error) when the row cannot be written, for
// example because user 1 already exists.
bool Insert(SQLHDBC connection, const QString& name, QString* error = nullptr, MottoOf who = MottoOf::StartPage);

} // namespace DefaultUser

// The same, under the name the start page and the installer call.
inline bool InsertDefaultUser(SQLHDBC connection, const QString& name, QString* error = nullptr,
                              DefaultUser::MottoOf who = DefaultUser::MottoOf::StartPage) {
    return DefaultUser::Insert(connection, name, error, who);
}
