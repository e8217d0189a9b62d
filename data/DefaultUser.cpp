/*
 * Builds the first user row and writes it on the caller's connection. The motto and the shortened
 * name are computed here, then bound as parameters of a single insert with ID 1.
 */
#include "DefaultUser.h"

#include "AttributeRules.h"
#include "Schema.h"
#include "Statement.h"

namespace DefaultUser {

QString Motto(MottoOf who) {
    if (who == MottoOf::Installer)
        return QStringLiteral("       I promise to train with care, eat with sense\n"
                              "                  and keep the plan I make for myself.\n"
                              "\n"
                              "                  Yes, Yes,\n"
                              "       I Will Definitely Do It!");
    return QStringLiteral("          I promise to train with care, eat with sense\n"
                          "\t           and keep the plan I make for myself.\n"
                          "\n"
                          "\t\t Yes, Yes,\n"
                          "\t I Will Definately Do It!");
}

// QString::left counts UTF-16 units. A name of 19 letters followed by an emoji keeps 20 units that
// end in the emoji's high surrogate, and chopping that surrogate leaves 19 whole characters.
QString StoredName(const QString& name) {
    QString kept = name.left(MaxNameLength);
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1); // never half a character
    return kept;
}

bool Insert(SQLHDBC connection, const QString& name, QString* error, MottoOf who) {
    CStatement statement = CStatement::OpenOn(connection);
    // A statement that failed to open is never executed, because the && stops before Execute.
    bool ok = statement.IsValid() &&
              statement.Execute("INSERT INTO UserDB VALUES (1, ?, ?, ?, ?)",
                                {StoredName(name), Motto(who), AttributeRules::HandheldRecordIdOnInsert,
                                 AttributeRules::Synchronised});
    // The error text tells a missing statement apart from a failed insert, whose driver
    // diagnostics LastStatus carries.
    if (!ok && error)
        *error = statement.IsValid() ? statement.LastStatus().Text() : QStringLiteral("no connection to the database");
    return ok;
}

} // namespace DefaultUser
