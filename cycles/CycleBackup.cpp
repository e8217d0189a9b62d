#include "CycleBackup.h"

#include "CommonFunc.h"
#include "DefaultUser.h"
#include "PageTable.h"
#include "PhotoFiles.h"
#include "Schema.h"
#include "Statement.h"
#include "Transaction.h"
#include "VerifiedCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kPrefix = QStringLiteral("LumxBK");
const QString kSuffix = QStringLiteral(".mdb");

bool IsNumber(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

CCycleBackup::CCycleBackup(CPageTable& live, int user, const QString& name)
    : m_live(live), m_user(user), m_name(name), m_passing(FileOf(name) + ".part") {}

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
        VerifiedCopy::FileConnection copy(m_passing);
        if (!copy.Connected())
            return Fail("The copy could not be opened again.", copy.Status());
        if (const std::optional<QString> problem = VerifiedCopy::IntegrityProblem(copy.Get()))
            return Fail(*problem);
        const std::optional<QList<qint64>> rows = CountUserRows(copy.Get(), m_user);
        const std::optional<qint64> users = CStatement::OpenOn(copy.Get()).ScalarInt("select count(*) from UserDB");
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
    m_madeFolder = !QFileInfo::exists(m_name);
    if (!CommonFunc::CopyFolderFiles(PhotoFiles::Folder, m_name, "*.jp*"))
        return Fail(
            QString("The photos could not be copied into the folder %1.").arg(QDir::current().filePath(m_name)));
    return true;
}

bool CCycleBackup::PutInPlace() {
    // An older backup of this name may have left a log behind; it goes before the rename.
    if (const std::optional<QString> failure = VerifiedCopy::PutInPlace(m_passing, FileOf(m_name)))
        return Fail(*failure);
    m_placed = true;
    return true;
}

QString CCycleBackup::Name(const QString& userName, int user, const QDate& date) {
    QString name = DefaultUser::StoredName(userName);
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            c = '_';
    // One arg() call: a "%1" typed into a user name must stay text.
    return QString("%1%2_%3_%4_%5_%6")
        .arg(kPrefix, name, QString::number(user), QString::number(date.day()), QString::number(date.month()),
             QString::number(date.year()));
}

QString CCycleBackup::FileOf(const QString& name) {
    return "res/" + name + kSuffix;
}

std::optional<CCycleBackup::Listed> CCycleBackup::Parse(const QString& fileName) {
    if (!fileName.startsWith(kPrefix) || !fileName.endsWith(kSuffix))
        return std::nullopt;
    const QString base = fileName.chopped(kSuffix.size());
    QStringList parts = base.mid(kPrefix.size()).split('_');
    if (parts.size() < 5)
        return std::nullopt;
    const QString year = parts.takeLast();
    const QString month = parts.takeLast();
    const QString day = parts.takeLast();
    const QString id = parts.takeLast();
    const QString user = parts.join('_');
    if (!IsNumber(year) || !IsNumber(month) || !IsNumber(day) || !IsNumber(id))
        return std::nullopt;
    Listed listed{QString("For %1 On %2/%3/%4").arg(user, month, day, year),
                  QString("%1%2_%3_%4_%5_%6").arg(kPrefix, user, QString::number(id.toInt()), day, month, year)};
    // Only a name that leads back to its own file: View opens the file the value names.
    if (listed.value != base)
        return std::nullopt;
    return listed;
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
