// "korvel --demo" as a user runs it, on an account that already has a home, a data source and settings of
// its own: the demo runs on a full demo home of its own, and afterwards every file of the account is as it
// was and the demo's folder is gone.
#include "CycleFixture.h"
#include "ProgramProcesses.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Every file under a folder (hidden ones too) with its bytes, by path relative to the folder.
QMap<QString, QByteArray> Tree(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

bool Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class DemoRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        // The account: its home folder with the data-source file where the ODBC installer library looks
        // without ODBCINI, its settings (the registry file) and its Korvel home, a database with a user.
        const QString db = account + "/.local/share/Korvel/res/LumoraDB.mdb";
        QDir().mkpath(QFileInfo(db).path());
        ASSERT_TRUE(QFile::copy(KORVEL_TEMPLATE_DIR "/res/LumoraDB.mdb", db));
        ASSERT_TRUE(CycleFixture::ExecIn(db, "INSERT INTO UserDB VALUES (2, 'Own User', 'Mine', 0, 78)"));
        QDir().mkpath(account + "/.local/share/Korvel/images");
        ASSERT_TRUE(
            QFile::copy(KORVEL_TEMPLATE_DIR "/images/not.jpg", account + "/.local/share/Korvel/images/not.jpg"));
        ASSERT_TRUE(Write(account + "/.odbc.ini", "[LumoraDB]\nDriver=SQLite3\nDatabase=" + db.toUtf8() + "\n"));
        ASSERT_TRUE(Write(account + "/.config/Korvel/registry.ini",
                          "[Software]\nMicrosoft\\windows\\CurrentVersion\\LumoraKey15\\ShowTip=1\n"));
        QDir().mkpath(scratch.filePath("tmp"));
        QDir().mkpath(scratch.filePath("runtime"));
        QFile::setPermissions(scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"ODBCINI", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "KORVEL_TEMPLATE_DIR"})
            env.remove(name);
        env.insert("HOME", account);
        env.insert("TMPDIR", scratch.filePath("tmp"));
        env.insert("XDG_RUNTIME_DIR", scratch.filePath("runtime"));
        env.insert("KORVEL_IPC_NAME", QString("korvel-demo-test-%1").arg(QCoreApplication::applicationPid()));
        before = Tree(account);
    }

    QString Ask(const QStringList& arguments) {
        ProgramProcesses client(KORVEL_BINARY, {}, scratch.path());
        client.env = env;
        return client.Ask(arguments);
    }

    QTemporaryDir scratch;
    QString account = scratch.filePath("account");
    QProcessEnvironment env;
    QMap<QString, QByteArray> before;
};

} // namespace

TEST_F(DemoRun, RunsOnAFilledHomeOfItsOwnAndLeavesTheAccountsHomeDataSourceAndSettingsAsTheyWere) {
    ASSERT_GE(before.size(), 4);
    QProcess korvel;
    korvel.setProcessEnvironment(env);
    korvel.setProcessChannelMode(QProcess::SeparateChannels);
    korvel.start(KORVEL_BINARY, {"--demo"});
    ASSERT_TRUE(korvel.waitForStarted());

    // The demo says where its home is once the home is filled, then opens its window.
    QString home;
    QElapsedTimer timer;
    timer.start();
    while (home.isEmpty() && timer.elapsed() < 60000 && korvel.state() == QProcess::Running) {
        korvel.waitForReadyRead(500);
        const QString out = QString::fromUtf8(korvel.readAllStandardOutput());
        const qsizetype at = out.indexOf("Korvel demo home: ");
        if (at >= 0)
            home = out.mid(at + 18).section('\n', 0, 0).trimmed();
    }
    ASSERT_FALSE(home.isEmpty()) << "the demo did not say where its home is";
    EXPECT_TRUE(home.startsWith(scratch.filePath("tmp"))) << home.toStdString();
    QString state;
    while (state.isEmpty() && timer.elapsed() < 90000) {
        state = Ask({"--state"});
        QThread::msleep(200);
    }
    EXPECT_FALSE(state.isEmpty()) << "the demo's window never answered";

    const QString db = home + "/res/LumoraDB.mdb";
    EXPECT_EQ(CycleFixture::CountIn(db, "select count(*) from UserDB"), 2);
    EXPECT_EQ(CycleFixture::CountIn(db, "select count(*) from UserDB where UserName = 'Own User'"), 0);
    EXPECT_GT(CycleFixture::CountIn(db, "select count(*) from DailyUpperBodyDB where category = 1").value_or(0), 25);
    EXPECT_GT(CycleFixture::CountIn(db, "select count(*) from MeasBitmapDB").value_or(0), 20);
    EXPECT_EQ(QDir(home + "/res").entryList({"LumxBK*.mdb"}).size(), 1);
    // The data source the program registers names the demo's database, in the demo's own file.
    QFile demoIni(QFileInfo(home).path() + "/odbc.ini");
    ASSERT_TRUE(demoIni.open(QIODevice::ReadOnly));
    EXPECT_TRUE(demoIni.readAll().contains(QFile::encodeName(QFileInfo(db).absoluteFilePath())));

    EXPECT_FALSE(Ask({"--command", "32772"}).isEmpty());
    ASSERT_TRUE(korvel.waitForFinished(60000));
    EXPECT_EQ(korvel.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(home).path())) << "the demo folder stayed";
    EXPECT_EQ(Tree(account), before);
}
