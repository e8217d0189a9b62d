#include "CycleBackup.h"

#include "BackupFiles.h"
#include "CommonFunc.h"
#include "Connection.h"
#include "PageTable.h"
#include "PhotoFiles.h"
#include "Schema.h"
#include "Statement.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

// SQLite keeps these beside a database file; a stale one must never meet another file of that name.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

void RemoveCompanions(const QString& file) {
    for (const char* companion : kCompanions)
        QFile::remove(file + companion);
}

// A connection of its own to the copy.
struct CopyConnection {
    EnvHandle environment;
    ConnectionHandle connection;
    StatementHandle unused;
    bool connected = false;
    explicit CopyConnection(const QString& file) { connected = Connect(environment, connection, unused, file); }
    ~CopyConnection() { Disconnect(environment, connection, unused); }
};

} // namespace

CCycleBackup::CCycleBackup(CPageTable& live, int user, const QString& name)
    : m_live(live), m_user(user), m_name(name), m_passing(BackupFiles::FileOf(name) + ".part") {}

CCycleBackup::~CCycleBackup() {
    if (m_placed)
        return;
    RemovePassingFile();
    if (m_madeFolder)
        QDir(m_name).removeRecursively();
}

bool CCycleBackup::Fail(const QString& why) {
    m_failure = why;
    return false;
}

bool CCycleBackup::Fail(const QString& why, const Odbc::Status& status) {
    return Fail(why + "\n" + status.Text());
}

void CCycleBackup::RemovePassingFile() {
    QFile::remove(m_passing);
    RemoveCompanions(m_passing);
}

bool CCycleBackup::Copy() {
    RemovePassingFile(); // what a run that was ended halfway left
    // SQLite's own copy is one consistent state of the database, whatever the other connections (the
    // handheld's conduit among them) are writing; a copy of the file could catch half a transaction.
    if (!m_live.Execute("VACUUM INTO ?", {QDir::current().absoluteFilePath(m_passing)}))
        return Fail("The database could not be copied.", m_live.LastWriteStatus());
    return true;
}

bool CCycleBackup::Filter() {
    CopyConnection copy(m_passing);
    if (!copy.connected)
        return Fail("The copy could not be opened.", LastConnectStatus());
    CTransaction transaction(copy.connection.Get());
    CStatement statement = CStatement::OpenOn(copy.connection.Get());
    for (const Schema::UserRows& rows : Schema::UserRowSets()) {
        // NOT keeps a row whose user is not known (NULL), as deleting by "not this user" never did.
        if (!statement.Execute(QString("DELETE FROM %1 WHERE NOT (%2)").arg(rows.table, rows.owned),
                               Schema::UserRowParameters(rows, m_user)))
            return Fail("The copy could not be cut down to the user's records.", statement.LastStatus());
    }
    if (!transaction.Commit())
        return Fail("The copy could not be cut down to the user's records.", transaction.LastStatus());
    return true;
}

bool CCycleBackup::Verify(const QList<qint64>& expected) {
    {
        CopyConnection copy(m_passing);
        if (!copy.connected)
            return Fail("The copy could not be opened again.", LastConnectStatus());
        CStatement check = CStatement::OpenOn(copy.connection.Get());
        QStringList findings;
        if (check.Execute("PRAGMA integrity_check"))
            while (check.Fetch())
                findings << check.Text(1).value_or("");
        if (findings != QStringList{"ok"})
            return Fail("SQLite's check of the copy failed: " +
                        (findings.isEmpty() ? check.LastStatus().Text() : findings.join("; ")));
        const std::optional<QList<qint64>> rows = CountUserRows(copy.connection.Get(), m_user);
        const std::optional<qint64> users =
            CStatement::OpenOn(copy.connection.Get()).ScalarInt("select count(*) from UserDB");
        if (!rows || rows->isEmpty() || rows->first() != 1 || users != 1)
            return Fail("The copy does not hold the user, or holds other users too.");
        if (*rows != expected)
            return Fail("The copy does not hold all of the user's records.");
        m_userRows = *rows;
    }
    // Closing the last connection writes SQLite's log into the file; a log left over would hold the cut
    // the file itself lacks.
    if (QFileInfo(m_passing + "-wal").size() > 0)
        return Fail("SQLite left the copy's log open.");
    return true;
}

bool CCycleBackup::CopyPhotos() {
    m_madeFolder = !QFileInfo::exists(m_name);
    if (!CommonFunc::CopyFolderFiles(PhotoFiles::Folder, m_name, "*.jp*"))
        return Fail(
            QString("The photos could not be copied into the folder %1.").arg(QDir::current().filePath(m_name)));
    return true;
}

bool CCycleBackup::PutInPlace() {
    const QString file = BackupFiles::FileOf(m_name);
    // An older backup of this name may have left a log behind; SQLite would play it into the new file.
    RemoveCompanions(file);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(m_passing).toStdString(), QFile::encodeName(file).toStdString(), error);
    if (error)
        return Fail(QString("The backup could not be saved as %1: %2")
                        .arg(QDir::current().filePath(file), QString::fromStdString(error.message())));
    m_placed = true;
    return true;
}

std::optional<QList<qint64>> CCycleBackup::CountUserRows(SQLHDBC connection, int user) {
    QList<qint64> counts;
    CStatement statement = CStatement::OpenOn(connection);
    for (const Schema::UserRows& rows : Schema::UserRowSets()) {
        const std::optional<qint64> count =
            statement.ScalarInt(QString("select count(*) from %1 where %2").arg(rows.table, rows.owned),
                                Schema::UserRowParameters(rows, user));
        if (!count)
            return std::nullopt;
        counts << *count;
    }
    return counts;
}
