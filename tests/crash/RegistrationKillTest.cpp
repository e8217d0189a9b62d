// The data source registered while the registering program is killed with SIGKILL at random moments: the
// user's data-source file is never left empty or half-written, and the user's other sources, comments and
// blank lines never change.
#include "DataSource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QByteArray EntryText(const QString& file) {
    return "[LumoraDB]\nDriver=SQLite3\nDatabase=" + file.toUtf8() + "\nJournalMode=WAL\nTimeout=1500\nNoCreat=1\n";
}

// Runs the registrar until it has said it is ready, then kills it after killAfterMs. False when it ended by
// itself (a registration failed) or never got ready.
bool RegisterAndKill(const QStringList& arguments, int killAfterMs) {
    QProcess registrar;
    registrar.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    registrar.start(KORVEL_REGISTRAR, arguments);
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    while (!output.contains("ready\n") && registrar.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
        registrar.waitForReadyRead(20);
        output += registrar.readAllStandardOutput();
    }
    if (!output.contains("ready\n"))
        return false;
    registrar.waitForFinished(killAfterMs);
    registrar.kill();
    registrar.waitForFinished(10000);
    return registrar.exitStatus() == QProcess::CrashExit;
}

} // namespace

TEST(RegistrationKills, TheUsersFileHoldsTheOldEntryOrTheNewOneWholeAfterEveryKill) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.path() + "/odbc.ini";
    // The user's own sources around an older entry of Korvel's.
    const QByteArray before = "# my data sources\n[ODBC]\nTrace = No\n\n[Pets]\nDriver = SQLite3\n"
                              "Database = /srv/pets;v2.db\n; kept for the vet\nTimeout=500\n\n";
    const QByteArray after = "\n# the accounts\n[Accounts]\nDriver=PostgreSQL Unicode\nServername=localhost\n";
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before + "[LumoraDB]\nDriver=SQLite3\nDatabase=/old/res/LumoraDB.mdb\nNoTXN=1\n" + after);
    file.close();
    const QByteArray odbcIni = qgetenv("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(ini));

    const QString a = dir.path() + "/home;a [1]/res/LumoraDB.mdb";
    const QString b = dir.path() + "/home #b/res/LumoraDB.mdb";
    const QByteArray withA = before + EntryText(a) + after;
    const QByteArray withB = before + EntryText(b) + after;
    ASSERT_TRUE(DataSource::Register(DataSource::MainName, a)) << qPrintable(DataSource::LastError());
    ASSERT_EQ(Read(ini), withA);

    QRandomGenerator random(20240611);
    QElapsedTimer timer;
    timer.start();
    int kills = 0;
    int seenA = 0;
    int seenB = 0;
    while (kills < 200 && timer.elapsed() < 55000) {
        ASSERT_TRUE(RegisterAndKill({DataSource::MainName, a, b}, int(random.bounded(25))))
            << "the registrar ended by itself after " << kills << " kills";
        ++kills;
        const QByteArray now = Read(ini);
        seenA += now == withA;
        seenB += now == withB;
        ASSERT_TRUE(now == withA || now == withB) << "after kill " << kills << ":\n" << now.toStdString();
    }
    qputenv("ODBCINI", odbcIni);
    EXPECT_EQ(kills, 200) << "in " << timer.elapsed() << " ms";
    // Both entries were caught standing, so the kills fell all through the registrations.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
    std::printf(
        "%d kills in %lld ms: %d times the first entry, %d times the second; files left beside: %s\n", kills,
        timer.elapsed(), seenA, seenB,
        qPrintable(QDir(dir.path()).entryList(QDir::Files).filter(QRegularExpression("^odbc\\.ini.")).join(' ')));
}
