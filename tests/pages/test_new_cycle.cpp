// The New Cycle page on a real database and real photo folders, used as a person would: choose, click,
// answer. A new cycle is the one place where the program deletes a user's whole cycle, so every test here
// also checks that nothing was lost on the way.
#include "BackupFiles.h"
#include "BackupMode.h"
#include "Clock.h"
#include "ControllerSet.h"
#include "CycleBackup.h"
#include "CycleFixture.h"
#include "DataSource.h"
#include "DatabaseFile.h"
#include "NewCycle.h"
#include "PageHarness.h"
#include "ProcessState.h"
#include "Registry.h"
#include "SafetyCopy.h"
#include "Schema.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;
using CycleFixture::Cycle;
using CycleFixture::FolderFiles;

// Registry key where the program records backup mode; the tests read its IsBkMode and UserInfo
// values to check what View and Restore left behind.
const char* const kInfoKey = "Software\\Microsoft\\Windows\\CurrentVersion\\LumxInfo1";

// Each test gets a temporary database holding two arranged cycles, Anna as user 2 and the default
// user as 1, and a page harness running the program's controllers on that database's home folder.
class NewCyclePage : public ::testing::Test {
protected:
    void SetUp() override {
        // Stop at once if the temporary database could not be made; its error text says why.
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        // A backup's name carries the clock's day, so fixing the clock makes the name predictable
        // (annaBackup). TearDown releases the clock again.
        Clock::Fix(QDateTime(QDate(2006, 3, 7), QTime(9, 30)));
        ASSERT_TRUE(h.Open("START.HTM")); // the default user, 1
        // Arrange returns an empty string on success and a description otherwise, so comparing
        // with "" prints the reason when it fails.
        ASSERT_EQ(CycleFixture::Arrange(db, anna), "");
        ASSERT_EQ(CycleFixture::Arrange(db, first), "");
    }
    void TearDown() override { Clock::Release(); }

    // Dereferences the controller without a check, so it relies on the harness being built with
    // programControllers set.
    CNewCycle& Controller() { return *h.Controllers()->Find<CNewCycle>(); }
    QString Home(const QString& path) const { return db.Home() + '/' + path; }
    // Reads every option of the named select through the page's script as "text=value", e.g.
    // "Default User=1". One comparison then covers both what is shown and what is sent.
    QStringList Options(const QString& select) {
        return h
            .Eval(QString("Array.from(document.getElementsByName('%1')[0].options).map(o => o.text + '=' + o.value)")
                      .arg(select))
            .toStringList();
    }
    // simplified() folds the markup's line breaks and spaces, so only the words are compared.
    QString Mode() { return h.Eval("document.getElementById('Working_mode').innerText").toString().simplified(); }
    bool Disabled(const QString& name) {
        return h.Eval(QString("document.getElementsByName('%1')[0].disabled").arg(name)).toBool();
    }
    // Chooses the user in the list as a person would.
    void ChooseUser(int user) { h.Change("AllUserCtrl", QString::number(user)); }
    // Chooses the user and clicks New Cycle, answering the question to go on with Yes, then the next boxes.
    void NewCycleFor(int user, std::initializer_list<Answer> then = {}) {
        // Opening the page afresh rebuilds both lists from the current database and res folder.
        ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
        ChooseUser(user);
        h.dialogs.Answer(Answer::Yes);
        for (Answer answer : then)
            h.dialogs.Answer(answer);
        h.Click("CreateNewCycle");
    }
    // A missing button reads as "?", so the test fails on the comparison rather than on an empty
    // optional.
    QString Caption(const QString& button) { return h.Document().GetCaption(button).value_or("?"); }
    QStringList Boxes() { return h.dialogs.Texts(); }
    // Every table's rows in the live database.
    QMap<QString, qint64> TableRows() {
        QMap<QString, qint64> rows;
        for (const Schema::TableInfo& table : Schema::Tables())
            rows.insert(table.name, db.QueryInt(QString("select count(*) from %1").arg(table.name)).value_or(-1));
        return rows;
    }

    TempDatabase db;
    // Points the pages at the temporary database's home, where the res, images and backup photo
    // folders live.
    PageHarness h{{.programControllers = true, .home = db.Home()}};
    // The apostrophe in the name has to survive SQL (written as '' in the queries below) and the
    // backup's file name.
    Cycle anna{.user = 2, .name = "Anna O'Neil"};
    Cycle first{.user = 1, .name = "Default User", .days = 10, .measurements = 3};
    // Prefix, user name, user id, then the fixed clock's day, month and year.
    const QString annaBackup = "LumxBKAnna O'Neil_2_7_3_2006";
};

TEST_F(NewCyclePage, ShowsTheModeTheUsersAndTheBackupsReadFromTheRight) {
    // Only the first two files are valid. The name is read from the right, so the underscore in
    // Anna_B stays part of it. LumxBK.mdb has no fields, a non-numeric id (y) and a zero-padded id
    // (02) are rejected, and so are a .part file, a .bak.mdb file and a file without the prefix.
    for (const char* name :
         {"LumxBKAnna_B_2_7_3_2006.mdb", "LumxBKBob_4_12_11_2005.mdb", "LumxBK.mdb", "LumxBKx_y_1_2_2006.mdb",
          "LumxBKAnna_02_7_3_2006.mdb", "LumxBKAnna_2_7_3_2006.mdb.part", "LumxBKAnna_2_7_3_2006.bak.mdb", "Other.mdb"})
        QFile(Home("res/") + name).open(QIODevice::WriteOnly);
    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    EXPECT_EQ(h.Frame().windowTitle(), " New Cycle - Korvel");
    EXPECT_EQ(Mode(), "Current Working Mode: Normal");
    // The listed date is month/day/year: Bob's _12_11_2005 shows as 11/12/2005.
    EXPECT_EQ(Options("backup"), QStringList({"For Anna_B On 3/7/2006=LumxBKAnna_B_2_7_3_2006",
                                              "For Bob On 11/12/2005=LumxBKBob_4_12_11_2005"}));
    EXPECT_EQ(Options("AllUserCtrl"), QStringList({"Default User=1", "Anna O'Neil=2"}));
    EXPECT_EQ(Caption("View"), "View");
    // In normal mode every control is enabled; compare backup mode in
    // A41CharacterBackupIsViewedAndRestored.
    EXPECT_FALSE(Disabled("AllUserCtrl"));
    EXPECT_FALSE(Disabled("backup"));
    EXPECT_FALSE(Disabled("CreateNewCycle"));
}

// A backup's name is one file in res whatever the user is called, and the list reads it back from the right.
TEST(BackupNames, AnyUserNameMakesOneFileThatTheListReadsBack) {
    const QDate day(2006, 3, 7);
    const struct {
        QString user;
        QString name;
        QString listed;
    } cases[] = {
        {"Anna_B", "LumxBKAnna_B_2_7_3_2006", "For Anna_B On 3/7/2006"},
        {"O'Neil; DROP TABLE x", "LumxBKO'Neil; DROP TABLE x_2_7_3_2006", "For O'Neil; DROP TABLE x On 3/7/2006"},
        {"a/b\\c", "LumxBKa_b_c_2_7_3_2006", "For a_b_c On 3/7/2006"},
        {"%1 %2", "LumxBK%1 %2_2_7_3_2006", "For %1 %2 On 3/7/2006"},
        {"Zoë Ångström", "LumxBKZoë Ångström_2_7_3_2006", "For Zoë Ångström On 3/7/2006"},
        {"Twenty-one characters", "LumxBKTwenty-one character_2_7_3_2006", "For Twenty-one character On 3/7/2006"},
        // Cut at 20 characters, a character of two halves is left out whole.
        {QString(19, 'x') + "🏃", "LumxBK" + QString(19, 'x') + "_2_7_3_2006",
         "For " + QString(19, 'x') + " On 3/7/2006"},
        {"", "LumxBK_2_7_3_2006", "For  On 3/7/2006"},
    };
    for (const auto& c : cases) {
        // Separators become underscores and names are cut at 20 characters: "Twenty-one
        // characters" loses its last letter. Text that looks like SQL or like %1 placeholders
        // stays literal, and an empty name still gives a parsable file.
        const QString name = BackupFiles::Name(c.user, 2, day);
        EXPECT_EQ(name, c.name);
        // Parse needs the .mdb extension and gives back both the shown text and the option value.
        const std::optional<BackupFiles::Listed> listed = BackupFiles::Parse(name + ".mdb");
        ASSERT_TRUE(listed) << name.toStdString();
        EXPECT_EQ(listed->text, c.listed);
        EXPECT_EQ(listed->value, name);
    }
    // The longest name is 6 prefix characters, 20 of name, then _254, _28, _12 and _2006: 6 + 20 +
    // 4 + 3 + 3 + 5 = 41.
    EXPECT_EQ(BackupFiles::Name("Alexandra Whitmore-J", 254, QDate(2006, 12, 28)).size(), 41);
}

TEST_F(NewCyclePage, NothingHappensWithoutAChoiceFromTheLists) {
    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    const auto before = TableRows();
    // With no user chosen, the click only shows "Please select user", answered with Ok. The View
    // click that follows, with no backup chosen, gets the second Ok.
    h.dialogs.Answer(Answer::Ok);
    h.Click("CreateNewCycle");
    h.dialogs.Answer(Answer::Ok);
    h.Click("View");
    // No at the first question stops as well.
    ChooseUser(2);
    h.dialogs.Answer(Answer::No);
    h.Click("CreateNewCycle");
    // Three boxes in order: the two reminders, then the question refused with No.
    EXPECT_EQ(Boxes(), QStringList({"Please select user from the list.", "Please select previous cycle from the list.",
                                    "You are going to create new cycle for the selected user.\nPlease carefully "
                                    "follow the instructions.\nContinue?"}));
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(h.dialogs.Boxes()[1].icon, Dialogs::Icon::Information);
    EXPECT_EQ(h.dialogs.Boxes()[2].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(TableRows(), before);
    // No backup file was started by any of the refused attempts.
    EXPECT_TRUE(QDir(Home("res")).entryList({"LumxBK*"}).isEmpty());
}

TEST_F(NewCyclePage, ANewCycleKeepsTheCycleInTheBackupAndEmptiesItInTheLiveDatabase) {
    const auto before = TableRows();
    const auto photos = FolderFiles(Home("images"));
    // The images folder holds one unrelated photo plus one photo per measurement of each user.
    ASSERT_EQ(photos.size(), 1 + anna.measurements + first.measurements); // and not.jpg

    NewCycleFor(2);
    // On success the only box is the question that was answered; any other box here would be an
    // error.
    EXPECT_EQ(Boxes().size(), 1) << Boxes().join('|').toStdString();

    // The live database: Anna keeps her user row, vitals and sleep, and nothing of her cycle.
    EXPECT_EQ(CycleFixture::UserRows(db, 2), QList<qint64>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CycleFixture::UserRows(db, 1), CycleFixture::ArrangedRows(first));
    // Vitals and sleep rows are not part of a cycle and stay in full.
    EXPECT_EQ(db.QueryInt("select count(*) from IrrMeasDB where UserID = 2"), anna.measurements);
    EXPECT_EQ(db.QueryInt("select count(*) from SleepDB where UserID = 2"), anna.measurements);
    // Everything goes to the handheld again: the users as changed, all else as new.
    for (const QString& table : Schema::AttributeResetTables()) {
        const char* attribute = Schema::FindTable(table)->attributeColumn;
        EXPECT_EQ(db.QueryInt(QString("select count(*) from %1 where %2 is not ?").arg(table, attribute),
                              {table == "UserDB" ? 'U' : 'N'}),
                  0)
            << table.toStdString();
    }
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB"), 2);

    // The backup: only Anna in the tables of a cycle, all of her cycle, every other table whole.
    const QString backup = Home("res/" + annaBackup + ".mdb");
    // A count that cannot be read from the backup becomes -1 and fails the comparison.
    auto inBackup = [&](const QString& sql) { return CycleFixture::CountIn(backup, sql).value_or(-1); };
    EXPECT_EQ(inBackup("select count(*) from UserDB"), 1);
    // The doubled quote is SQL escaping; the query yields 1 only if the stored name matches
    // exactly.
    EXPECT_EQ(inBackup("select UserName = 'Anna O''Neil' from UserDB where ID = 2"), 1);
    const QList<qint64> arranged = CycleFixture::ArrangedRows(anna);
    const char* cycleTables[] = {"DailyMealsDB",   "DailyAerobicsDB", "DailyLowerBodyDB", "DailyUpperBodyDB",
                                 "UserMoreInfoDB", "MealExtDB",       "MealPortionsDB",   "MeasExtDB",
                                 "MeasBitmapDB",   "MeasurementDB"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(inBackup(QString("select count(*) from %1").arg(cycleTables[i])), arranged[i + 1]) << cycleTables[i];
    // The filter keeps only the chosen user in the cycle tables.
    EXPECT_EQ(inBackup("select count(*) from MeasurementDB where UserID <> 2"), 0);
    // Tables outside a cycle are copied whole, with the same counts the live database had before.
    for (const char* whole : {"ExSetupDB", "MealsSetupDB", "WeightsDB", "USDADB", "tips", "IrrMeasDB", "SleepDB"})
        EXPECT_EQ(inBackup(QString("select count(*) from %1").arg(whole)), before.value(whole)) << whole;
    // Unlike the live database, the backup keeps the attribute values the rows were arranged with.
    EXPECT_EQ(inBackup("select count(*) from DailyUpperBodyDB where RecordAttr <> 32"), 0) << "as it was";
    // Problem gives no value for a database file that can be opened and used.
    EXPECT_EQ(DatabaseFile::Problem(backup), std::nullopt);

    // The photos: every one in the backup's folder, Anna's gone from the live one, nothing else changed.
    EXPECT_EQ(FolderFiles(Home(annaBackup)), photos);
    auto live = photos;
    for (int i = 0; i < anna.measurements; ++i)
        live.remove(CycleFixture::PhotoFile(anna, i));
    EXPECT_EQ(FolderFiles(Home("images")), live);

    EXPECT_EQ(Options("backup"), QStringList{"For Anna O'Neil On 3/7/2006=" + annaBackup});
    // The backup is built under a .part name and leaves none behind once it is in place.
    EXPECT_FALSE(QFile::exists(backup + ".part"));
    EXPECT_EQ(ProcessState::DatabaseFile(), db.DatabaseFile()) << "the program stays on the live file";

    // Before anything was deleted, the whole database was kept as a safety copy.
    const QList<SafetyCopy::Copy> copies = SafetyCopy::List(db.Home());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0].why, "new-cycle");
    EXPECT_EQ(copies[0].users, QStringList({"Default User", "Anna O'Neil"}));
    EXPECT_EQ(CycleFixture::UserRowsIn(copies[0].path, 2), CycleFixture::ArrangedRows(anna));
    EXPECT_EQ(CycleFixture::UserRowsIn(copies[0].path, 1), CycleFixture::ArrangedRows(first));
}

TEST_F(NewCyclePage, NoSafetyCopyNoNewCycle) {
    const auto before = TableRows();
    // The hook receives the copy's path just before its check, so damaging it there makes the
    // check fail. It is cleared before any ASSERT can end the test early.
    SafetyCopy::SetBeforeCheck([](const QString& passing) { CycleFixture::DamagePages(passing); });
    // Yes to continue, then Ok for the error box.
    NewCycleFor(2, {Answer::Ok});
    SafetyCopy::SetBeforeCheck({});
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_TRUE(Boxes()[1].startsWith("The new cycle was not started: a safety copy of the database could not be "
                                      "kept.\nSQLite's check of the copy failed"))
        << Boxes()[1].toStdString();
    EXPECT_TRUE(Boxes()[1].endsWith("Nothing was deleted."));
    EXPECT_EQ(TableRows(), before);
    // A copy that failed its check is not listed, and no backup file was made.
    EXPECT_TRUE(SafetyCopy::List(db.Home()).isEmpty());
    EXPECT_FALSE(QFile::exists(Home("res/" + annaBackup + ".mdb")));
}

TEST_F(NewCyclePage, TwiceOnOneDayAsksBeforeReplacingTheBackup) {
    NewCycleFor(2);
    const QString backup = Home("res/" + annaBackup + ".mdb");
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first backup's bytes, to prove a refused overwrite leaves them untouched.
    const QByteArray kept = file.readAll();
    file.close();
    const auto keptPhotos = FolderFiles(Home(annaBackup));
    // The first day of the next cycle, and a photo of it.
    const Cycle next{.user = 2, .name = "Anna O'Neil", .days = 1, .measurements = 1};
    ASSERT_EQ(CycleFixture::Arrange(db, next), "");
    const auto rows = TableRows();
    // Clearing makes Boxes count only the second attempt.
    h.dialogs.Clear();

    h.dialogs.Answer(Answer::Yes);
    // Yes to continue, No to the overwrite question.
    h.dialogs.Answer(Answer::No);
    ChooseUser(2);
    h.Click("CreateNewCycle");
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Boxes().value(1), "New Cycle for this user already created. OverWrite?");
    EXPECT_EQ(h.dialogs.Boxes()[1].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(TableRows(), rows);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    file.close();
    EXPECT_EQ(FolderFiles(Home(annaBackup)), keptPhotos);
    // The live folder holds the unrelated photo, the default user's photos and the one photo of
    // the new cycle.
    EXPECT_EQ(FolderFiles(Home("images")).size(), 1 + first.measurements + next.measurements);

    // Yes replaces it with what the live database holds now.
    h.dialogs.Answer(Answer::Yes);
    h.dialogs.Answer(Answer::Yes);
    ChooseUser(2);
    h.Click("CreateNewCycle");
    // Four boxes, because nothing was cleared since the refused attempt: its two boxes, then
    // Continue and OverWrite.
    EXPECT_EQ(Boxes().size(), 4) << Boxes().join('|').toStdString();
    // The replaced backup holds the one-day cycle arranged in between, not the first cycle.
    EXPECT_EQ(CycleFixture::CountIn(backup, "select count(*) from DailyUpperBodyDB"), 2);
    EXPECT_EQ(CycleFixture::UserRows(db, 2), QList<qint64>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The backup is spoiled between its copy and its check; the live database must come through whole.
TEST_F(NewCyclePage, ABackupThatCannotBeVerifiedDeletesNothing) {
    const struct {
        const char* name;
        std::function<void(const QString& copy)> spoil;
        const char* message;
    } cases[] = {
        {"rows of the user lost",
         [](const QString& copy) {
             ASSERT_TRUE(CycleFixture::ExecIn(copy, "DELETE FROM DailyMealsDB WHERE day > 80"));
         },
         "The copy does not hold all of the user's records"},
        {"the user lost", [](const QString& copy) { ASSERT_TRUE(CycleFixture::ExecIn(copy, "DELETE FROM UserDB")); },
         "The copy does not hold the user"},
        {"pages overwritten",
         [](const QString& copy) {
             QFile file(copy);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Starting at offset 4096, writes 2048 bytes every 8192 bytes, stopping before a
             // write would reach the end of the file.
             for (qint64 at = 4096; at + 2048 < file.size(); at += 8192) {
                 file.seek(at);
                 file.write(QByteArray(2048, '\x5a'));
             }
         },
         "check of the copy failed"},
    };
    const auto rows = TableRows();
    const auto photos = FolderFiles(Home("images"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.dialogs.Clear();
        // The controller reports its steps by name. At "filtered" the backup still sits under its
        // .part name and has not been checked, which is where each case spoils it.
        Controller().SetProgress([&](const QString& step) {
            if (step == "filtered")
                c.spoil(Home("res/" + annaBackup + ".mdb.part"));
        });
        // Yes to continue, then Ok for the error box.
        NewCycleFor(2, {Answer::Ok});
        ASSERT_EQ(Boxes().size(), 2);
        EXPECT_TRUE(Boxes()[1].contains(c.message)) << Boxes()[1].toStdString();
        EXPECT_TRUE(Boxes()[1].contains("Nothing was deleted")) << Boxes()[1].toStdString();
        EXPECT_EQ(h.dialogs.Boxes()[1].icon, Dialogs::Icon::Error);
        EXPECT_EQ(TableRows(), rows);
        // The live rows keep their attributes, so nothing was reset for sending again either.
        EXPECT_EQ(db.QueryInt("select count(*) from DailyUpperBodyDB where RecordAttr <> 32"), 0);
        EXPECT_EQ(FolderFiles(Home("images")), photos);
        EXPECT_EQ(ProcessState::DatabaseFile(), db.DatabaseFile());
        QDir(Home(annaBackup)).removeRecursively(); // a backup put in place stays; start each case afresh
        // Without removing the file, the next case would first meet the already-created question
        // and its answers would go to the wrong boxes.
        QFile::remove(Home("res/" + annaBackup + ".mdb"));
    }
}

TEST_F(NewCyclePage, AChangeToTheDatabaseWhileTheBackupIsMadeStopsTheDeletion) {
    const auto photos = FolderFiles(Home("images"));
    // At "in place" the backup is finished but nothing has been deleted yet.
    Controller().SetProgress([&](const QString& step) {
        // The handheld's conduit changes a day of Anna's after the copy was taken; she has as many rows as before.
        if (step == "in place") {
            // The update keeps the row count the same, so only a comparison of content, not of
            // counts, can notice it.
            ASSERT_TRUE(db.Exec("UPDATE DailyUpperBodyDB SET Note = 'changed on the handheld' WHERE UserID = 2 "
                                "AND day = 5 AND category = 1"));
        }
    });
    NewCycleFor(2, {Answer::Ok});
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_TRUE(Boxes()[1].contains("the database changed while the backup was made")) << Boxes()[1].toStdString();
    // Anna's cycle is whole and keeps the late change, and no photo moved.
    EXPECT_EQ(CycleFixture::UserRows(db, 2), CycleFixture::ArrangedRows(anna));
    EXPECT_EQ(db.QueryInt("select count(*) from DailyUpperBodyDB where Note = 'changed on the handheld'"), 1);
    EXPECT_EQ(FolderFiles(Home("images")), photos);
}

TEST_F(NewCyclePage, A41CharacterBackupIsViewedAndRestored) {
    const Cycle longest{.user = 254, .name = "Alexandra Whitmore-J", .days = 3, .measurements = 2};
    ASSERT_EQ(CycleFixture::Arrange(db, longest), "");
    // The clock is moved so that both day and month take two digits, making the longest name.
    Clock::Fix(QDateTime(QDate(2006, 12, 28), QTime(18, 0)));
    const QString name = "LumxBKAlexandra Whitmore-J_254_28_12_2006";
    ASSERT_EQ(name.size(), 41);
    NewCycleFor(254);
    ASSERT_TRUE(QFile::exists(Home("res/" + name + ".mdb"))) << Boxes().join('|').toStdString();
    const auto livePhotos = FolderFiles(Home("images"));
    const auto backupPhotos = FolderFiles(Home(name));
    ASSERT_TRUE(backupPhotos.contains(CycleFixture::PhotoFile(longest, 1)));
    ASSERT_FALSE(livePhotos.contains(CycleFixture::PhotoFile(longest, 1)));

    h.dialogs.Clear();
    h.Change("backup", name);
    h.dialogs.Answer(Answer::Ok);
    // View switches to backup mode: the backup's photos go to images, the live ones wait in
    // tmpBkImages, and the backup's folder is emptied into them.
    h.Click("View");
    EXPECT_EQ(Boxes(), QStringList{"Now you are in 'Backup Mode'.\nUse Korvel to view your previous cycle data.\nYou "
                                   "must Restore Normal mode to work Normally."});
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(FolderFiles(Home("images")), backupPhotos);
    EXPECT_EQ(FolderFiles(Home("tmpBkImages")), livePhotos);
    EXPECT_FALSE(QFileInfo::exists(Home(name)));
    EXPECT_EQ(Registry::GetInt(kInfoKey, "IsBkMode"), 1);
    EXPECT_EQ(Registry::GetString(kInfoKey, "UserInfo"), name);
    // The program now works on the backup file, while the conduit's data source stays registered
    // to the live file.
    EXPECT_EQ(ProcessState::DatabaseFile(), Home("res/" + name + ".mdb"));
    EXPECT_EQ(DataSource::RegisteredDatabase(DataSource::MainName), db.DatabaseFile())
        << "the conduit's data source stays on the live file";
    EXPECT_EQ(Mode(), "Current Working Mode: Backup");
    EXPECT_EQ(Caption("View"), "Restore");
    EXPECT_TRUE(Disabled("AllUserCtrl"));
    EXPECT_TRUE(Disabled("backup"));
    EXPECT_TRUE(Disabled("CreateNewCycle"));
    EXPECT_EQ(Options("AllUserCtrl"), QStringList{"Alexandra Whitmore-J=254"}); // an unsigned byte
    EXPECT_EQ(ProcessState::CurrentUserId(), 254);

    // Every page now works on the backup, and writes go there.
    ASSERT_TRUE(h.Open("USER_SETUP.HTM"));
    EXPECT_EQ(h.Document().GetAttribute("PFCombotxt_text", "value"), "Alexandra Whitmore-J");
    h.Change("user_goal", "Backed up");
    h.Click("Save");
    EXPECT_EQ(CycleFixture::CountIn(Home("res/" + name + ".mdb"), "select Goal = 'Backed up' from UserDB"), 1);
    EXPECT_EQ(db.QueryText("select Goal from UserDB where ID = 254"), "Get fit");

    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    // Restore reverses every step: photos go back, tmpBkImages and the registry values are
    // cleared, and the program returns to the live file with all three users.
    h.Click("View");
    EXPECT_EQ(Boxes().size(), 1) << Boxes().join('|').toStdString();
    EXPECT_EQ(FolderFiles(Home("images")), livePhotos);
    EXPECT_EQ(FolderFiles(Home(name)), backupPhotos);
    EXPECT_FALSE(QFileInfo::exists(Home("tmpBkImages")));
    EXPECT_EQ(Registry::GetInt(kInfoKey, "IsBkMode"), 0);
    EXPECT_EQ(Registry::GetString(kInfoKey, "UserInfo"), "");
    EXPECT_EQ(ProcessState::DatabaseFile(), db.DatabaseFile());
    EXPECT_EQ(Mode(), "Current Working Mode: Normal");
    EXPECT_EQ(Caption("View"), "View");
    EXPECT_EQ(Options("AllUserCtrl").size(), 3);
    EXPECT_FALSE(Disabled("CreateNewCycle"));
}

TEST_F(NewCyclePage, ADamagedBackupIsNotShown) {
    const QString file = Home("res/LumxBKBob_4_12_11_2005.mdb");
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Enough bytes to look like a file but not a database. Its name still parses, so it appears in
    // the list.
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    const auto photos = FolderFiles(Home("images"));
    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    h.Change("backup", "LumxBKBob_4_12_11_2005");
    h.dialogs.Answer(Answer::Ok);
    h.Click("View");
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith("The database " + file + " cannot be used")) << Boxes()[0].toStdString();
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Error);
    EXPECT_FALSE(ProcessState::InBackupMode());
    EXPECT_EQ(Mode(), "Current Working Mode: Normal");
    EXPECT_EQ(FolderFiles(Home("images")), photos);
    EXPECT_FALSE(QFileInfo::exists(Home("tmpBkImages")));
    // The value was never written, not even as 0.
    EXPECT_EQ(Registry::GetInt(kInfoKey, "IsBkMode"), std::nullopt);
}

TEST_F(NewCyclePage, ARestoreThatCannotPutThePhotosBackStaysInBackupMode) {
    NewCycleFor(2);
    h.Change("backup", annaBackup);
    h.dialogs.Answer(Answer::Ok);
    h.Click("View");
    ASSERT_TRUE(ProcessState::InBackupMode());
    const auto shown = FolderFiles(Home("images"));
    const auto live = FolderFiles(Home("tmpBkImages"));
    // A directory at the backup's photo folder stops the photos from moving back.
    ASSERT_TRUE(QDir().mkdir(Home(annaBackup))); // in the way of the backup's photos
    h.dialogs.Clear();
    h.dialogs.Answer(Answer::Ok);
    h.Click("View");
    EXPECT_EQ(Boxes(), QStringList{"Failed to restore normal mode"});
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Error);
    // The failed restore moves nothing: mode, caption, both photo folders and the database file
    // are as before.
    EXPECT_TRUE(ProcessState::InBackupMode());
    EXPECT_EQ(Caption("View"), "Restore");
    EXPECT_EQ(FolderFiles(Home("images")), shown);
    EXPECT_EQ(FolderFiles(Home("tmpBkImages")), live);
    EXPECT_EQ(ProcessState::DatabaseFile(), Home("res/" + annaBackup + ".mdb"));

    ASSERT_TRUE(QDir().rmdir(Home(annaBackup)));
    // With the obstacle gone, the same Restore puts the live photos back in images and the shown
    // ones back in the backup's folder.
    h.Click("View");
    EXPECT_FALSE(ProcessState::InBackupMode());
    EXPECT_EQ(FolderFiles(Home("images")), live);
    EXPECT_EQ(FolderFiles(Home(annaBackup)), shown);
}

} // namespace
