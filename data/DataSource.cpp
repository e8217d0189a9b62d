#include "DataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <odbcinst.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

// The installer library's own lookup of the user's data-source file ($ODBCINI, else the account's home folder).
// It is exported but declared only in the library's private header; using it keeps this program's idea of
// the file the same as every other ODBC program's.
extern "C" BOOL _odbcinst_UserINI(char* fileName, BOOL verify);

namespace DataSource {

namespace {

QString g_lastError;

bool Fail(const QString& why) {
    g_lastError = why;
    return false;
}

QString Absolute(const QString& file) {
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// One line of the data-source file as the installer library reads it: comments start with '#' or ';', a
// section with '[', and a key is separated from its value by the first '='; blanks around both are dropped.
struct IniLine {
    enum Kind { Blank, Comment, Section, Key } kind = Blank;
    QString name; // the section's name or the key
    QString value;
};

IniLine ParseLine(const QByteArray& raw) {
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.isEmpty())
        return {};
    if (text[0] == '#' || text[0] == ';')
        return {IniLine::Comment, {}, {}};
    if (text[0] == '[') {
        const qsizetype end = text.indexOf(']');
        return {IniLine::Section, text.mid(1, end < 0 ? -1 : end - 1).trimmed(), {}};
    }
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return {IniLine::Key, text, {}};
    return {IniLine::Key, text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
}

// The lines (first, last) of every section called name, as the installer library matches names (without
// regard to case): from its heading to its last key. Blank lines and comments after the last key stay with
// whatever follows them.
QList<std::pair<qsizetype, qsizetype>> SectionsNamed(const QList<QByteArray>& lines, const QString& name) {
    QList<std::pair<qsizetype, qsizetype>> sections;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const IniLine line = ParseLine(lines[i]);
        if (line.kind == IniLine::Section) {
            inside = line.name.compare(name, Qt::CaseInsensitive) == 0;
            if (inside)
                sections.append({i, i});
        } else if (inside && line.kind == IniLine::Key) {
            sections.last().second = i;
        }
    }
    return sections;
}

// Whether the section holds exactly these keys with these values.
bool Holds(const QList<QByteArray>& lines, std::pair<qsizetype, qsizetype> section, const QList<Attribute>& entry) {
    QList<Attribute> found;
    for (qsizetype i = section.first + 1; i <= section.second; ++i) {
        const IniLine line = ParseLine(lines[i]);
        if (line.kind == IniLine::Key)
            found.append({line.name, line.value});
    }
    if (found.size() != entry.size())
        return false;
    for (const Attribute& wanted : entry) {
        const auto match = std::find_if(found.cbegin(), found.cend(), [&](const Attribute& a) {
            return a.key.compare(wanted.key, Qt::CaseInsensitive) == 0 && a.value == wanted.value;
        });
        if (match == found.cend())
            return false;
    }
    return true;
}

// The installer library keeps the values it has read for some seconds, and forgets them only when it writes a
// file itself. A write of its own to a scratch file of no meaning makes its next read see the replaced file.
void ForgetInstallerCache() {
    QTemporaryFile scratch(QDir::tempPath() + "/korvel-ini-XXXXXX");
    if (!scratch.open())
        return;
    const QByteArray name = QFile::encodeName(QFileInfo(scratch.fileName()).absoluteFilePath());
    // A file name with "odbcinst" in it would make the library write its driver list instead.
    if (!name.contains("odbcinst") && !name.contains("ODBCINST"))
        SQLWritePrivateProfileString("scratch", nullptr, nullptr, name.constData());
}

// The rename into a folder lasts only once the folder itself is on the disk.
void SyncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Puts entry (or, without one, nothing) in the place of the user data source `name`, and leaves every other
// line of the file as it was. The new file is written whole beside the old one and renamed over it, so a kill at
// any moment leaves one of the two.
bool ReplaceEntry(const QString& name, const std::optional<QList<Attribute>>& entry) {
    const QString file = UserIniFile();
    if (file.isEmpty())
        return Fail("The user's data-source file is not known.");
    QByteArray old;
    if (QFileInfo::exists(file)) {
        QFile current(file);
        if (!current.open(QIODevice::ReadOnly))
            return Fail(QString("%1 could not be read: %2").arg(file, current.errorString()));
        old = current.readAll();
    }
    QList<QByteArray> lines = old.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, or an empty file
    const QList<std::pair<qsizetype, qsizetype>> sections = SectionsNamed(lines, name);
    if (!entry && sections.isEmpty())
        return true;
    if (entry && sections.size() == 1 && Holds(lines, sections.first(), *entry))
        return true;

    QList<QByteArray> block;
    if (entry) {
        block.append('[' + name.toUtf8() + ']');
        for (const Attribute& attribute : *entry)
            block.append(attribute.key.toUtf8() + '=' + attribute.value.toUtf8());
    }
    // From the last one up, so that the earlier lines keep their numbers; the entry takes the first one's place.
    for (qsizetype i = sections.size() - 1; i >= 0; --i) {
        const auto [first, last] = sections[i];
        lines.remove(first, last - first + 1);
        if (i == 0 && entry) {
            for (qsizetype k = 0; k < block.size(); ++k)
                lines.insert(first + k, block[k]);
        } else {
            // The blank lines that set it apart go with it: those after it, or before it at the end of the file.
            qsizetype from = first;
            qsizetype to = first;
            while (to < lines.size() && ParseLine(lines[to]).kind == IniLine::Blank)
                ++to;
            if (to == lines.size())
                while (from > 0 && ParseLine(lines[from - 1]).kind == IniLine::Blank)
                    --from;
            lines.remove(from, to - from);
        }
    }
    if (sections.isEmpty()) {
        if (!lines.isEmpty() && ParseLine(lines.last()).kind != IniLine::Blank)
            lines.append(QByteArray());
        lines.append(block);
    }
    const QByteArray text = lines.isEmpty() ? QByteArray() : lines.join('\n') + '\n';

    // QSaveFile writes beside the file (beside a link's target), flushes to the disk and renames over it, and
    // gives the new file the old one's permissions.
    QSaveFile replacement(file);
    if (!replacement.open(QIODevice::WriteOnly) || replacement.write(text) != text.size() || !replacement.commit())
        return Fail(QString("%1 could not be written: %2").arg(file, replacement.errorString()));
    SyncFolder(QFileInfo(QFileInfo(file).canonicalFilePath()).absolutePath());
    ForgetInstallerCache();
    return true;
}

// Reads go through the user's file only; the mode is put back so later lookups see both files.
class UserDsnMode {
public:
    UserDsnMode() { SQLSetConfigMode(ODBC_USER_DSN); }
    ~UserDsnMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
};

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
        QByteArray value = attribute.value.toUtf8();
        if (attribute.key == KeyDatabase) {
            value = "file://" + QFile::encodeName(attribute.value).toPercentEncoding("/");
            // A log with content is part of the database: only then is it read, through its index.
            if (journal == Journal::ReadOnly)
                value += QFileInfo(attribute.value + "-wal").size() > 0 ? "?mode=ro" : "?mode=ro&immutable=1";
        }
        text += attribute.key.toUtf8() + '=' + value + ';';
    }
    return text;
}

bool Register(const QString& dsnName, const QString& databaseFile) {
    g_lastError.clear();
    const QList<Attribute> entry = EntryFor(databaseFile);
    for (const Attribute& attribute : entry) {
        // The file has one line per key and drops blanks around values: such a value would come back changed.
        if (attribute.value.contains('\n') || attribute.value.contains('\r') ||
            attribute.value != attribute.value.trimmed())
            return Fail(QString("The value \"%1\" of %2 cannot be kept in the data-source file.")
                            .arg(attribute.value, attribute.key));
    }
    return ReplaceEntry(dsnName, entry);
}

bool Remove(const QString& dsnName) {
    g_lastError.clear();
    return ReplaceEntry(dsnName, std::nullopt);
}

QString RegisteredDatabase(const QString& dsnName) {
    UserDsnMode mode;
    QByteArray value(4096, '\0');
    const int length = SQLGetPrivateProfileString(dsnName.toUtf8().constData(), KeyDatabase, "", value.data(),
                                                  int(value.size()), "odbc.ini");
    return length > 0 ? QString::fromUtf8(value.constData()) : QString();
}

QString UserIniFile() {
    char name[FILENAME_MAX + 1] = {};
    if (!_odbcinst_UserINI(name, false))
        return {};
    return QFile::decodeName(name);
}

QString DatabaseFileUnder(const QString& folder) {
    return folder + "/res/" + DatabaseFileName;
}

QString LastError() {
    return g_lastError;
}

} // namespace DataSource
