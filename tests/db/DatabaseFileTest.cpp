// The database file itself: damaged files are named at start and never written, a file removed while
// the program runs stops every write with a message, and a home in use is never seeded anew.
#include "DatabaseFile.h"
#include "DataSource.h"
#include "FakePage.h"
#include "HomeFolder.h"
#include "ProbeTable.h"
#include "TempDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The same seed always yields the same bytes, so a failing case repeats exactly. Each byte is
// drawn from 0 to 255.
QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

class DatabaseFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
        db.CloseConnection();
        seed = TempDatabase::ReadFile(TempDatabase::SeedDatabase());
        // The seed must exceed 8 * 4096 bytes. The random-pages case replaces bytes 4096 to 20479,
        // and a third of the seed must still span more than two 4096-byte blocks.
        ASSERT_GT(seed.size(), 8 * 4096);
    }
    TempDatabase db;
    QByteArray seed;
};

} // namespace

TEST_F(DatabaseFileTest, ADamagedFileIsNamedWithWhatToDoAndLeftAsItWas) {
    const int pageSize = 4096;
    QByteArray randomPages = seed;
    // Replaces the four 4096-byte blocks after the first, so the start of the file stays as in the
    // seed and only later content is garbage.
    randomPages.replace(pageSize, 4 * pageSize, RandomBytes(4 * pageSize, 7));
    const struct {
        const char* kind;
        QByteArray bytes;
    } cases[] = {
        {"random bytes", RandomBytes(64 * 1024, 1)},
        {"an empty file", QByteArray()},
        {"a cut-off file", seed.left(seed.size() / 3)},
        {"random pages after page 1", randomPages},
    };
    const QString file = db.Home() + "/res/damaged.mdb";
    // Each case overwrites the same path, so the check sees only the current bytes. The message
    // must name the cleaned path and mention a backup, and the bytes must be unchanged afterwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(TempDatabase::WriteFile(file, c.bytes));
        const std::optional<QString> problem = DatabaseFile::Problem(file);
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains(QDir::cleanPath(file))) << qPrintable(*problem);
        EXPECT_TRUE(problem->contains("backup")) << qPrintable(*problem);
        EXPECT_EQ(TempDatabase::ReadFile(file), c.bytes) << "the check wrote to the file";
    }
    // A path with no file counts as a problem too, and checking it must not create the file.
    EXPECT_TRUE(DatabaseFile::Problem(db.Home() + "/res/none.mdb"));
    EXPECT_FALSE(QFile::exists(db.Home() + "/res/none.mdb"));

    // The seed's bytes at the same path pass, showing that the earlier failures came from the
    // contents and not from the path.
    ASSERT_TRUE(TempDatabase::WriteFile(file, seed));
    EXPECT_EQ(DatabaseFile::Problem(file), std::nullopt);
    EXPECT_EQ(DatabaseFile::Problem(db.DatabaseFile()), std::nullopt);
}

// A sound file that the driver cannot reach is not called damaged: nobody is sent to a backup for it, and the
// sentence says what stands in the way.
TEST_F(DatabaseFileTest, AFileThatCannotBeOpenedIsNotCalledDamaged) {
    // Runs the probe program at KORVEL_FILE_PROBLEM as its own process and returns what it prints.
    // ODBCSYSINI, read by unixODBC, points it at a folder whose odbcinst.ini is the driver list,
    // while an empty folder keeps the machine's settings. Exit code 0 is expected either way, so
    // the problem arrives only as printed text. Error output is forwarded to the test's output.
    auto problemOf = [](const QString& file, const QString& driverFolder) {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!driverFolder.isEmpty())
            environment.insert("ODBCSYSINI", driverFolder);
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(KORVEL_FILE_PROBLEM, {file});
        EXPECT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(probe.exitCode(), 0);
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    };
    const QByteArray bytes = TempDatabase::ReadFile(db.DatabaseFile());
    EXPECT_EQ(problemOf(db.DatabaseFile(), {}), "") << "sound, with the machine's drivers";

    QTemporaryDir noDrivers; // a driver list without the SQLite driver
    ASSERT_TRUE(TempDatabase::WriteFile(noDrivers.path() + "/odbcinst.ini", "[Other]\nDriver=libother.so\n"));
    const QString problem = problemOf(db.DatabaseFile(), noDrivers.path());
    EXPECT_TRUE(problem.contains(db.DatabaseFile())) << qPrintable(problem);
    EXPECT_TRUE(problem.contains("SQLite ODBC driver")) << qPrintable(problem);
    EXPECT_FALSE(problem.contains("backup", Qt::CaseInsensitive)) << qPrintable(problem);
    EXPECT_FALSE(problem.contains("damage", Qt::CaseInsensitive)) << qPrintable(problem);
    // Neither probe changed the file's bytes.
    EXPECT_EQ(TempDatabase::ReadFile(db.DatabaseFile()), bytes);
}

TEST_F(DatabaseFileTest, AFileRemovedWhileRunningStopsEveryWriteWithAMessage) {
    // Message boxes are recorded instead of shown. The cursor and page live in an inner block, so
    // they are gone before the recorder is uninstalled.
    RecordingDialogs dialogs;
    Dialogs::Install(&dialogs);
    {
        ProbeTable cursor("ExSetupDB", "");
        FakePage page;
        cursor.First({}, page);
        // The file is removed after First has gone through the cursor, so every later write meets
        // the missing file.
        ASSERT_TRUE(QFile::remove(db.DatabaseFile()));
        CRecordValues values;
        values.Set("ExName", "lost?");
        EXPECT_FALSE(cursor.StoreRecord(values, "The exercise"));
        cursor.Add({}, page);
        EXPECT_FALSE(cursor.StoreRecord(values, ""));
        EXPECT_FALSE(cursor.Execute("DELETE FROM ExSetupDB"));
    }
    Dialogs::Install(nullptr);
    QStringList texts;
    for (const auto& box : dialogs.boxes)
        texts << box.text;
    // Three failed writes give four boxes. The store with the caption "The exercise" gives the
    // gone message and then a not-saved line (0 and 1). The store with an empty caption gives only
    // the gone message (2), and the DELETE gives one more (3).
    ASSERT_EQ(texts.size(), 4) << qPrintable(texts.join('|'));
    for (int i : {0, 2, 3})
        EXPECT_TRUE(texts[i].startsWith("The database " + db.DatabaseFile() + " is gone")) << qPrintable(texts[i]);
    EXPECT_TRUE(texts[1].startsWith("The exercise was not saved.")) << qPrintable(texts[1]);
    EXPECT_FALSE(QFile::exists(db.DatabaseFile())) << "nothing made a new file in its place";
}

TEST_F(DatabaseFileTest, ACursorWithoutAPageReportsTheMissingFileAsAValueAndShowsNothing) {
    // The data layer's cursor serves programs without pages too: what a user sees of a stopped write is
    // the page binding's decision, so the cursor alone returns the reason and opens no box.
    RecordingDialogs dialogs;
    Dialogs::Install(&dialogs);
    {
        CTableCursor cursor("ExSetupDB", "");
        ASSERT_TRUE(QFile::remove(db.DatabaseFile()));
        CRecordValues values;
        values.Set("ExName", "lost?");
        cursor.EnterAddMode();
        EXPECT_FALSE(cursor.StoreRecord(values));
        // The reason stays on the cursor for its caller, after both a store and a plain statement.
        EXPECT_EQ(cursor.LastWriteStatus().what, "the database file is gone");
        EXPECT_FALSE(cursor.Execute("DELETE FROM ExSetupDB"));
        EXPECT_EQ(cursor.LastWriteStatus().what, "the database file is gone");
    }
    Dialogs::Install(nullptr);
    EXPECT_TRUE(dialogs.boxes.empty()) << qPrintable(dialogs.boxes.front().text);
    EXPECT_FALSE(QFile::exists(db.DatabaseFile())) << "nothing made a new file in its place";
}

TEST_F(DatabaseFileTest, AHomeInUseThatLostItsDatabaseIsNotSeededAgain) {
    const QString home = db.Home() + "/homes";
    // Only an empty new folder is seeded. A folder that already has images/, or whose database
    // path is the one the main data source names, counts as in use and must instead get an error
    // pointing to a backup.
    const struct {
        const char* kind;
        QString folder;
        bool pictures;
        bool registered;
        bool seeded;
    } cases[] = {
        {"new", home + "/new", false, false, true},
        {"with pictures", home + "/pictures", true, false, false},
        {"named by the data source", home + "/registered", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(QDir().mkpath(c.folder));
        if (c.pictures) {
            ASSERT_TRUE(QDir().mkpath(c.folder + "/images"));
        }
        // The main data source names this folder's database only in the registered case; otherwise
        // it names the fixture's database.
        DataSource::Register(DataSource::MainName,
                             c.registered ? DataSource::DatabaseFileUnder(c.folder) : db.DatabaseFile());
        // The template folder is set only around the Seed call and removed right after, so it does
        // not reach later cases or tests.
        qputenv("KORVEL_TEMPLATE_DIR", TempDatabase::TemplateDir().toUtf8());
        QString error;
        EXPECT_EQ(HomeFolder::Seed(c.folder, &error), c.seeded) << qPrintable(error);
        qunsetenv("KORVEL_TEMPLATE_DIR");
        // A database file appears exactly when the folder was seeded.
        EXPECT_EQ(QFile::exists(DataSource::DatabaseFileUnder(c.folder)), c.seeded);
        if (!c.seeded) {
            EXPECT_TRUE(error.contains("restore it from a backup")) << qPrintable(error);
        }
    }
}
