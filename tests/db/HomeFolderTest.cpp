/*
 * Tests how EnterHome picks and prepares the home folder: a given home argument wins, then a
 * working directory that already has res/LumoraDB.mdb, and otherwise a folder under XDG_DATA_HOME
 * that is filled from the template directory. Each test starts in an empty scratch working
 * directory, with KORVEL_TEMPLATE_DIR and XDG_DATA_HOME pointed by ScopedEnv, and checks the
 * current directory that EnterHome leaves behind. It also checks which files were seeded or kept,
 * and which database the data source then connects to.
 */
#include "HomeFolder.h"
#include "DataSource.h"
#include "FakePage.h"
#include "ProbeTable.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The name pointer is stored, not copied, so it must outlive the object; every caller here
    // passes a string literal.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        // Only a null QByteArray unsets the variable. An empty but non-null one sets it to empty
        // text.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        // The restore goes by m_had rather than by m_old's contents, so a variable that was set to
        // empty comes back as empty instead of being removed.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class HomeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(QDir::setCurrent(scratch.path())); // a working directory without a database
    }

    TempDatabase db; // isolates the data-source files; its own home is not used here
    QTemporaryDir scratch;
    ScopedEnv templateDir{"KORVEL_TEMPLATE_DIR", TempDatabase::TemplateDir().toUtf8()};
    // Members are built in declaration order, so scratch exists before its path is read here; in
    // reverse order, both variables are put back before the scratch folder is deleted.
    ScopedEnv dataHome{"XDG_DATA_HOME", (scratch.path() + "/data").toUtf8()};
};

} // namespace

TEST_F(HomeFolderTest, FirstStartCreatesAndSeedsThePerUserFolderAndTheDsnPointsAtIt) {
    const QString expected = scratch.path() + "/data/Korvel";
    QString error;
    // An empty home argument and a working directory without a database leave only the per-user
    // folder under XDG_DATA_HOME.
    ASSERT_TRUE(EnterHome({}, &error)) << qPrintable(error);
    EXPECT_EQ(QDir::currentPath(), expected);
    EXPECT_TRUE(QFile::exists(expected + "/res/LumoraDB.mdb"));
    EXPECT_TRUE(QFile::exists(expected + "/images/not.jpg"));
    EXPECT_TRUE(QFileInfo(expected + "/res/LumoraDB.mdb").isWritable());

    // The cursor is opened only after EnterHome, so it connects through the data source that
    // EnterHome registered.
    ProbeTable first("USDADB", "");
    EXPECT_EQ(DataSource::RegisteredDatabase("LumoraDB"), expected + "/res/LumoraDB.mdb");
    EXPECT_EQ(first.Count(), 8148) << "the seeded database is the one connected";
}

TEST_F(HomeFolderTest, HomeArgumentWinsAndExistingFilesAreKept) {
    const QString home = scratch.path() + "/my home";
    ASSERT_TRUE(QDir().mkpath(home + "/res"));
    QFile marker(home + "/res/LumoraDB.mdb");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    // The marker's contents differ from any seed, so reading "mine" back proves EnterHome did not
    // overwrite the existing database.
    marker.write("mine");
    marker.close();
    // A database in the working directory does not matter when --home is given.
    ASSERT_TRUE(QDir().mkpath(scratch.path() + "/res"));
    ASSERT_TRUE(QFile::copy(TempDatabase::SeedDatabase(), scratch.path() + "/res/LumoraDB.mdb"));

    QString error;
    ASSERT_TRUE(EnterHome(home, &error)) << qPrintable(error);
    EXPECT_EQ(QDir::currentPath(), home);
    QFile kept(home + "/res/LumoraDB.mdb");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "mine");
    EXPECT_TRUE(QFile::exists(home + "/images/not.jpg")) << "the missing placeholder is added";
    // No per-user folder is created when the argument decides the home.
    EXPECT_FALSE(QDir(scratch.path() + "/data").exists());
}

TEST_F(HomeFolderTest, NewHomeArgumentFolderIsSeeded) {
    const QString home = scratch.path() + "/fresh/home";
    QString error;
    ASSERT_TRUE(EnterHome(home, &error)) << qPrintable(error);
    EXPECT_EQ(QDir::currentPath(), home);
    // Equal sizes show that the seed was copied whole, even into nested folders that did not exist
    // before.
    EXPECT_EQ(QFileInfo(home + "/res/LumoraDB.mdb").size(), QFileInfo(TempDatabase::SeedDatabase()).size());
}

TEST_F(HomeFolderTest, WorkingDirectoryWithADatabaseIsTheHome) {
    ASSERT_TRUE(QDir().mkpath(scratch.path() + "/res"));
    ASSERT_TRUE(QFile::copy(TempDatabase::SeedDatabase(), scratch.path() + "/res/LumoraDB.mdb"));
    QString error;
    ASSERT_TRUE(EnterHome({}, &error)) << qPrintable(error);
    EXPECT_EQ(QDir::currentPath(), scratch.path());
    EXPECT_FALSE(QDir(scratch.path() + "/data").exists());
}

TEST_F(HomeFolderTest, NoTemplateIsAnErrorAndTheWorkingDirectoryStays) {
    // This local setting is destroyed first and restores the fixture's template value; the
    // fixture's ScopedEnv then restores the original.
    ScopedEnv noTemplate("KORVEL_TEMPLATE_DIR", (scratch.path() + "/no template").toUtf8());
    QString error;
    EXPECT_FALSE(EnterHome({}, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed EnterHome must leave the current directory where it was.
    EXPECT_EQ(QDir::currentPath(), scratch.path());
}
