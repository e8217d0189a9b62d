#include "BackupMode.h"

#include "BackupFiles.h"
#include "DatabaseFile.h"
#include "Messages.h"
#include "PageTable.h"
#include "PhotoFiles.h"
#include "ProcessState.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

const char* const kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\LumxInfo1";
const char* const kIsBkMode = "IsBkMode";
const char* const kUserInfo = "UserInfo";
// The registry is the OS user's and shared by all of the user's homes; the swapped folders are one home's.
const char* const kHome = "BkHome";

const char* const kLiveAside = "tmpBkImages";
const char* const kLock = "res/BackupMode.lock";

QString Home() {
    return QDir::current().canonicalPath();
}

// Renames a folder of the home, never over anything: false when `from` is no folder or `to` exists.
bool MoveFolder(const QString& from, const QString& to) {
    const QFileInfo target(to);
    if (!QFileInfo(from).isDir() || target.exists() || target.isSymLink())
        return false;
    return QDir::current().rename(from, to);
}

bool WriteState(const QString& name) {
    return Registry::SetInt(kKey, kIsBkMode, 1) && Registry::SetString(kKey, kUserInfo, name) &&
           Registry::SetString(kKey, kHome, Home());
}

void ClearState() {
    Registry::SetInt(kKey, kIsBkMode, 0);
    Registry::SetString(kKey, kUserInfo, "");
    Registry::Remove(kKey, kHome);
}

// The live photos back in images and the backup's in their own folder `name`. True when the live photos
// are in images afterwards, also when they never left it (a run that ended before it moved them, or after
// it had put them back).
bool PutPhotoFoldersBack(const QString& name) {
    if (!QFileInfo(kLiveAside).isDir())
        return true;
    if (QFileInfo::exists(PhotoFiles::Folder) &&
        (!BackupFiles::Parse(name + ".mdb") || !MoveFolder(PhotoFiles::Folder, name)))
        return false;
    return MoveFolder(kLiveAside, PhotoFiles::Folder);
}

// The home's backup-mode lock, or none when a running program holds it.
std::unique_ptr<QLockFile> LockHome() {
    auto lock = std::make_unique<QLockFile>(QDir::current().filePath(kLock));
    // Stale only once its program has ended, however long a backup has been shown.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

CBackupMode::CBackupMode() = default;
CBackupMode::~CBackupMode() = default;

void CBackupMode::Progress(const char* step) {
    if (m_progress)
        m_progress(QString::fromLatin1(step));
}

bool CBackupMode::Enter(const QString& file, const QString& name) {
    // A file that cannot be opened as the program's database is never switched to: every page would look
    // empty, and the first save would fail.
    if (const std::optional<QString> problem = DatabaseFile::Problem(file)) {
        m_failure = *problem;
        return false;
    }
    m_failure = "Failed to operate on backup";
    m_lock = LockHome();
    if (!m_lock)
        return false;
    auto undo = [this] {
        ClearState();
        m_lock.reset();
        return false;
    };
    // Said before anything moves: from here on a start after a crash knows where the live photos are.
    if (!WriteState(name))
        return undo();
    Progress("marked");
    if (!MoveFolder(PhotoFiles::Folder, kLiveAside))
        return undo();
    Progress("live photos aside");
    // A backup without its photo folder still shows the placeholder where a photo is missing.
    if (!MoveFolder(name, PhotoFiles::Folder) && QDir().mkdir(PhotoFiles::Folder))
        QFile::copy(QString("%1/%2").arg(kLiveAside, PhotoFiles::PlaceholderName), QString(PhotoFiles::Placeholder));
    Progress("backup photos in");

    m_name = name;
    ProcessState::SetBackupFile(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    if (!CPageTable::ReconnectAll()) {
        Leave();
        return false;
    }
    Progress("connected");
    return true;
}

bool CBackupMode::Leave() {
    if (!PutPhotoFoldersBack(m_name))
        return false;
    Progress("photos back");
    ProcessState::SetBackupFile({});
    CPageTable::ReconnectAll();
    Progress("reconnected");
    // Only now: until the folders are back, a start after a crash must still find the way back.
    ClearState();
    m_lock.reset();
    Progress("cleared");
    return true;
}

void CBackupMode::InstallStartupRecovery() {
    ProcessState::SetStartupRecovery(&CBackupMode::RecoverAtStart);
}

void CBackupMode::RecoverAtStart() {
    if (Registry::GetInt(kKey, kIsBkMode).value_or(0) != 1)
        return;
    const QString home = Registry::GetString(kKey, kHome).value_or("");
    if (!home.isEmpty() && home != Home())
        return; // another home's folders: that home's next start puts them back
    const std::unique_ptr<QLockFile> lock = LockHome();
    if (!lock)
        return; // a running Korvel shows a backup in this home
    if (!PutPhotoFoldersBack(Registry::GetString(kKey, kUserInfo).value_or(""))) {
        Messages::Refuse("Failed to restore normal mode");
        return;
    }
    ClearState();
}
