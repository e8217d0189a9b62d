/*
 * Drives the New Cycle page. Load redraws the mode caption, the user and backup lists and the
 * controls, View and Restore switch m_mode in and out of backup mode, and CreateNewCycle confirms
 * a user before calling StartCycle. StartCycle works in a fixed order: a safety copy of the whole
 * database, the data version and the live row counts, the CCycleBackup steps, then EmptyUsersCycle
 * in one transaction, and last the removal of live photos that reached the backup folder. Each
 * stage reports to the progress callback, which SetProgress shares with m_mode.
 */
#include "NewCycle.h"

#include "BackupFiles.h"
#include "Clock.h"
#include "CommonFunc.h"
#include "CycleBackup.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"
#include "SafetyCopy.h"
#include "Schema.h"
#include "Statement.h"
#include "Transaction.h"
#include "UserRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kUsers = "AllUserCtrl";
const char* const kBackups = "backup";

// Only failures before any backup step has run, or during those steps, use this ending;
// EmptyUsersCycle writes its own ending, which names the backup already made.
QString NotStarted(const QString& why) {
    return "The new cycle was not started: " + why + "\nNothing was deleted.";
}

} // namespace

CNewCycle::CNewCycle() : CReportTable("UserDB", " ") {}

// The callback is copied here before it is moved into m_mode, so the cycle steps and the
// backup-mode steps reach the same function.
void CNewCycle::SetProgress(std::function<void(const QString&)> progress) {
    m_progress = progress;
    m_mode.SetProgress(std::move(progress));
}

void CNewCycle::Progress(const char* step) {
    if (m_progress)
        m_progress(QString::fromLatin1(step));
}

void CNewCycle::Load(const PageSource& source, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" New Cycle - Korvel");
    const bool backupMode = ProcessState::InBackupMode();
    document.SetInnerHtml(
        "Working_mode",
        QString("Current Working Mode: <font color=\"#F0F0F0\"> %1 </font>").arg(backupMode ? "Backup" : "Normal"));
    FillUserSelector(source, document); // in backup mode, the backup's users
    FillBackupList(document);
    document.SetCaption("View", backupMode ? "Restore" : "View");
    // A backup is never cut from a backup, and only one is shown at a time.
    for (const char* name : {kUsers, kBackups, "CreateNewCycle"})
        document.SetDisabled(name, backupMode);
}

void CNewCycle::FillBackupList(PageDocument& document) {
    ClearSelect(document, kBackups);
    for (const BackupFiles::Listed& listed : BackupFiles::List())
        document.AppendOption(kBackups, listed.text, listed.value);
}

void CNewCycle::BackgroundChanged(const PageSource& source, PageDocument& document) {
    Load(source, document);
}

void CNewCycle::CreateNewCycle(const PageSource& source, PageDocument& document) {
    if (ProcessState::InBackupMode())
        return; // the page offers it in normal mode only
    const QString selected = document.GetValue(kUsers).value_or("");
    if (selected.isEmpty()) {
        Messages::Inform("Please select user from the list.");
        return;
    }
    if (Messages::Ask("You are going to create new cycle for the selected user.\nPlease carefully follow the "
                      "instructions.\nContinue?",
                      Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    const int user = int(CommonFunc::ToLong(selected));
    CStatement lookup = OpenExtraStatement();
    if (!lookup.Execute("select UserName from userdb where ID = ?", {user}) || !lookup.Fetch()) {
        Messages::Inform("Please select user from the list."); // gone since the list was filled
        Load(source, document);
        return;
    }
    // The backup name comes from the user name stored in the database, the id and today's date.
    // When a file of that name already exists, the user must agree to overwrite it.
    const QString name = BackupFiles::Name(lookup.Text(1).value_or(""), user, Clock::Today());
    // Replaced by an empty statement so the lookup does not stay open across the copy and the
    // deletes.
    lookup = CStatement();
    if (QFileInfo::exists(BackupFiles::FileOf(name)) &&
        Messages::Ask("New Cycle for this user already created. OverWrite?", Dialogs::Buttons::YesNo) !=
            Dialogs::Answer::Yes)
        return;
    if (const std::optional<QString> failure = StartCycle(user, name))
        Messages::Refuse(*failure);
    Load(source, document);
}

std::optional<QString> CNewCycle::StartCycle(int user, const QString& name) {
    // The whole database as it was before this cycle's records go, beside the user's own backup.
    const SafetyCopy::Outcome safety = SafetyCopy::KeepSafetyCopy(QDir::currentPath(), "new-cycle");
    if (!safety.ok)
        return NotStarted("a safety copy of the database could not be kept.\n" + safety.reason);
    Progress("safety copy");
    // Read just before the copy is made: any commit of another connection from here on changes the version.
    const std::optional<qint64> version = DataVersion();
    // These counts are what Verify requires the filtered copy to hold, table by table.
    const std::optional<QList<qint64>> liveRows = CCycleBackup::CountUserRows(Connection(), user);
    if (!version || !liveRows)
        return NotStarted("the database could not be read.");
    // The backup object lives until StartCycle returns, so on any early return its destructor
    // cleans up the passing file and any folder it made; once PutInPlace has succeeded it removes
    // nothing.
    CCycleBackup backup(*this, user, name);
    // The steps run in this table's order, and each success is reported under the name beside it;
    // the first failure stops the rest.
    const std::pair<const char*, std::function<bool()>> steps[] = {
        {"copied", [&] { return backup.Copy(); }},
        {"filtered", [&] { return backup.Filter(); }},
        {"verified", [&] { return backup.Verify(*liveRows); }},
        {"photos copied", [&] { return backup.CopyPhotos(); }},
        {"in place", [&] { return backup.PutInPlace(); }},
    };
    for (const auto& [step, run] : steps) {
        if (!run())
            return NotStarted("its backup could not be made.\n" + backup.Failure());
        Progress(step);
    }
    QStringList photos;
    if (std::optional<QString> failure = EmptyUsersCycle(user, *version, backup.UserRows(), name, photos))
        return failure;
    Progress("emptied");
    // Only photos whose copy is in the backup's folder leave the live one.
    for (const QString& photo : photos)
        if (QFileInfo::exists(backup.PhotoFolder() + '/' + QFileInfo(photo).fileName()))
            QFile::remove(photo);
    Progress("done");
    return std::nullopt;
}

std::optional<QString> CNewCycle::EmptyUsersCycle(int user, qint64 version, const QList<qint64>& backupRows,
                                                  const QString& name, QStringList& photos) {
    const QString kept = "\nNothing was deleted; the backup " + name + " was made.";
    CTransaction transaction(Connection());
    if (!transaction.IsActive())
        return "The new cycle was not started: " + transaction.LastStatus().Text() + kept;
    // The counts start the transaction's snapshot, and the version is read after them: a commit by anyone
    // else before the snapshot changes the version, and one after it makes the first delete fail, so what is
    // deleted is always what the backup was copied from.
    const std::optional<QList<qint64>> rows = CCycleBackup::CountUserRows(Connection(), user);
    const std::optional<qint64> now = DataVersion();
    // A failed read gives an empty optional, which never equals the version, so it is treated as a
    // change.
    if (now != version)
        return QString("The new cycle was not started: the database changed while the backup was made (the "
                       "handheld may have synchronised). Please try again.") +
               kept;
    // The counts must match the backup's element by element; for example {1, 40, 12} against {1,
    // 41, 12} stops the cycle before anything is deleted.
    if (!rows || *rows != backupRows)
        return "The new cycle was not started: the backup does not hold all of the user's records." + kept;
    if (!DeleteUserRecords(*this, user, false, photos) || !MarkAllForResynchronisation() || !transaction.Commit()) {
        // When the page's last write status shows a failure, a delete or reset statement failed
        // and that status is reported; otherwise the transaction's status, from the commit, is.
        const Odbc::Status& status = LastWriteStatus().Ok() ? transaction.LastStatus() : LastWriteStatus();
        return "The new cycle was not started: the user's records could not be removed.\n" + status.Text() + kept;
    }
    return std::nullopt;
}

// Stops at the first table whose reset fails, so that the caller does not commit.
bool CNewCycle::MarkAllForResynchronisation() {
    for (const QString& table : Schema::AttributeResetTables())
        if (!Execute(Schema::AttributeResetStatement(table)))
            return false;
    return true;
}

// SQLite's data_version is only meaningful against an earlier value read on the same connection.
std::optional<qint64> CNewCycle::DataVersion() {
    return OpenExtraStatement().ScalarInt("PRAGMA data_version");
}

// The selected entry must parse as a backup file name once .mdb is added, before m_mode switches
// to it. If the switch fails, the page is reloaded to show the mode unchanged. If it succeeds, the
// current user becomes the smallest id in the backup, because the live user may not exist there.
void CNewCycle::View(const PageSource& source, PageDocument& document) {
    if (ProcessState::InBackupMode()) {
        Restore(source, document);
        return;
    }
    const QString selected = document.GetValue(kBackups).value_or("");
    if (selected.isEmpty() || !BackupFiles::Parse(selected + ".mdb")) {
        Messages::Inform("Please select previous cycle from the list.");
        return;
    }
    if (!m_mode.Enter(BackupFiles::FileOf(selected), selected)) {
        Messages::Refuse(m_mode.Failure());
        Load(source, document);
        return;
    }
    ProcessState::SetCurrentUserId(SmallestUserId());
    Load(source, document);
    document.Flush(); // the page shows backup mode behind the message
    Messages::Inform("Now you are in 'Backup Mode'.\nUse Korvel to view your previous cycle data.\nYou must "
                     "Restore Normal mode to work Normally.");
}

// Does nothing outside backup mode. When Leave fails the program stays in backup mode, and the
// reloaded page still offers Restore.
void CNewCycle::Restore(const PageSource& source, PageDocument& document) {
    if (!ProcessState::InBackupMode())
        return;
    if (!m_mode.Leave())
        Messages::Refuse("Failed to restore normal mode");
    else if (!UserExists(ProcessState::CurrentUserId()))
        ProcessState::SetCurrentUserId(SmallestUserId()); // the backup's user may not be a live one
    Load(source, document);
}
