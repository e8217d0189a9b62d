#include "DataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <odbcinst.h>

namespace DataSource {

namespace {

QString g_lastError;

// The installer library keeps its errors in a queue of its own; read them while they are fresh.
void CollectInstallerError(const char* step) {
    QString text;
    for (WORD i = 1; i <= 8; ++i) {
        DWORD code = 0;
        char message[SQL_MAX_MESSAGE_LENGTH] = {};
        WORD length = 0;
        if (SQLInstallerError(i, &code, message, sizeof message, &length) != SQL_SUCCESS)
            break;
        if (!text.isEmpty())
            text += "; ";
        text += QString::fromUtf8(message);
    }
    g_lastError = QString("%1 failed%2").arg(step, text.isEmpty() ? QString() : ": " + text);
}

// Writes go to the user's odbc.ini only; the mode is put back so later lookups see both files.
class UserDsnMode {
public:
    UserDsnMode() { SQLSetConfigMode(ODBC_USER_DSN); }
    ~UserDsnMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
};

bool WriteKey(const QByteArray& dsn, const char* key, const QByteArray& value) {
    if (SQLWritePrivateProfileString(dsn.constData(), key, value.constData(), "odbc.ini"))
        return true;
    CollectInstallerError(key);
    return false;
}

QString Absolute(const QString& file) {
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

} // namespace

QList<Attribute> EntryFor(const QString& databaseFile, Journal journal) {
    QList<Attribute> entry{{KeyDriver, DriverName}, {KeyDatabase, Absolute(databaseFile)}};
    if (journal == Journal::Wal)
        entry.append(Attribute{KeyJournalMode, JournalMode});
    entry.append(Attribute{KeyTimeout, TimeoutMs});
    entry.append(Attribute{KeyNoCreate, "1"});
    return entry;
}

QByteArray ConnectionString(const QString& databaseFile, Journal journal) {
    QByteArray text;
    for (const Attribute& attribute : EntryFor(databaseFile, journal)) {
        const QByteArray value = attribute.key == KeyDatabase
                                     ? "file://" + QFile::encodeName(attribute.value).toPercentEncoding("/")
                                     : attribute.value.toUtf8();
        text += attribute.key.toUtf8() + '=' + value + ';';
    }
    return text;
}

bool Register(const QString& dsnName, const QString& databaseFile) {
    const QByteArray dsn = dsnName.toUtf8();
    UserDsnMode mode;
    g_lastError.clear();
    // SQLWriteDSNToIni removes an existing entry itself, so no stale key of an older entry survives.
    if (!SQLWriteDSNToIni(dsn.constData(), DriverName)) {
        CollectInstallerError("SQLWriteDSNToIni");
        return false;
    }
    for (const Attribute& attribute : EntryFor(databaseFile))
        if (attribute.key != KeyDriver && !WriteKey(dsn, attribute.key.toUtf8().constData(), attribute.value.toUtf8()))
            return false;
    return true;
}

bool Remove(const QString& dsnName) {
    UserDsnMode mode;
    g_lastError.clear();
    SQLRemoveDSNFromIni(dsnName.toUtf8().constData());
    // Deleting the section once more through the profile writer also empties the installer library's
    // cache of profile values, which SQLRemoveDSNFromIni leaves stale within the process.
    SQLWritePrivateProfileString(dsnName.toUtf8().constData(), nullptr, nullptr, "odbc.ini");
    // unixODBC answers false for a name that was never there; what matters is that it is gone now.
    char value[16] = {};
    SQLGetPrivateProfileString(dsnName.toUtf8().constData(), KeyDriver, "", value, sizeof value, "odbc.ini");
    if (value[0] == '\0')
        return true;
    CollectInstallerError("SQLRemoveDSNFromIni");
    return false;
}

QString RegisteredDatabase(const QString& dsnName) {
    UserDsnMode mode;
    QByteArray value(4096, '\0');
    const int length = SQLGetPrivateProfileString(dsnName.toUtf8().constData(), KeyDatabase, "", value.data(),
                                                  int(value.size()), "odbc.ini");
    return length > 0 ? QString::fromUtf8(value.constData()) : QString();
}

QString DatabaseFileUnder(const QString& folder) {
    return folder + "/res/" + DatabaseFileName;
}

QString LastError() {
    return g_lastError;
}

} // namespace DataSource
