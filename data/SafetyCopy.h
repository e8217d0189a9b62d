#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Safety copies of a home's live database, kept in <home>/backups: once a day at the first start and before
// every risky write (a new cycle, an import, a restore), so that a database damaged or emptied by mistake
// always has a recent copy.
//
// A copy is SQLite's own consistent copy (VACUUM INTO) made under a passing name that no listing shows
// (".<name>.part"), checked there (SQLite's integrity check, and every table holding as many rows as the live
// database held in the same state that was copied), and only then renamed to its own name in one step. So a
// listing, the handheld's conduit or a second Korvel never meet a half-made copy, and a program ended at any
// moment leaves either no copy or a checked one. The live file is only ever read.
//
// Nothing here shows anything: every outcome is returned, with the sentence for the user on failure.
namespace SafetyCopy {

// The folder under the home.
inline constexpr const char* Folder = "backups";

struct Outcome {
    bool ok = false;
    QString path;   // the copy kept (absolute); empty when none was made
    QString reason; // why it failed, in plain words; empty on success
};

// Copies the home's database now. `why` names the occasion in the copy's file name ("daily", "new-cycle",
// "import", "before-restore"; letters and "-" only). Older copies beyond what is kept (KeptAfter) are removed
// once the new one passed its check, except `spare` (the copy a restore is about to put in place, which the
// copy kept before the restore would otherwise push out). Safe to call from any thread: it uses connections
// of its own.
Outcome KeepSafetyCopy(const QString& home, const QString& why, const QString& spare = {});

// The daily copy: made when the home has no copy of today (Clock::Today) yet. A copy already made today
// answers ok with that copy's path.
Outcome KeepDailyCopy(const QString& home);

struct Copy {
    QString path; // absolute
    QString fileName;
    QDateTime made;
    int sequence = 1; // the n-th copy made within that second
    QString why;
    qint64 size = 0;
    QStringList users;              // the user names in the copy
    std::optional<QString> problem; // a copy that can no longer be opened or read says why
};

// Every kept copy of the home, newest first. Only names of kept copies are listed; passing files never.
// With readContent, each copy is opened (without being written) for its users and a quick check.
QList<Copy> List(const QString& home, bool readContent = true);

// Which of the copies (newest first, as List gives them) retention keeps: the newest of each of the last 7
// days that have a copy, and the newest of each of the last 4 weeks (Monday to Sunday) that have one.
QList<Copy> KeptAfter(const QList<Copy>& copies);

// Puts a kept copy in place of the home's live database with one rename, after its full check passed. The
// caller must first have closed every connection of its own to the live file (and kept a copy of it); a live
// file still open elsewhere (its log beside it) is left alone and the reason returned.
Outcome PutInPlace(const QString& home, const QString& copyPath);

// Tests: called with the passing file once it is copied and before it is checked (to damage it); none to stop.
void SetBeforeCheck(std::function<void(const QString& passing)> hook);

} // namespace SafetyCopy
