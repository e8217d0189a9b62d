// Safety copies of the live database: kept only when checked, kept for 7 days and 4 weeks, and put back in
// place with one rename that can be undone.
#include "SafetyCopy.h"
#include "Clock.h"
#include "CycleFixture.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Every table's rows, read straight from the file with SQLite, in one text to compare.
QString Dump(const QString& file) {
    // Reads every table of a database file as one text, so a copy can be compared with the live
    // file by contents rather than by bytes.
    sqlite3* db = nullptr;
    QString dump;
    // The file is opened read-only. A failed open still gets its handle closed, and returns
    // "unreadable" so that comparisons against it fail.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "unreadable";
    }
    QStringList tables;
    sqlite3_stmt* statement = nullptr;
    // Tables are sorted by name and rows by rowid, so two files holding the same rows give the
    // same text even if their page layouts differ.
    sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' order by name", -1, &statement,
                       nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    for (const QString& table : tables) {
        dump += table + ":\n";
        sqlite3_prepare_v2(db, QString("select * from \"%1\" order by rowid").arg(table).toUtf8().constData(), -1,
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                dump += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c))) + '|';
            dump += '\n';
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return dump;
}

// File names of the copies, kept in the order List returns them.
QStringList Names(const QList<SafetyCopy::Copy>& copies) {
    QStringList names;
    for (const SafetyCopy::Copy& copy : copies)
        names << copy.fileName;
    return names;
}

class SafetyCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
        // One user row, so the listing of a copy has a user name to report.
        ASSERT_TRUE(db.Exec("insert into UserDB (ID, UserName, Attribute) values (1, 'Anna', 78)"));
    }
    // Clears the damage hook and unfixes the clock, so later tests neither damage their copies nor
    // run at a fixed time.
    void TearDown() override {
        SafetyCopy::SetBeforeCheck({});
        Clock::Release();
    }
    // Fixes the clock first, because the copy's file name and the retention rules both read the
    // time. The third argument is passed on unchanged; the restore test passes the path of the
    // copy about to be put back.
    SafetyCopy::Outcome KeepOn(const QDateTime& when, const QString& why = "daily", const QString& spare = {}) {
        Clock::Fix(when);
        return SafetyCopy::KeepSafetyCopy(db.Home(), why, spare);
    }
    // Hidden files in the backups folder whose names contain "part", meaning unfinished copies;
    // every test expects none to remain.
    QStringList Passing() const {
        return QDir(db.Home() + "/backups").entryList({".*part*"}, QDir::Files | QDir::Hidden);
    }

    TempDatabase db;
};

TEST_F(SafetyCopyTest, ACopyIsListedWithItsUsersAndHoldsWhatTheDatabaseHolds) {
    const SafetyCopy::Outcome kept = KeepOn(QDateTime(QDate(2026, 3, 7), QTime(9, 30, 5)), "new-cycle");
    ASSERT_TRUE(kept.ok) << kept.reason.toStdString();
    // The file name is the database name, the date, the time as hhmmss, and the reason.
    EXPECT_EQ(QFileInfo(kept.path).fileName(), "LumoraDB_2026-03-07_093005_new-cycle.mdb");
    EXPECT_EQ(Dump(kept.path), Dump(db.DatabaseFile()));
    const QByteArray bytes = TempDatabase::ReadFile(kept.path);
    const QList<SafetyCopy::Copy> copies = SafetyCopy::List(db.Home());
    // Comparing bytes before and after shows that List did not open the copy for writing.
    EXPECT_EQ(TempDatabase::ReadFile(kept.path), bytes) << "a listing only reads the copies";
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0].path, kept.path);
    EXPECT_EQ(copies[0].made, QDateTime(QDate(2026, 3, 7), QTime(9, 30, 5)));
    EXPECT_EQ(copies[0].why, "new-cycle");
    EXPECT_EQ(copies[0].users, QStringList{"Anna"});
    EXPECT_EQ(copies[0].size, QFileInfo(kept.path).size());
    EXPECT_EQ(copies[0].problem, std::nullopt);
    EXPECT_TRUE(Passing().isEmpty());
    // Files that only look like copies are not listed.
    for (const char* name : {"LumoraDB_2026-03-07_0930_daily.mdb", "LumoraDB_2026-03-07_093005_daily.mdb.part",
                             "LumoraDB_x_daily.mdb", "Other.mdb"})
        QFile(db.Home() + "/backups/" + name).open(QIODevice::WriteOnly);
    EXPECT_EQ(Names(SafetyCopy::List(db.Home())), QStringList{"LumoraDB_2026-03-07_093005_new-cycle.mdb"});
}

TEST_F(SafetyCopyTest, TheDailyCopyIsMadeOnceADay) {
    Clock::Fix(QDateTime(QDate(2026, 3, 7), QTime(8, 0)));
    const SafetyCopy::Outcome first = SafetyCopy::KeepDailyCopy(db.Home());
    ASSERT_TRUE(first.ok);
    Clock::Fix(QDateTime(QDate(2026, 3, 7), QTime(18, 0)));
    // A second daily call on the same day returns the existing copy's path instead of making
    // another.
    EXPECT_EQ(SafetyCopy::KeepDailyCopy(db.Home()).path, first.path);
    Clock::Fix(QDateTime(QDate(2026, 3, 8), QTime(7, 0)));
    const SafetyCopy::Outcome next = SafetyCopy::KeepDailyCopy(db.Home());
    ASSERT_TRUE(next.ok);
    EXPECT_NE(next.path, first.path);
    EXPECT_EQ(SafetyCopy::List(db.Home(), false).size(), 2);
}

TEST_F(SafetyCopyTest, RetentionKeepsTheLastSevenDaysAndTheLastFourWeeks) {
    // A copy every day from Thursday 1 January to Monday 9 February, and a second one on the last day.
    for (QDate day(2026, 1, 1); day <= QDate(2026, 2, 9); day = day.addDays(1))
        ASSERT_TRUE(KeepOn(QDateTime(day, QTime(9, 0))).ok);
    ASSERT_TRUE(KeepOn(QDateTime(QDate(2026, 2, 9), QTime(14, 0)), "import").ok);
    EXPECT_EQ(Names(SafetyCopy::List(db.Home())),
              QStringList({"LumoraDB_2026-02-09_140000_import.mdb", "LumoraDB_2026-02-08_090000_daily.mdb",
                           "LumoraDB_2026-02-07_090000_daily.mdb", "LumoraDB_2026-02-06_090000_daily.mdb",
                           "LumoraDB_2026-02-05_090000_daily.mdb", "LumoraDB_2026-02-04_090000_daily.mdb",
                           "LumoraDB_2026-02-03_090000_daily.mdb",
                           // the newest of the weeks that began on 26 and 19 January
                           "LumoraDB_2026-02-01_090000_daily.mdb", "LumoraDB_2026-01-25_090000_daily.mdb"}));
    // Several copies within one second: the last one made is the one kept.
    const QDateTime second(QDate(2026, 2, 10), QTime(9, 0));
    // Both copies get the same second in their names, and the second one made replaces the first.
    ASSERT_TRUE(KeepOn(second).ok);
    const SafetyCopy::Outcome last = KeepOn(second, "new-cycle");
    ASSERT_TRUE(last.ok);
    EXPECT_EQ(SafetyCopy::List(db.Home(), false).first().path, last.path);
    EXPECT_TRUE(QFileInfo::exists(last.path));
}

TEST_F(SafetyCopyTest, ACopyThatFailsItsCheckIsRemovedAndSaysWhyAndTheOlderOnesStay) {
    // Nine good copies on consecutive days, so a failed copy's effect on retention would show in
    // the listing.
    for (int day = 1; day <= 9; ++day)
        ASSERT_TRUE(KeepOn(QDateTime(QDate(2026, 3, day), QTime(9, 0))).ok);
    const QStringList before = Names(SafetyCopy::List(db.Home()));
    const QString live = Dump(db.DatabaseFile());
    const struct {
        const char* what;
        std::function<void(const QString&)> damage;
    } cases[] = {
        {"pages overwritten", [](const QString& file) { ASSERT_TRUE(CycleFixture::DamagePages(file)); }},
        {"a table holds fewer rows",
         [](const QString& file) {
             sqlite3* copy = nullptr;
             sqlite3_open(QFile::encodeName(file).constData(), &copy);
             sqlite3_exec(copy, "delete from UserDB", nullptr, nullptr, nullptr);
             sqlite3_close(copy);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The hook is given the new copy's file before its check, so each case damages only the
        // copy and never the live file.
        SafetyCopy::SetBeforeCheck(c.damage);
        const SafetyCopy::Outcome kept = KeepOn(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        EXPECT_FALSE(kept.ok);
        EXPECT_TRUE(kept.path.isEmpty());
        EXPECT_FALSE(kept.reason.isEmpty());
        // A copy that failed its check must not trigger pruning: the older copies are listed
        // exactly as before.
        EXPECT_EQ(Names(SafetyCopy::List(db.Home())), before);
        EXPECT_TRUE(Passing().isEmpty()) << Passing().join(' ').toStdString();
        EXPECT_EQ(Dump(db.DatabaseFile()), live);
    }
    SafetyCopy::SetBeforeCheck({});
    // At the same moment without damage the copy succeeds, with an empty reason, and is listed
    // newest.
    const SafetyCopy::Outcome kept = KeepOn(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    EXPECT_TRUE(kept.ok);
    EXPECT_TRUE(kept.reason.isEmpty());
    EXPECT_EQ(SafetyCopy::List(db.Home()).first().path, kept.path);
}

TEST_F(SafetyCopyTest, ARestoreIsUndoneByRestoringTheCopyKeptBeforeIt) {
    const QString stateA = Dump(db.DatabaseFile());
    const SafetyCopy::Outcome a = KeepOn(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(db.Exec("insert into UserDB (ID, UserName, Attribute) values (2, 'Bob', 78)"));
    ASSERT_TRUE(db.Exec("update UserDB set UserName = 'Anne' where ID = 1"));
    const QString stateB = Dump(db.DatabaseFile());
    ASSERT_NE(stateA, stateB);

    // Refused while the live file is open elsewhere: its log must never meet the copy.
    const SafetyCopy::Outcome refused = SafetyCopy::PutInPlace(db.Home(), a.path);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.reason.contains("still open")) << refused.reason.toStdString();
    EXPECT_TRUE(QFileInfo::exists(a.path));
    EXPECT_EQ(Dump(db.DatabaseFile()), stateB);

    db.CloseConnection();
    // The copy made before the restore is passed the path of the copy to be restored, so retention
    // does not delete that copy.
    const SafetyCopy::Outcome b = KeepOn(QDateTime(QDate(2026, 3, 7), QTime(10, 0)), "before-restore", a.path);
    ASSERT_TRUE(b.ok);
    const SafetyCopy::Outcome restored = SafetyCopy::PutInPlace(db.Home(), a.path);
    ASSERT_TRUE(restored.ok) << restored.reason.toStdString();
    EXPECT_EQ(Dump(db.DatabaseFile()), stateA);
    // The restore renames the copy into place, so the copy's own file no longer exists afterwards.
    EXPECT_FALSE(QFileInfo::exists(a.path)); // renamed, not copied
    EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 1"), "Anna");
    // Closed again so the next PutInPlace is not refused for the connection that the query just
    // opened.
    db.CloseConnection();

    // The copy kept before the undo is the day's newest, yet the one about to be put back stays.
    ASSERT_TRUE(KeepOn(QDateTime(QDate(2026, 3, 7), QTime(11, 0)), "before-restore", b.path).ok);
    ASSERT_TRUE(SafetyCopy::PutInPlace(db.Home(), b.path).ok);
    EXPECT_EQ(Dump(db.DatabaseFile()), stateB);

    // Only a copy of this home's folder is put in place.
    for (const QString& other : {db.Home() + "/res/LumoraDB.mdb", db.Home() + "/LumoraDB_2026-03-07_090000_daily.mdb"})
        EXPECT_FALSE(SafetyCopy::PutInPlace(db.Home(), other).ok);
}

} // namespace
