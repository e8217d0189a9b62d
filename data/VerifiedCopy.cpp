/*
 * Makes checked copies of a SQLite database over ODBC: CopyInto snapshots the live connection with
 * VACUUM INTO, FileConnection opens the copy on its own environment and connection handles for
 * IntegrityProblem, LogLeftOver runs once that connection has closed, and PutInPlace renames the
 * copy over its target. Each step returns an error sentence or nothing, so a caller chains them
 * and stops at the first sentence.
 */
#include "VerifiedCopy.h"

#include "Connection.h"
#include "Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>

namespace VerifiedCopy {

namespace {
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
} // namespace

void RemoveCompanions(const QString& file) {
    for (const char* companion : kCompanions)
        QFile::remove(file + companion);
}

void Remove(const QString& file) {
    QFile::remove(file);
    RemoveCompanions(file);
}

std::optional<QString> CopyInto(SQLHDBC live, const QString& target) {
    CStatement copy = CStatement::OpenOn(live);
    // The path is bound as a parameter, so quotes in it need no escaping.
    if (!copy.Execute("VACUUM INTO ?", {QDir::cleanPath(QFileInfo(target).absoluteFilePath())}))
        return "The database could not be copied.\n" + copy.LastStatus().Text();
    return std::nullopt;
}

std::optional<QString> IntegrityProblem(SQLHDBC copy) {
    CStatement check = CStatement::OpenOn(copy);
    QStringList findings;
    if (check.Execute("PRAGMA integrity_check"))
        while (check.Fetch())
            findings << check.Text(1).value_or("");
    if (findings == QStringList{"ok"})
        return std::nullopt;
    return "SQLite's check of the copy failed: " +
           (findings.isEmpty() ? check.LastStatus().Text() : findings.join("; "));
}

FileConnection::FileConnection(const QString& file, DataSource::Journal journal) {
    m_status = m_environment.Allocate(SQL_NULL_HANDLE);
    if (!m_status.Ok())
        return;
    // ODBC 3 behaviour has to be set on the environment before a connection is allocated from it.
    SQLSetEnvAttr(m_environment.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    m_status = m_connection.Allocate(m_environment.Get());
    if (!m_status.Ok())
        return;
    m_status = ConnectToFile(m_connection.Get(), file, journal);
    m_connected = m_status.Ok();
}

FileConnection::~FileConnection() {
    // The connection goes first because it was allocated from the environment.
    m_connection.Reset();
    m_environment.Reset();
}

std::optional<QString> LogLeftOver(const QString& file) {
    // A missing log also reads as size 0, so both absence and an empty log pass.
    if (QFileInfo(file + "-wal").size() > 0)
        return QString("SQLite left the copy's log open.");
    return std::nullopt;
}

std::optional<QString> PutInPlace(const QString& from, const QString& to) {
    RemoveCompanions(to);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        return QString("The copy could not be saved as %1: %2")
            .arg(QDir::cleanPath(QFileInfo(to).absoluteFilePath()), QString::fromStdString(error.message()));
    return std::nullopt;
}

} // namespace VerifiedCopy
