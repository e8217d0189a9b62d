#include "Connection.h"
#include "CycleFixture.h"
#include "DataSource.h"
#include "DatabaseFile.h"
#include "FakePage.h"
#include "ProbeTable.h"
#include "ProcessState.h"
#include "Statement.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <odbcinst.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The user data-source file as the driver manager wrote it.
QMap<QString, QString> DsnEntry(const TempDatabase& db, const QString& dsn) {
    QSettings ini(db.OdbcIni(), QSettings::IniFormat);
    ini.beginGroup(dsn);
    QMap<QString, QString> entry;
    for (const QString& key : ini.childKeys())
        entry.insert(key, ini.value(key).toString());
    return entry;
}

// The file's identity and last change: a file replaced by a rename gets another inode.
struct FileStamp {
    ino_t inode = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp Stamp(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_ino, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

QByteArray EntryText(const QString& file) {
    return "[LumoraDB]\nDriver=SQLite3\nDatabase=" + file.toUtf8() + "\nJournalMode=WAL\nTimeout=1500\nNoCreat=1\n";
}

// What the handheld's conduit sees: a connection through the data source's name, as any ODBC program makes it.
std::optional<qint64> CountThroughDataSource(const QString& sql) {
    EnvHandle environment;
    ConnectionHandle connection;
    if (!environment.Allocate(SQL_NULL_HANDLE).Ok())
        return std::nullopt;
    SQLSetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QByteArray name = DataSource::MainName;
    if (!connection.Allocate(environment.Get()).Ok() ||
        !SQL_SUCCEEDED(
            SQLConnect(connection.Get(), reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS, nullptr, 0, nullptr, 0)))
        return std::nullopt;
    return CStatement::OpenOn(connection.Get()).ScalarInt(sql);
}

// A user's own data-source file: other sources, a comment, blank lines.
const QByteArray kOthers = "# my sources\n[ODBC]\nTrace = No\n\n[Pets]\nDriver = SQLite3\nDatabase = /srv/pets;v2.db\n"
                           "; kept for the vet\nTimeout=500\n";

} // namespace

TEST(DataSourceTest, RegistersAUserDsnForTheSqliteDriverAndReplacesIt) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());

    ASSERT_TRUE(DataSource::Register("LumoraDB", "/somewhere/else/res/LumoraDB.mdb"));
    ASSERT_TRUE(SQLWritePrivateProfileString("LumoraDB", "NoTXN", "1", "odbc.ini")); // a key of an older entry
    ASSERT_TRUE(DataSource::Register("LumoraDB", db.DatabaseFile()));
    const auto entry = DsnEntry(db, "LumoraDB");
    EXPECT_EQ(entry.value("Driver"), "SQLite3");
    EXPECT_EQ(entry.value("Database"), db.DatabaseFile());
    EXPECT_EQ(entry.value("JournalMode"), "WAL");
    EXPECT_EQ(entry.value("Timeout"), "1500");
    EXPECT_FALSE(entry.contains("NoTXN")) << "a replaced entry keeps none of the old keys";
    EXPECT_EQ(DataSource::RegisteredDatabase("LumoraDB"), db.DatabaseFile());
    // Written to the user file only: the machine's system list stays untouched.
    QFile user(db.OdbcIni());
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    EXPECT_TRUE(user.readAll().contains("[LumoraDB]"));
    QFile system("/etc/odbc.ini");
    if (system.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(system.readAll().contains("LumoraDB"));
    }

    EXPECT_TRUE(DataSource::Remove("LumoraDB"));
    EXPECT_TRUE(DataSource::RegisteredDatabase("LumoraDB").isEmpty());
    EXPECT_TRUE(DataSource::Remove("LumoraDB")) << "removing an absent entry is not a failure";
}

// Registration at every start rewrites the user's file only when the entry is missing or differs, and then
// changes that entry alone.
TEST(DataSourceTest, AnEntryIsWrittenOnlyWhenItDiffersAndNothingElseOfTheFileChanges) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    EXPECT_EQ(DataSource::UserIniFile(), db.OdbcIni());
    ASSERT_TRUE(TempDatabase::WriteFile(db.OdbcIni(), kOthers));

    ASSERT_TRUE(DataSource::Register("LumoraDB", db.DatabaseFile()));
    EXPECT_EQ(TempDatabase::ReadFile(db.OdbcIni()), kOthers + "\n" + EntryText(db.DatabaseFile()));
    const FileStamp registered = Stamp(db.OdbcIni());
    ASSERT_NE(registered.inode, 0u);

    // A start in the same home, and the same file named another way: nothing is written.
    ProcessState::Reset();
    {
        ProbeTable first("UserDB", "");
        EXPECT_TRUE(first.IsConnected());
    }
    EXPECT_TRUE(DataSource::Register("LumoraDB", db.Home() + "/images/../res/LumoraDB.mdb"));
    EXPECT_EQ(Stamp(db.OdbcIni()), registered);

    // Another home: the entry is replaced where it stands, by a new file.
    const QString other = db.Home() + "/other/res/LumoraDB.mdb";
    ASSERT_TRUE(DataSource::Register("LumoraDB", other));
    EXPECT_EQ(TempDatabase::ReadFile(db.OdbcIni()), kOthers + "\n" + EntryText(other));
    EXPECT_NE(Stamp(db.OdbcIni()).inode, registered.inode);

    // A path that a line of the file cannot hold is refused, and the file stays as it was.
    EXPECT_FALSE(DataSource::Register("LumoraDB", db.Home() + "/two\nlines/res/LumoraDB.mdb"));
    EXPECT_FALSE(DataSource::LastError().isEmpty());
    EXPECT_EQ(TempDatabase::ReadFile(db.OdbcIni()), kOthers + "\n" + EntryText(other));

    EXPECT_TRUE(DataSource::Remove("LumoraDB"));
    EXPECT_EQ(TempDatabase::ReadFile(db.OdbcIni()), kOthers);
}

// The installer library keeps what it read for a while; the conduit's driver and RegisteredDatabase read
// through it, so a replaced entry must be what the next read in the same process sees.
TEST(DataSourceTest, TheInstallerLibraryReadsTheReplacedEntryInTheSameProcess) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    const QString files[] = {db.Home() + "/a/res/LumoraDB.mdb", db.Home() + "/b/res/LumoraDB.mdb",
                             db.Home() + "/a/res/LumoraDB.mdb"};
    for (const QString& file : files) {
        ASSERT_TRUE(DataSource::Register("LumoraDB", file)) << qPrintable(DataSource::LastError());
        EXPECT_EQ(DataSource::RegisteredDatabase("LumoraDB"), file);
    }
    ASSERT_TRUE(DataSource::Remove("LumoraDB"));
    EXPECT_TRUE(DataSource::RegisteredDatabase("LumoraDB").isEmpty());
}

// The same file the driver manager's own tool names, also without ODBCINI.
TEST(DataSourceTest, TheUserFileIsWhereTheDriverManagerLooksForIt) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    const QByteArray odbcIni = qgetenv("ODBCINI");
    qunsetenv("ODBCINI");
    const QString file = DataSource::UserIniFile();
    QProcess tool;
    tool.start("odbcinst", {"-j"});
    const bool ran = tool.waitForFinished(10000) && tool.exitCode() == 0;
    qputenv("ODBCINI", odbcIni);
    if (!ran)
        GTEST_SKIP() << "odbcinst is not installed";
    EXPECT_TRUE(QString::fromLocal8Bit(tool.readAllStandardOutput()).contains(": " + file + "\n")) << qPrintable(file);
    EXPECT_EQ(DataSource::UserIniFile(), db.OdbcIni());
}

TEST(DataSourceTest, ConnectionUsesWalAndALongHomePathWorks) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    // A path far beyond the 127 characters an attribute string would allow.
    const QString deep = db.Home() + "/" + QString(60, 'a') + "/" + QString(60, 'b') + "/" + QString(60, 'c');
    ASSERT_TRUE(QDir().mkpath(deep + "/res"));
    ASSERT_TRUE(QFile::copy(db.DatabaseFile(), DataSource::DatabaseFileUnder(deep)));
    ASSERT_GT(DataSource::DatabaseFileUnder(deep).size(), 200);
    ASSERT_EQ(db.QueryInt("select count(*) from tips").value_or(-1), 0); // the fixture connects to its own file

    EnvHandle env;
    ConnectionHandle conn;
    StatementHandle stmt;
    ASSERT_TRUE(Connect(env, conn, stmt, DataSource::DatabaseFileUnder(deep)))
        << qPrintable(LastConnectStatus().Text());
    CStatement statement(std::move(stmt));
    ASSERT_TRUE(statement.Execute("PRAGMA journal_mode"));
    ASSERT_TRUE(statement.Fetch());
    EXPECT_EQ(statement.Text(1).value_or(""), "wal");
    statement.CloseCursor();
    EXPECT_TRUE(statement.Execute("INSERT INTO tips VALUES (1, 'deep', 99)"));
    EXPECT_TRUE(QFile::exists(DataSource::DatabaseFileUnder(deep) + "-wal"));
    EXPECT_EQ(db.QueryInt("select count(*) from tips").value_or(-1), 0) << "the fixture's file is not the one used";
}

TEST(DataSourceTest, MissingDatabaseFileGivesAnEmptyCursorNotAnEmptyNewFile) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    const QString missing = db.Home() + "/nowhere/res/LumoraDB.mdb";
    ASSERT_TRUE(QDir().mkpath(db.Home() + "/nowhere/res"));
    ProcessState::SetDatabaseFile(missing);
    ProcessState::SetSetupDone(true); // keep the first-cursor set-up from taking the home's file

    ProbeTable cursor("UserDB", "");
    FakePage page;
    EXPECT_FALSE(cursor.IsConnected());
    EXPECT_EQ(cursor.Count(), 0);
    EXPECT_TRUE(cursor.InAddMode());
    cursor.Load({}, page);
    EXPECT_EQ(cursor.shown, 0);
    EXPECT_FALSE(cursor.FetchRecord());
    EXPECT_EQ(cursor.NewId(), 2);
    CRecordValues values;
    values.Set("UserName", "lost");
    RecordingDialogs dialogs;
    Dialogs::Install(&dialogs);
    EXPECT_FALSE(cursor.InsertRecord(values));
    Dialogs::Install(nullptr);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("The database " + missing + " is gone"))
        << qPrintable(dialogs.boxes[0].text);
    EXPECT_FALSE(QFile::exists(missing)) << "the driver must not create a database where none is";
}

// A connection-string value ends at the first ';' for the driver, and odbc.ini lines have their own signs: none
// of them may keep a home from working, nor send its writes anywhere but its own file.
TEST(DataSourceTest, AHomeWhoseFolderNameHoldsAnySignWorksAndWritesItsOwnFile) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    db.CloseConnection();
    const QString names[] = {
        "semi;colon = eq [section] #hash",           "{braces}; and }back{ ;",
        "quote's \"double\" 100%41 ?q=1&x #frag",    "file:not a uri",
        QString::fromUtf8("ünïcødé 日本 tab\there"),
    };
    int id = 10;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString home = db.Home() + "/homes/" + name;
        const QString file = DataSource::DatabaseFileUnder(home);
        ASSERT_TRUE(QDir().mkpath(home + "/res"));
        ASSERT_TRUE(QFile::copy(db.DatabaseFile(), file));
        ASSERT_TRUE(QDir::setCurrent(home));
        ProcessState::Reset(); // a program started in this home
        EXPECT_EQ(DatabaseFile::Problem(file), std::nullopt);
        {
            ProbeTable first("UserDB", "");
            ASSERT_TRUE(first.IsConnected()) << qPrintable(LastConnectStatus().Text());
            EXPECT_EQ(ProcessState::DatabaseFile(), file);
            EXPECT_TRUE(first.Execute("INSERT INTO UserDB (ID, UserName) VALUES (?, 'in its home')", {++id}))
                << qPrintable(first.LastWriteStatus().Text());
            EXPECT_EQ(DataSource::RegisteredDatabase(DataSource::MainName), file) << "the conduit's entry names it";
            EXPECT_EQ(CountThroughDataSource(QString("select count(*) from UserDB where ID = %1").arg(id)), 1)
                << "and the conduit reaches it through the entry";

            // Another home's start points the data source at its own file meanwhile; a connection made after
            // that still opens this home's.
            ASSERT_TRUE(DataSource::Register(DataSource::MainName, db.DatabaseFile()));
            ProbeTable later("UserDB", "");
            EXPECT_TRUE(later.Execute("INSERT INTO UserDB (ID, UserName) VALUES (?, 'later')", {++id}))
                << qPrintable(later.LastWriteStatus().Text());
        }
        EXPECT_EQ(CycleFixture::CountIn(
                      file, QString("select count(*) from UserDB where ID in (%1, %2)").arg(id - 1).arg(id)),
                  2);
        EXPECT_EQ(CycleFixture::CountIn(db.DatabaseFile(), "select count(*) from UserDB"), 0);
    }
}

TEST(FirstCursorTest, RegistersTheHomeDatabaseAndInitialisesTheSharedValues) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (4, 'four'), (2, 'two'), (6, 'six')"));
    db.CloseConnection();
    // The program registers on its own at start; a stale entry must not survive.
    ASSERT_TRUE(DataSource::Register("LumoraDB", "/stale/res/LumoraDB.mdb"));
    ProcessState::PendingActualNavigation() = {1, 1, 40};

    ProbeTable first("ExSetupDB", " where ExGroup = 0");
    EXPECT_TRUE(first.IsConnected()) << qPrintable(LastConnectStatus().Text());
    EXPECT_EQ(DataSource::RegisteredDatabase("LumoraDB"), QDir::currentPath() + "/res/LumoraDB.mdb");
    EXPECT_TRUE(ProcessState::SetupDone());
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
    EXPECT_EQ(ProcessState::PendingActualNavigation().flag, 0);
    EXPECT_EQ(ProcessState::PendingActualNavigation().category, 0);
    EXPECT_EQ(ProcessState::PendingActualNavigation().day, 1);
    EXPECT_EQ(first.TableName(), "ExSetupDB");
    EXPECT_EQ(first.Filter(), " where ExGroup = 0");

    // Later cursors only connect.
    ProcessState::SetCurrentUserId(6);
    ProbeTable second("UserDB", "");
    EXPECT_EQ(ProcessState::CurrentUserId(), 6);
    EXPECT_EQ(second.Count(), 3);
}

TEST(FirstCursorTest, EmptyUserTableLeavesNoCurrentUser) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    ProbeTable first("UserDB", "");
    EXPECT_TRUE(first.IsConnected());
    EXPECT_EQ(ProcessState::CurrentUserId(), 0);
}

TEST(ReconnectTest, BackupModeMovesCursorsToTheBackupFile) {
    TempDatabase db;
    ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (1, 'live')"));
    const QString backup = db.Home() + "/res/LumxBKlive_1_1_1_2024.mdb";
    ASSERT_TRUE(db.Exec("VACUUM INTO ?", {backup}));
    ASSERT_TRUE(db.Exec("UPDATE UserDB SET UserName = 'changed since'"));

    ProbeTable cursor("UserDB", "");
    FakePage page;
    cursor.First({}, page);
    ASSERT_TRUE(cursor.lastRow);
    EXPECT_EQ(cursor.lastRow->Text(2), "changed since");

    ProcessState::SetBackupFile(backup);
    EXPECT_TRUE(ProcessState::InBackupMode());
    ASSERT_TRUE(cursor.Reconnect()) << qPrintable(LastConnectStatus().Text());
    cursor.Open("UserDB", "");
    cursor.First({}, page);
    ASSERT_TRUE(cursor.lastRow);
    EXPECT_EQ(cursor.lastRow->Text(2), "live");

    ProbeTable later("UserDB", "");
    later.First({}, page);
    ASSERT_TRUE(later.lastRow);
    EXPECT_EQ(later.lastRow->Text(2), "live") << "a cursor made in backup mode opens the backup";
    EXPECT_EQ(DataSource::RegisteredDatabase(DataSource::MainName), db.DatabaseFile())
        << "the conduit's data source stays on the live file";

    ProcessState::SetBackupFile({});
    EXPECT_FALSE(ProcessState::InBackupMode());
    ASSERT_TRUE(cursor.Reconnect());
    cursor.Open("UserDB", "");
    cursor.First({}, page);
    EXPECT_EQ(cursor.lastRow->Text(2), "changed since");
}
