#include "SafetyCopy.h"

#include "Clock.h"
#include "DataSource.h"
#include "Statement.h"
#include "VerifiedCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <atomic>

namespace SafetyCopy {

namespace {

const char* const kDateFormat = "yyyy-MM-dd_HHmmss";
// Another connection committing between the counts and the copy makes them two states; the copy is then
// made again, a few times, before the failure is said.
const int kAttempts = 8;
const int kDays = 7;
const int kWeeks = 4;

std::function<void(const QString&)> g_beforeCheck;

// LumoraDB_<date>_<time>[-<n>]_<why>.mdb: the same stem as the live file, so that a copy is recognised as
// Korvel's database whoever looks into the folder.
const QRegularExpression& NamePattern() {
    static const QRegularExpression pattern(R"(^LumoraDB_(\d{4}-\d{2}-\d{2}_\d{6})(?:-(\d+))?_([a-z-]+)\.mdb$)");
    return pattern;
}

QString FolderOf(const QString& home) {
    return QDir(home).absoluteFilePath(Folder);
}

QString LiveFile(const QString& home) {
    return QDir::cleanPath(QFileInfo(DataSource::DatabaseFileUnder(home)).absoluteFilePath());
}

Outcome Failed(const QString& reason) {
    return Outcome{false, {}, reason};
}

// Every table of the database and its rows, in one state when nothing commits meanwhile.
std::optional<QMap<QString, qint64>> CountTables(SQLHDBC connection) {
    CStatement names = CStatement::OpenOn(connection);
    if (!names.Execute("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                       "order by name"))
        return std::nullopt;
    QStringList tables;
    while (names.Fetch())
        tables << names.Text(1).value_or("");
    names.CloseCursor();
    QMap<QString, qint64> counts;
    CStatement count = CStatement::OpenOn(connection);
    for (const QString& table : tables) {
        QString quoted = table;
        quoted.replace('"', "\"\"");
        const std::optional<qint64> rows = count.ScalarInt(QString("select count(*) from \"%1\"").arg(quoted));
        if (!rows)
            return std::nullopt;
        counts.insert(table, *rows);
    }
    return counts;
}

std::optional<qint64> DataVersion(SQLHDBC connection) {
    return CStatement::OpenOn(connection).ScalarInt("PRAGMA data_version");
}

QString Describe(const QMap<QString, qint64>& expected, const std::optional<QMap<QString, qint64>>& found) {
    if (!found)
        return "its tables could not be counted";
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (found->value(it.key(), -1) != it.value())
            return QString("the table %1 holds %2 rows in the copy but %3 in the database")
                .arg(it.key())
                .arg(found->value(it.key(), -1))
                .arg(it.value());
    return "it holds tables the database does not";
}

// Opens the passing copy again and checks it against the live counts.
std::optional<QString> Check(const QString& passing, const QMap<QString, qint64>& expected) {
    {
        VerifiedCopy::FileConnection copy(passing, DataSource::Journal::AsItIs);
        if (!copy.Connected())
            return "the copy could not be opened: " + copy.Status().Text();
        if (const std::optional<QString> problem = VerifiedCopy::IntegrityProblem(copy.Get()))
            return *problem;
        const std::optional<QMap<QString, qint64>> found = CountTables(copy.Get());
        if (found != expected)
            return "The copy is not whole: " + Describe(expected, found) + ".";
    }
    return VerifiedCopy::LogLeftOver(passing);
}

// A name after every copy of the same second, so that the newest is always the one retention keeps.
QString FreeName(const QString& home, const QDateTime& made, const QString& why) {
    const QString stamp = made.toString(kDateFormat);
    int sequence = 0;
    for (const Copy& copy : List(home, false))
        if (copy.made == QDateTime::fromString(stamp, kDateFormat))
            sequence = qMax(sequence, copy.sequence);
    return sequence == 0 ? QString("LumoraDB_%1_%2.mdb").arg(stamp, why)
                         : QString("LumoraDB_%1-%2_%3.mdb").arg(stamp).arg(sequence + 1).arg(why);
}

// Passing files of copies that a program ended halfway (killed, the machine switched off). A copy under way
// takes seconds, so an hour-old one is no longer being made.
void RemoveAbandoned(const QString& folder) {
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo& file : QDir(folder).entryInfoList({".LumoraDB_*.part*"}, QDir::Files | QDir::Hidden))
        if (file.lastModified() < hourAgo)
            QFile::remove(file.absoluteFilePath());
}

void Prune(const QString& home, const QString& spare) {
    const QList<Copy> copies = List(home, false);
    QSet<QString> kept{QDir::cleanPath(QFileInfo(spare).absoluteFilePath())};
    for (const Copy& copy : KeptAfter(copies))
        kept.insert(copy.path);
    for (const Copy& copy : copies)
        if (!kept.contains(copy.path))
            VerifiedCopy::Remove(copy.path);
}

} // namespace

Outcome KeepSafetyCopy(const QString& home, const QString& why, const QString& spare) {
    static const QRegularExpression occasion("^[a-z-]+$");
    if (!occasion.match(why).hasMatch())
        return Failed(QString("\"%1\" cannot name a safety copy.").arg(why));
    const QString live = LiveFile(home);
    if (!QFileInfo(live).isFile())
        return Failed(QString("There is no database to copy at %1.").arg(live));
    const QString folder = FolderOf(home);
    if (!QDir().mkpath(folder))
        return Failed(QString("The folder %1 could not be made.").arg(folder));

    const QDateTime made = Clock::Now();
    // A name of this process and moment only: two programs copying at once never share a passing file.
    static std::atomic<int> g_passingFiles{0};
    const QString passing = QString("%1/.LumoraDB_%2_%3_%4.part")
                                .arg(folder, made.toString(kDateFormat))
                                .arg(QCoreApplication::applicationPid())
                                .arg(++g_passingFiles);
    QString failure;
    {
        // Other writers (the handheld's conduit, the window's own cursors) wait for the copy: a second
        // connection holds the write lock meanwhile, so the counts and the copy see one state even when
        // commits follow each other without a pause. A copy of a home with five full cycles takes tens of
        // milliseconds, well inside the time any writer waits for the lock.
        VerifiedCopy::FileConnection guard(live);
        CStatement hold = CStatement::OpenOn(guard.Get());
        const bool held = guard.Connected() && hold.Execute("BEGIN IMMEDIATE");
        const auto release = qScopeGuard([&] {
            if (held)
                hold.Execute("ROLLBACK");
        });
        VerifiedCopy::FileConnection connection(live);
        if (!connection.Connected())
            return Failed("The database could not be opened for its copy: " + connection.Status().Text());
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            VerifiedCopy::Remove(passing);
            // The counts and the copy are one state when no other connection committed in between: the data
            // version is the same before the counts and after the copy.
            const std::optional<qint64> before = DataVersion(connection.Get());
            const std::optional<QMap<QString, qint64>> counts = CountTables(connection.Get());
            if (!before || !counts) {
                failure = "The database could not be read.";
                break;
            }
            if (const std::optional<QString> copyFailure = VerifiedCopy::CopyInto(connection.Get(), passing)) {
                failure = *copyFailure;
                break;
            }
            if (DataVersion(connection.Get()) != before) {
                failure = "The database kept changing while it was copied (the handheld may be synchronising).";
                continue;
            }
            if (g_beforeCheck)
                g_beforeCheck(passing);
            if (const std::optional<QString> problem = Check(passing, *counts))
                failure = *problem;
            else
                failure.clear();
            break;
        }
    }
    if (!failure.isEmpty()) {
        VerifiedCopy::Remove(passing);
        return Failed(failure);
    }
    const QString target = folder + '/' + FreeName(home, made, why);
    if (const std::optional<QString> placeFailure = VerifiedCopy::PutInPlace(passing, target)) {
        VerifiedCopy::Remove(passing);
        return Failed(*placeFailure);
    }
    // Only now, with a checked copy in place, may older ones go.
    Prune(home, spare);
    RemoveAbandoned(folder);
    return Outcome{true, target, {}};
}

Outcome KeepDailyCopy(const QString& home) {
    for (const Copy& copy : List(home, false))
        if (copy.made.date() == Clock::Today())
            return Outcome{true, copy.path, {}};
    return KeepSafetyCopy(home, "daily");
}

QList<Copy> List(const QString& home, bool readContent) {
    QList<Copy> copies;
    const QDir folder(FolderOf(home));
    for (const QFileInfo& file : folder.entryInfoList({"LumoraDB_*.mdb"}, QDir::Files)) {
        const QRegularExpressionMatch match = NamePattern().match(file.fileName());
        if (!match.hasMatch())
            continue;
        Copy copy;
        copy.path = file.absoluteFilePath();
        copy.fileName = file.fileName();
        copy.made = QDateTime::fromString(match.captured(1), kDateFormat);
        copy.sequence = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        copy.why = match.captured(3);
        copy.size = file.size();
        if (!copy.made.isValid())
            continue;
        if (readContent) {
            VerifiedCopy::FileConnection connection(copy.path, DataSource::Journal::AsItIs);
            CStatement users = CStatement::OpenOn(connection.Get());
            CStatement check = CStatement::OpenOn(connection.Get());
            if (!connection.Connected())
                copy.problem = "It cannot be opened: " + connection.Status().Text();
            else if (check.ScalarInt("select count(*) from pragma_quick_check where quick_check = 'ok'") != 1)
                copy.problem = QString("SQLite's check finds it damaged.");
            else if (!users.Execute("select UserName from UserDB order by ID"))
                copy.problem = "Its users cannot be read: " + users.LastStatus().Text();
            else
                while (users.Fetch())
                    copy.users << users.Text(1).value_or("").trimmed();
        }
        copies << copy;
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.made != b.made ? a.made > b.made : a.sequence > b.sequence;
    });
    return copies;
}

QList<Copy> KeptAfter(const QList<Copy>& copies) {
    QList<Copy> kept;
    QSet<QDate> days;
    QSet<QDate> weeks; // each week by its Monday
    for (const Copy& copy : copies) {
        const QDate day = copy.made.date();
        const QDate monday = day.addDays(1 - day.dayOfWeek());
        bool keep = false;
        if (!days.contains(day) && days.size() < kDays) {
            days.insert(day);
            keep = true;
        }
        if (!weeks.contains(monday) && weeks.size() < kWeeks) {
            weeks.insert(monday);
            keep = true;
        }
        if (keep)
            kept << copy;
    }
    return kept;
}

Outcome PutInPlace(const QString& home, const QString& copyPath) {
    const QString live = LiveFile(home);
    const QFileInfo copy(copyPath);
    if (!NamePattern().match(copy.fileName()).hasMatch() || copy.absolutePath() != FolderOf(home) || !copy.isFile())
        return Failed(QString("%1 is not a safety copy of this home.").arg(copyPath));
    {
        VerifiedCopy::FileConnection connection(copyPath, DataSource::Journal::AsItIs);
        if (!connection.Connected())
            return Failed("The copy could not be opened: " + connection.Status().Text());
        if (const std::optional<QString> problem = VerifiedCopy::IntegrityProblem(connection.Get()))
            return Failed(*problem);
        if (CStatement::OpenOn(connection.Get())
                .ScalarInt("select count(*) from sqlite_master where type = 'table' and name = 'UserDB'") != 1)
            return Failed("The copy holds none of Korvel's tables.");
    }
    if (const std::optional<QString> problem = VerifiedCopy::LogLeftOver(copyPath))
        return Failed(*problem);
    // The log beside the live file belongs to it; the copy must never meet it. While any program (the
    // handheld's conduit, another Korvel) has the file open, the log is there.
    if (QFileInfo::exists(live + "-wal"))
        return Failed(QString("The database %1 is still open in another program (the handheld's "
                              "synchronisation or another Korvel). Close it and try again.")
                          .arg(live));
    if (const std::optional<QString> failure = VerifiedCopy::PutInPlace(copyPath, live))
        return Failed(*failure);
    return Outcome{true, live, {}};
}

void SetBeforeCheck(std::function<void(const QString& passing)> hook) {
    g_beforeCheck = std::move(hook);
}

} // namespace SafetyCopy
