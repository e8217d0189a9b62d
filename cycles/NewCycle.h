#pragma once

// cycles/: the end of a cycle and its backups: the New Cycle page, CycleBackup (the backup database with one
// user's cycle and its photos) and BackupMode (the program opened on a backup, and its way back).

#include "BackupMode.h"
#include "PageTable.h"

#include <functional>
#include <optional>

// The New Cycle page. A new cycle keeps a user's finished cycle as a backup (the whole database with only
// that user's cycle, and the photos beside it) and then empties the user's cycle in the live database,
// marking everything for the handheld to take again. It is the one place where the program deletes a
// user's whole cycle, so nothing is deleted before the backup has been made, checked and put in place,
// and the photos copied; and what is deleted is exactly what the backup holds.
//
// The page also lists the backups and shows one in backup mode (View), until the user restores normal
// mode (the same button, then captioned "Restore").
class CNewCycle : public CReportTable {
public:
    CNewCycle();

    void Load(const PageSource& source, PageDocument& document) override;
    void CreateNewCycle(const PageSource& source, PageDocument& document) override;
    void View(const PageSource& source, PageDocument& document) override;
    void Restore(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    // Called with the name of each step passed, for timing and for the tests that end the program there.
    // A new cycle: "safety copy", "copied", "filtered", "verified", "photos copied", "in place", "emptied", "done";
    // backup mode's steps are CBackupMode's.
    void SetProgress(std::function<void(const QString&)> progress);

    // The whole new cycle of a user whose backup is `name`; the message for the user when it did not happen.
    // The demo home puts its earlier cycle away with it, so that the backup is exactly one the page makes.
    std::optional<QString> StartCycle(int user, const QString& name);

private:
    // Deletes the user's cycle and marks every row for the handheld, in one transaction, provided the live
    // database still is the one the backup was copied from (version) and holds just what the backup holds.
    std::optional<QString> EmptyUsersCycle(int user, qint64 version, const QList<qint64>& backupRows,
                                           const QString& name, QStringList& photos);
    bool MarkAllForResynchronisation();
    // SQLite's count of commits made by other connections; it changes whenever anyone else writes.
    std::optional<qint64> DataVersion();
    void FillBackupList(PageDocument& document);
    void Progress(const char* step);

    CBackupMode m_mode;
    std::function<void(const QString&)> m_progress;
};
