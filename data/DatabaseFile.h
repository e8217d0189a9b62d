#pragma once

#include <QString>

#include <optional>

// The health of the database file itself, apart from what is in it. A file that cannot be read as the
// program's database must never be taken for an empty one: every page would look empty, the first save
// would fail, and a start page that finds no user would write into it.
namespace DatabaseFile {

// Opens the file as it is (never creating it, never writing to it), runs SQLite's quick check and looks
// for the program's tables. No value when the file is sound; otherwise the sentence for the user, which
// names the file, says what is wrong and what to do.
std::optional<QString> Problem(const QString& file);

// The file this process connected to (ProcessState::DatabaseFile) is gone (deleted or moved while the program runs):
// the sentence for the user. A connection keeps writing into a deleted file where nobody will ever find it again, so
// every write asks this first.
std::optional<QString> Gone();

// A home whose database is missing but that was in use before (it has its picture folder, or the data
// source points at its database): the sentence for the user. Such a home is never seeded again with an
// empty database as if it were new.
std::optional<QString> MissingFromUsedHome(const QString& home);

} // namespace DatabaseFile
