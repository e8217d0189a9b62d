#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// Backup mode: every cursor of the program works on a backup file, opened by its path as the live one is,
// and the backup's photos stand in the images folder while the live ones wait in tmpBkImages.
//
// The registry (IsBkMode, UserInfo, and BkHome, the home the photo folders were swapped in) is written
// before any folder moves and cleared only once they are back, so a run that ends in any state leaves the
// next start enough to put the live photos back. Folders are only ever renamed, never over another one,
// so no photo is lost on the way. While a run shows a backup it holds a lock file in the home; another
// start meanwhile (one that the single-instance check then ends) leaves that run's folders alone.
class CBackupMode {
public:
    CBackupMode();
    ~CBackupMode(); // the program's end does not leave backup mode: the next start does

    // Switches to the backup file whose photo folder is `name`. False, with the mode and the folders as
    // they were, when it could not; Failure() then says why.
    bool Enter(const QString& file, const QString& name);
    // Back to the live database and photos. False, still in backup mode, when the photo folders could not
    // be put back.
    bool Leave();
    const QString& Failure() const { return m_failure; }

    // Called with the name of each step passed: "marked", "live photos aside", "backup photos in",
    // "connected" on the way in; "photos back", "reconnected", "cleared" on the way out.
    void SetProgress(std::function<void(const QString&)> progress) { m_progress = std::move(progress); }

    // Makes the first cursor of the process run RecoverAtStart.
    static void InstallStartupRecovery();
    // A run that ended in backup mode in this home: the live photos go back to images, and the program
    // starts in normal mode. Shows "Failed to restore normal mode" when the folders cannot be put back.
    static void RecoverAtStart();

private:
    void Progress(const char* step);

    std::unique_ptr<QLockFile> m_lock;
    QString m_name; // the backup in view
    QString m_failure;
    std::function<void(const QString&)> m_progress;
};
