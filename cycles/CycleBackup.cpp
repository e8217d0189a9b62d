/*
 * Carries out CCycleBackup's steps on one passing file, the backup's file name with .part added.
 * Copy writes that file, Filter and Verify open it on connections of their own, and PutInPlace
 * hands it to VerifiedCopy under the backup's name. Each step reports through Fail, which stores
 * the text for Failure() and answers false so the step can return it directly. The m_placed and
 * m_madeFolder flags tell the destructor what is left to undo.
 */
#include "CycleBackup.h"

#include "BackupFiles.h"
#include "CommonFunc.h"
#include "PageTable.h"
#include "PhotoFiles.h"
#include "Schema.h"
#include "Statement.h"
#include "Transaction.h"
#include "VerifiedCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CCycleBackup::CCycleBackup(CPageTable& live, int user, const QString& name)
    : m_live(live), m_user(user), m_name(name), m_passing(BackupFiles::FileOf(name) + ".part") {}

// After PutInPlace the file and folder are the backup's, so nothing is removed; before it, the
// passing file is removed, and the photo folder only when CopyPhotos created it, so an older
// backup's folder of the same name survives.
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
    VerifiedCopy::Remove(m_passing);
}

bool CCycleBackup::Copy() {
    RemovePassingFile(); // what a run that was ended halfway left
    if (const std::optional<QString> failure = VerifiedCopy::CopyInto(m_live.Connection(), m_passing))
        return Fail(*failure);
    return true;
}

bool CCycleBackup::Filter() {
    VerifiedCopy::FileConnection copy(m_passing);
    if (!copy.Connected())
        return Fail("The copy could not be opened.", copy.Status());
    CTransaction transaction(copy.Get());
    CStatement statement = CStatement::OpenOn(copy.Get());
    // One statement handle serves every table, and all deletes belong to the transaction above, so
    // a failure returns before Commit is reached.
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
        // The braces end this connection's scope before the leftover-log check below looks at the
        // file.
        VerifiedCopy::FileConnection copy(m_passing);
        if (!copy.Connected())
            return Fail("The copy could not be opened again.", copy.Status());
        if (const std::optional<QString> problem = VerifiedCopy::IntegrityProblem(copy.Get()))
            return Fail(*problem);
        const std::optional<QList<qint64>> rows = CountUserRows(copy.Get(), m_user);
        const std::optional<qint64> users = CStatement::OpenOn(copy.Get()).ScalarInt("select count(*) from UserDB");
        // The first row set's count must be exactly 1, and UserDB must hold one row; a failed
        // count gives an empty optional, which compares unequal to 1 and fails as well.
        if (!rows || rows->isEmpty() || rows->first() != 1 || users != 1)
            return Fail("The copy does not hold the user, or holds other users too.");
        if (*rows != expected)
            return Fail("The copy does not hold all of the user's records.");
        m_userRows = *rows;
    }
    // A log left over would hold the cut the file itself lacks.
    if (const std::optional<QString> problem = VerifiedCopy::LogLeftOver(m_passing))
        return Fail(*problem);
    return true;
}

bool CCycleBackup::CopyPhotos() {
    // Set before copying, so a folder that a failed copy created is still removed by the
    // destructor, while one that already existed is kept.
    m_madeFolder = !QFileInfo::exists(m_name);
    if (!CommonFunc::CopyFolderFiles(PhotoFiles::Folder, m_name, "*.jp*"))
        return Fail(
            QString("The photos could not be copied into the folder %1.").arg(QDir::current().filePath(m_name)));
    return true;
}

bool CCycleBackup::PutInPlace() {
    // An older backup of this name may have left a log behind; it goes before the rename.
    if (const std::optional<QString> failure = VerifiedCopy::PutInPlace(m_passing, BackupFiles::FileOf(m_name)))
        return Fail(*failure);
    m_placed = true;
    return true;
}

// Counts follow the order of Schema::UserRowSets, as Filter's deletes do, so the live and backup
// lists compare element by element; one failed count discards the whole list.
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
