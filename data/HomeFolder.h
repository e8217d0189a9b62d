#pragma once

#include <QString>

// The program finds its database and pictures relative to its working directory, its home:
//  1. --home DIR: DIR (made if missing) is the home;
//  2. otherwise a working directory that already holds res/LumoraDB.mdb is the home;
//  3. otherwise the per-user data folder ($XDG_DATA_HOME/Korvel, default ~/.local/share/Korvel).
// A new home that lacks the database or the photo placeholder gets them from the template, so a first
// start always has a working database; files already there are never overwritten. A home that was in
// use and has lost its database is not seeded: that is an error for the user to resolve.
// Changes the process's working directory into the home. On failure returns false with a sentence for
// the user in *error and leaves the working directory as it was.
bool EnterHome(const QString& homeArg, QString* error);

namespace HomeFolder {

// The template a new home is seeded from: $KORVEL_TEMPLATE_DIR, else the "template" folder next to the
// executable (or one level up, as in the build tree), else share/korvel/template of the prefix the program is
// installed in, found from the program's own folder.
// Empty when none holds the database.
QString TemplateDir();

// The per-user data folder of rule 3.
QString UserDataFolder();

// Copies the template's missing files into home. False with a reason when the database is missing
// afterwards, or was missing from a home in use.
bool Seed(const QString& home, QString* error);

} // namespace HomeFolder
