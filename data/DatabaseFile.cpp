/*
 * Produces the sentences shown when a database cannot be used. Problem opens the file on a
 * connection of its own without touching its journal mode, runs SQLite's quick check and looks for
 * the UserDB table. Gone notices the process's file vanishing while it runs. MissingFromUsedHome
 * tells a fresh home apart from one whose database was lost. Each returns no value when nothing is
 * wrong, and the text otherwise.
 */
#include "DatabaseFile.h"

#include "Connection.h"
#include "DataSource.h"
#include "Odbc.h"
#include "ProcessState.h"
#include "Statement.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const kRestore = "Restore it from a backup, or choose another home folder to start anew.";

QString Damaged(const QString& file, const QString& what) {
    return QString("The database %1 cannot be used: %2.\nKorvel has not changed it. %3").arg(file, what, kRestore);
}

// The driver's own words, without the driver manager's bracketed prefixes.
QString Reason(const Odbc::Status& status) {
    // The first diagnostic with text left after its bracketed prefixes wins; for example,
    // "[unixODBC][SQLite]disk I/O error" gives "disk I/O error". With no such diagnostic, the
    // status's own description is used.
    for (const Odbc::Diagnostic& d : status.diagnostics) {
        QString text = d.text;
        while (text.startsWith('['))
            text = text.mid(text.indexOf(']') + 1);
        if (!text.trimmed().isEmpty())
            return text.trimmed();
    }
    return status.what;
}

// The file could not even be opened, so nothing is known about its content: the sentence names what stands
// in the way and never sends the user to replace a file that may well be sound.
QString NotOpened(const QString& file, const Odbc::Status& status) {
    QString what = Reason(status);
    QString todo;
    bool driverMissing = false;
    // The driver manager speaks for a driver it could not find or load; the driver itself, for a file it could
    // not open.
    for (const Odbc::Diagnostic& d : status.diagnostics)
        driverMissing = driverMissing || d.state.startsWith("IM") || d.text.contains("[Driver Manager]");
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    // A driver-manager state (IM…) or tag means the driver could not be found or loaded, so file
    // rights are not blamed.
    if (driverMissing) {
        todo = QString("Install the SQLite ODBC driver; the ODBC driver manager must know it as \"%1\" "
                       "(odbcinst -q -d lists the drivers it knows).")
                   .arg(DataSource::DriverName);
    } else if (!info.isReadable() || !info.isWritable() || !folder.isWritable()) {
        // Only the first failing check is named: reading the file, then writing it, then writing
        // in its folder.
        what += QString(" (Korvel may not %1)")
                    .arg(!info.isReadable()   ? "read the file"
                         : !info.isWritable() ? "write the file"
                                              : "write in its folder, where SQLite keeps its log");
        todo = "Give your account the right to read and write the file and its folder.";
    } else {
        todo = "Check that the file and its folder can be read and written.";
    }
    return QString("Korvel could not open the database %1: %2.\nThe file itself was not checked, and Korvel has "
                   "not changed it. %3")
        .arg(file, what, todo);
}

QString Absolute(const QString& file) {
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

} // namespace

namespace DatabaseFile {

std::optional<QString> Problem(const QString& file) {
    const QString path = Absolute(file);
    if (!QFileInfo(path).isFile())
        return Damaged(path, "the file is missing");
    // Both handles belong to this call alone and are separate from the process's cursors.
    EnvHandle environment;
    ConnectionHandle connection;
    if (!environment.Allocate(SQL_NULL_HANDLE).Ok())
        return std::nullopt; // no driver manager: the connections will say so
    // The version attribute's result is not checked.
    SQLSetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!connection.Allocate(environment.Get()).Ok())
        return std::nullopt;
    // No journal mode is asked for: switching a file to WAL would write to it.
    const Odbc::Status connected = ConnectToFile(connection.Get(), path, DataSource::Journal::AsItIs);
    if (!connected.Ok())
        return NotOpened(path, connected);

    CStatement check = CStatement::OpenOn(connection.Get());
    // quick_check answers with rows of findings; a sound file gives exactly one row reading "ok".
    if (!check.Execute("PRAGMA quick_check"))
        return Damaged(path, Reason(check.LastStatus()));
    QStringList findings;
    // A NULL cell counts as an empty finding, which also fails the comparison with {"ok"}.
    while (check.Fetch())
        findings << check.Text(1).value_or("");
    if (findings != QStringList{"ok"})
        return Damaged(path, findings.isEmpty() ? QString("SQLite's check gave no answer")
                                                : "SQLite's check found damage (" + findings.first() + ")");
    CStatement tables = CStatement::OpenOn(connection.Get());
    const std::optional<qint64> users =
        tables.ScalarInt("select count(*) from sqlite_master where type = 'table' and name = 'UserDB'");
    if (!users)
        return Damaged(path, Reason(tables.LastStatus()));
    // An exact-name count of tables is 0 or 1. Zero means a SQLite file without this program's
    // UserDB table.
    if (*users != 1)
        return Damaged(path, "it holds none of Korvel's tables");
    return std::nullopt;
}

std::optional<QString> Gone() {
    const QString file = ProcessState::DatabaseFile();
    // An empty path is not reported as gone; only a named file that no longer exists is.
    if (file.isEmpty() || QFileInfo::exists(file))
        return std::nullopt;
    return QString("The database %1 is gone: it was deleted or moved while Korvel was running, so nothing more "
                   "can be saved.\nPut the file back (or restore it from a backup) and start Korvel again.")
        .arg(file);
}

std::optional<QString> MissingFromUsedHome(const QString& home) {
    const QString file = Absolute(DataSource::DatabaseFileUnder(home));
    if (QFileInfo::exists(file))
        return std::nullopt;
    // An images folder, or a registration of the main data source for this exact file, marks the
    // home as used. Without either, it is treated as new and no problem is reported.
    const bool hasPictures = QFileInfo(home + "/images").isDir();
    const bool registered = Absolute(DataSource::RegisteredDatabase(DataSource::MainName)) == file;
    if (!hasPictures && !registered)
        return std::nullopt; // a new home
    return QString("The database %1 is missing, but Korvel has been used in %2 before.\nKorvel does not start over "
                   "with an empty database there. Put the file back or restore it from a backup, or choose "
                   "another home folder to start anew.")
        .arg(file, QDir::cleanPath(QFileInfo(home).absoluteFilePath()));
}

} // namespace DatabaseFile
