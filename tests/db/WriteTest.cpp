#include "AttributeRules.h"
#include "DefaultUser.h"
#include "FakePage.h"
#include "ProbeTable.h"
#include "TempDatabase.h"
#include "Transaction.h"
#include "WriteFaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class WriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
        Dialogs::Install(&dialogs);
    }
    void TearDown() override { Dialogs::Install(nullptr); }

    qint64 Int(const QString& sql) { return db.QueryInt(sql).value_or(-999); }

    TempDatabase db;
    RecordingDialogs dialogs;
    FakePage page;
};

CRecordValues Exercise(const QString& name) {
    CRecordValues v;
    v.Set("ExGroup", 1).Set("ExMuscle", 2).Set("ExName", name).Set("ExHelp", "help");
    return v;
}

} // namespace

TEST_F(WriteTest, InsertMarksTheRowNewAndAnEditKeepsTheMark) {
    ASSERT_TRUE(db.Exec("INSERT INTO ExSetupDB VALUES (7, 0, 0, 'old', '', 55, 32, 1)"));
    ProbeTable cursor("ExSetupDB", " order by ID");
    cursor.Add({}, page);
    ASSERT_TRUE(cursor.StoreRecord(Exercise("Calf Press"), "The exercise"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_EQ(Int("select count(*) from ExSetupDB where ID = 8 and ExAttribute = 78 and HHRecordID = 0 and "
                  "ExMark = 1 and ExGroup = 1 and ExMuscle = 2 and ExName = 'Calf Press'"),
              1);
    // The cursor stands on the stored row.
    EXPECT_FALSE(cursor.InAddMode());
    EXPECT_EQ(cursor.Count(), 2);
    cursor.ShowRecord(page);
    EXPECT_EQ(cursor.lastRow->Int(1), 8);

    ASSERT_TRUE(cursor.StoreRecord(Exercise("Calf Press, seated"), "The exercise"));
    EXPECT_EQ(Int("select ExAttribute from ExSetupDB where ID = 8"), 'N');
    EXPECT_EQ(Int("select count(*) from ExSetupDB"), 2);
}

TEST_F(WriteTest, UpdateMarksSynchronisedRowsAndLeavesHandheldColumnsAlone) {
    ASSERT_TRUE(db.Exec("INSERT INTO ExSetupDB VALUES (7, 0, 0, 'synced', 'h', 4711, 32, 5)"));
    ASSERT_TRUE(db.Exec("INSERT INTO ExSetupDB VALUES (9, 0, 0, 'changed', 'h', 4712, 85, 5)"));
    ProbeTable cursor("ExSetupDB", " order by ID");
    for (int position : {1, 2}) {
        ASSERT_TRUE(cursor.FetchRow(position));
        CRecordValues values = Exercise(QString("edited %1").arg(position));
        // Even a caller that passes them cannot overwrite the id, the handheld record id or the mark.
        values.Set("ID", 100).Set("HHRecordID", 0).Set("ExMark", 1).Set("ExAttribute", 'N');
        ASSERT_TRUE(cursor.UpdateRecord(cursor.CurrentRowId(), values)) << qPrintable(cursor.LastWriteStatus().Text());
    }
    EXPECT_EQ(Int("select count(*) from ExSetupDB where ID = 7 and HHRecordID = 4711 and ExMark = 5 and "
                  "ExAttribute = 85 and ExName = 'edited 1'"),
              1);
    EXPECT_EQ(Int("select count(*) from ExSetupDB where ID = 9 and HHRecordID = 4712 and ExAttribute = 85 and "
                  "ExName = 'edited 2'"),
              1);
}

TEST_F(WriteTest, AnUpdateDoesNotOverwriteWhatAnotherConnectionChangedMeanwhile) {
    ASSERT_TRUE(db.Exec("INSERT INTO ExSetupDB VALUES (7, 0, 0, 'name', 'help', 0, 32, 1)"));
    ProbeTable cursor("ExSetupDB", "");
    cursor.First({}, page); // the snapshot now holds ExHelp = 'help'
    ASSERT_TRUE(db.Exec("UPDATE ExSetupDB SET ExHelp = 'from the handheld', ExAttribute = 78"));
    CRecordValues values;
    values.Set("ExName", "renamed");
    ASSERT_TRUE(cursor.StoreRecord(values, "The exercise"));
    EXPECT_EQ(db.QueryText("select ExHelp from ExSetupDB").value_or(""), "from the handheld");
    EXPECT_EQ(db.QueryText("select ExName from ExSetupDB").value_or(""), "renamed");
    EXPECT_EQ(Int("select ExAttribute from ExSetupDB"), 'N') << "the rule reads the stored mark, not the snapshot";
}

// The conduit deletes the shown record and inserts another, which SQLite gives the freed rowid; the save
// that follows must not land on the newcomer.
TEST_F(WriteTest, AnUpdateReachesOnlyTheRecordThePageShowed) {
    const struct {
        const char* table;
        const char* shown;    // the record the page shows
        const char* newcomer; // what the other side puts in its place
        const char* column;   // a column the save changes
        const char* check;    // the newcomer, untouched
    } cases[] = {
        {"ExSetupDB", "INSERT INTO ExSetupDB VALUES (8, 0, 0, 'mine', '', 0, 78, 1)",
         "INSERT INTO ExSetupDB VALUES (1003, 1, 2, 'theirs', '', 9, 32, 1)", "ExName",
         "select count(*) from ExSetupDB where ID = 1003 and ExName = 'theirs' and ExAttribute = 32"},
        {"DailyUpperBodyDB",
         "INSERT INTO DailyUpperBodyDB (day, category, Note, RecordAttr, UserID) VALUES (5, 0, 'mine', 78, 1)",
         "INSERT INTO DailyUpperBodyDB (day, category, Note, RecordAttr, UserID) VALUES (1, 0, 'theirs', 32, 1)",
         "Note", "select count(*) from DailyUpperBodyDB where day = 1 and Note = 'theirs' and RecordAttr = 32"},
        {"UserDB", "INSERT INTO UserDB VALUES (2, 'Mine', 'g', 0, 78)",
         "INSERT INTO UserDB VALUES (3, 'Theirs', 'g', 7, 32)", "UserName",
         "select count(*) from UserDB where ID = 3 and UserName = 'Theirs' and Attribute = 32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_TRUE(db.Exec(c.shown));
        ProbeTable cursor(c.table, "");
        cursor.First({}, page);
        ASSERT_TRUE(cursor.lastRow);
        const qint64 shownRowId = cursor.lastRow->RowId();
        ASSERT_TRUE(db.Exec(QString("DELETE FROM %1").arg(c.table)));
        ASSERT_TRUE(db.Exec(c.newcomer));
        ASSERT_EQ(db.QueryInt(QString("select rowid from %1").arg(c.table)), shownRowId) << "the rowid was not reused";

        CRecordValues values;
        values.Set(c.column, "from the desktop");
        dialogs.boxes.clear();
        EXPECT_FALSE(cursor.StoreRecord(values, "The record"));
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_TRUE(dialogs.boxes[0].text.startsWith("The record was not saved.")) << qPrintable(dialogs.boxes[0].text);
        EXPECT_EQ(Int(c.check), 1);
        EXPECT_EQ(Int(QString("select count(*) from %1").arg(c.table)), 1);
    }
}

TEST_F(WriteTest, FailingWritesAreReportedNotSwallowed) {
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName, Attribute) VALUES (2, 'Bea', 32)"));
    ProbeTable cursor("UserDB", "");
    cursor.First({}, page);
    // The conduit deletes the shown row before the user saves.
    ASSERT_TRUE(db.Exec("DELETE FROM UserDB"));
    CRecordValues values;
    values.Set("UserName", "Bea B.");
    EXPECT_FALSE(cursor.StoreRecord(values, "The user"));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("The user was not saved.")) << qPrintable(dialogs.boxes[0].text);
    EXPECT_EQ(dialogs.boxes[0].caption, "Korvel");
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Error);

    // An insert the database refuses (the id is taken) names the driver's reason.
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (2, 'Bea')"));
    cursor.Reopen();
    cursor.Add({}, page);
    values.Set("ID", 2);
    EXPECT_FALSE(cursor.StoreRecord(values, "The user"));
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_TRUE(dialogs.boxes[1].text.contains("UNIQUE", Qt::CaseInsensitive)) << qPrintable(dialogs.boxes[1].text);
    EXPECT_EQ(Int("select count(*) from UserDB"), 1);

    // No message asked for: still false, with the reason kept for the caller.
    EXPECT_FALSE(cursor.Execute("UPDATE NoSuchTable SET x = 1"));
    EXPECT_FALSE(cursor.LastWriteStatus().Ok());
    EXPECT_EQ(dialogs.boxes.size(), 2);
    // A statement that matches no row is not a failure.
    EXPECT_TRUE(cursor.Execute("DELETE FROM UserDB WHERE ID = 99"));
}

TEST_F(WriteTest, TextWithQuotesAndNonAsciiLettersAndLongMemosRoundTrip) {
    const QString name = QString::fromUtf8("O'Brien \"Bud\" Ødegård-Łukasz 山田");
    const QString memo = QString::fromUtf8("Zeile ä ö ü ß\n").repeated(2000) + "end";
    ProbeTable cursor("UserDB", "");
    cursor.Add({}, page);
    CRecordValues values;
    values.Set("UserName", name).Set("Goal", memo);
    ASSERT_TRUE(cursor.StoreRecord(values, "The user")) << qPrintable(cursor.LastWriteStatus().Text());
    cursor.ShowRecord(page);
    ASSERT_TRUE(cursor.lastRow);
    EXPECT_EQ(cursor.lastRow->Text(2), name);
    EXPECT_EQ(cursor.lastRow->Text(3).size(), memo.size());
    EXPECT_EQ(cursor.lastRow->Text(3), memo);
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB where UserName = ?", {name}).value_or(0), 1);
}

TEST_F(WriteTest, NumbersDatesTimesAndBytesKeepTheirValues) {
    ProbeTable cursor("DailyMealsDB", "");
    cursor.Add({}, page);
    const QByteArray pixels("\x00\x01\xff\x7f", 4);
    CRecordValues values;
    values.Set("day", 3)
        .Set("date", QDate(2024, 2, 28))
        .Set("Water", 8)
        .Set("Meal1", -1)
        .Set("MealTime1", QTime(7, 30))
        .Set("MealFlag1", false)
        .Set("category", 1)
        .Set("UserID", 2)
        .Set("Note", " ");
    ASSERT_TRUE(cursor.StoreRecord(values, "The meal day")) << qPrintable(cursor.LastWriteStatus().Text());
    cursor.ShowRecord(page);
    ASSERT_TRUE(cursor.lastRow);
    const CRow& row = *cursor.lastRow;
    EXPECT_EQ(row.Size(), 44);
    EXPECT_EQ(row.Date(2), QDate(2024, 2, 28));
    EXPECT_EQ(row.Int(4), -1) << "a negative id is stored signed";
    EXPECT_EQ(row.Time(5), QTime(7, 30));
    EXPECT_EQ(row.Int(42), 0) << "the handheld id is 0 on insert";
    EXPECT_EQ(row.Int(43), 'N');
    // Dates are stored the way SQLite's date functions read them.
    EXPECT_EQ(db.QueryText("select date(date, '+3 days') from DailyMealsDB").value_or(""), "2024-03-02");

    ProbeTable bitmaps("MeasBitmapDB", "");
    bitmaps.Add({}, page);
    CRecordValues picture;
    picture.Set("id", 4).Set("type", 0).Set("Pixels", pixels).Set("DataSize", 4);
    ASSERT_TRUE(bitmaps.StoreRecord(picture, "The photo")) << qPrintable(bitmaps.LastWriteStatus().Text());
    bitmaps.ShowRecord(page);
    EXPECT_EQ(bitmaps.lastRow->Bytes(8), pixels);

    ProbeTable users("UserDB", "");
    users.Add({}, page);
    CRecordValues negative;
    negative.Set("ID", -3).Set("UserName", "n").Set("Attribute", 0);
    ASSERT_TRUE(users.InsertRecord(negative));
    EXPECT_EQ(Int("select ID from UserDB"), -3) << "8-bit columns keep their sign";
}

TEST_F(WriteTest, TransactionCommitsOrLeavesNothingHalfWritten) {
    ProbeTable cursor("UserDB", "");
    {
        CTransaction transaction(cursor.Connection());
        ASSERT_TRUE(transaction.IsActive());
        ASSERT_TRUE(cursor.Execute("INSERT INTO UserDB (ID, UserName) VALUES (1, 'a')"));
        ASSERT_TRUE(cursor.Execute("INSERT INTO UserDB (ID, UserName) VALUES (2, 'b')"));
        // Another connection sees nothing yet.
        EXPECT_EQ(Int("select count(*) from UserDB"), 0);
        ASSERT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(Int("select count(*) from UserDB"), 2);
    {
        CTransaction transaction(cursor.Connection());
        ASSERT_TRUE(cursor.Execute("DELETE FROM UserDB WHERE ID = 1"));
        ASSERT_FALSE(cursor.Execute("INSERT INTO UserDB (ID, UserName) VALUES (2, 'again')"));
        // Left without commit: the delete is undone as well.
    }
    EXPECT_EQ(Int("select count(*) from UserDB"), 2);
    // The connection is back in autocommit: a single write is stored at once.
    ASSERT_TRUE(cursor.Execute("INSERT INTO UserDB (ID, UserName) VALUES (3, 'c')"));
    EXPECT_EQ(Int("select count(*) from UserDB"), 3);
    CTransaction none(nullptr);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.Commit());
}

// What a new cycle relies on to delete a user's rows only in the state it copied into the backup: SQLite's
// data version tells of any other connection's commit since it was last read, and a transaction that has
// read cannot write once another connection has committed after its read.
TEST_F(WriteTest, AnotherConnectionsCommitIsSeenAndStopsAWriteBasedOnAnOlderRead) {
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (1, 'a')"));
    ProbeTable cursor("UserDB", "");
    const auto version = [&] { return cursor.OpenExtraStatement().ScalarInt("PRAGMA data_version"); };
    const std::optional<qint64> before = version();
    ASSERT_TRUE(before);
    ASSERT_TRUE(cursor.Execute("UPDATE UserDB SET UserName = 'own'"));
    EXPECT_EQ(version(), before) << "the connection's own writes do not count";
    ASSERT_TRUE(db.Exec("UPDATE UserDB SET UserName = 'conduit'"));
    EXPECT_NE(version(), before);
    {
        CTransaction transaction(cursor.Connection());
        EXPECT_EQ(cursor.OpenExtraStatement().ScalarInt("select count(*) from UserDB"), 1);
        ASSERT_TRUE(db.Exec("UPDATE UserDB SET UserName = 'conduit again'"));
        EXPECT_FALSE(cursor.Execute("DELETE FROM UserDB WHERE ID = 1"));
    }
    EXPECT_EQ(Int("select count(*) from UserDB"), 1);
}

TEST_F(WriteTest, ManyConnectionsToOneFileWriteInTurnWithoutLocking) {
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (1, 'u')"));
    std::vector<std::unique_ptr<ProbeTable>> cursors;
    for (int i = 0; i < 25; ++i) // the 22 controllers and a few side-table cursors
        cursors.push_back(std::make_unique<ProbeTable>("ExSetupDB", " order by ID"));
    for (auto& cursor : cursors)
        cursor->First({}, page); // every cursor holds its snapshot
    for (int round = 0; round < 3; ++round) {
        for (auto& cursor : cursors) {
            cursor->Add({}, page);
            ASSERT_TRUE(cursor->StoreRecord(Exercise("e"), "")) << qPrintable(cursor->LastWriteStatus().Text());
            ASSERT_TRUE(cursor->StoreRecord(Exercise("e2"), "")) << qPrintable(cursor->LastWriteStatus().Text());
        }
    }
    {
        // A short transaction on one connection; the others write after it.
        CTransaction transaction(cursors[0]->Connection());
        ASSERT_TRUE(cursors[0]->Execute("UPDATE UserDB SET UserName = 'tx'"));
        ASSERT_TRUE(transaction.Commit());
    }
    ASSERT_TRUE(cursors[1]->Execute("UPDATE UserDB SET UserName = 'after'"));
    EXPECT_EQ(Int("select count(*) from ExSetupDB"), 75);
    EXPECT_EQ(Int("select count(distinct ID) from ExSetupDB"), 75);
    EXPECT_EQ(Int("select count(*) from ExSetupDB where ExName = 'e2' and ExAttribute = 78"), 75);
}

TEST_F(WriteTest, DefaultUserIsUserOneWithTheMottoAndTakesAnyName) {
    ProbeTable cursor("UserDB", "");
    const QString name = QString::fromUtf8("D'Artagnan \"Ø\"");
    QString error;
    ASSERT_TRUE(InsertDefaultUser(cursor.Connection(), name, &error)) << qPrintable(error);
    cursor.Reopen();
    cursor.First({}, page);
    ASSERT_TRUE(cursor.lastRow);
    const CRow& row = *cursor.lastRow;
    EXPECT_EQ(row.Int(1), 1);
    EXPECT_EQ(row.Text(2), name);
    EXPECT_EQ(row.Text(3), DefaultUser::Motto());
    EXPECT_EQ(row.Int(4), 0);
    EXPECT_EQ(row.Int(5), 32);
    // The start page's motto keeps its historic tabs and spelling; the installer's is indented with blanks.
    const struct {
        DefaultUser::MottoOf who;
        const char* last;
        const char* indents;
    } mottos[] = {{DefaultUser::MottoOf::StartPage, "I Will Definately Do It!", " \t"},
                  {DefaultUser::MottoOf::Installer, "I Will Definitely Do It!", " "}};
    for (const auto& motto : mottos) {
        const QStringList lines = DefaultUser::Motto(motto.who).split('\n');
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[2].isEmpty());
        EXPECT_EQ(lines[3].trimmed(), "Yes, Yes,");
        EXPECT_EQ(lines[4].trimmed(), motto.last);
        for (int i : {0, 1, 3, 4})
            EXPECT_TRUE(QString(motto.indents).contains(lines[i].at(0))) << i;
    }
    EXPECT_TRUE(DefaultUser::Motto(DefaultUser::MottoOf::StartPage).contains('\t'));
    EXPECT_FALSE(DefaultUser::Motto(DefaultUser::MottoOf::Installer).contains('\t'));

    // A second default user is refused and says so.
    EXPECT_FALSE(InsertDefaultUser(cursor.Connection(), DefaultUser::Name, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Int("select count(*) from UserDB"), 1);
}

TEST_F(WriteTest, ADefaultUserNameLongerThanTheColumnIsStoredCutToTwentyCharacters) {
    const struct {
        QString given;
        QString stored;
    } cases[] = {
        {"Maximilian Alexander von Hohenberg-Stein!", "Maximilian Alexander"},
        {"Twenty characters ok", "Twenty characters ok"},
        // A character outside the basic plane is never cut in half.
        {QString(19, 'a') + QString::fromUtf8("\U0001F3C3") + "b", QString(19, 'a')},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db.Exec("DELETE FROM UserDB"));
        ProbeTable cursor("UserDB", "");
        ASSERT_TRUE(InsertDefaultUser(cursor.Connection(), c.given));
        EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 1"), c.stored);
    }
}

// A full disk or an I/O error makes the engine roll the transaction back by itself. The connection must
// not go on as if it were still in one: the next transaction is one commit again, all or nothing, and a
// save that stored says so.
TEST_F(WriteTest, AfterTheEngineRolledBackByItselfTheNextTransactionIsWholeAgain) {
    WriteFaults faults(db.DatabaseFile());
    ASSERT_TRUE(faults.Install()) << qPrintable(faults.Error());
    ProbeTable cursor("ExSetupDB", " order by ID");
    auto storeTwo = [&](const QString& first, const QString& second) {
        CTransaction transaction(cursor.Connection());
        return transaction.IsActive() && cursor.InsertRecord(Exercise(first)) && cursor.InsertRecord(Exercise(second)) &&
               transaction.Commit();
    };

    ASSERT_TRUE(faults.Arm(1, WriteFaults::Mode::Rollback));
    EXPECT_FALSE(storeTwo("Full disk 1", "Full disk 2"));
    ASSERT_TRUE(faults.Disarm());
    EXPECT_EQ(Int("select count(*) from ExSetupDB"), 0);

    // Room again: the save stores and says so.
    EXPECT_TRUE(storeTwo("Room 1", "Room 2")) << qPrintable(cursor.LastWriteStatus().Text());
    EXPECT_EQ(Int("select count(*) from ExSetupDB"), 2);

    // And it is still one transaction: the second row failing takes the first back with it.
    ASSERT_TRUE(faults.Arm(2, WriteFaults::Mode::Abort));
    EXPECT_FALSE(storeTwo("Half 1", "Half 2"));
    ASSERT_TRUE(faults.Disarm());
    EXPECT_EQ(Int("select count(*) from ExSetupDB"), 2);
    EXPECT_EQ(Int("select count(*) from ExSetupDB where ExName like 'Half%'"), 0);
}

// A database used for years holds ids past what 16 bits hold; the next id follows the largest one.
TEST_F(WriteTest, NewIdsFollowIdsPastSixteenBits) {
    ASSERT_TRUE(db.Exec("INSERT INTO ExSetupDB VALUES (40001, 0, 0, 'old', '', 55, 32, 1)"));
    ProbeTable cursor("ExSetupDB", " order by ID");
    EXPECT_EQ(cursor.NewId(), 40002);
    ASSERT_TRUE(db.Exec("UPDATE ExSetupDB SET ID = 70000"));
    EXPECT_EQ(cursor.NewId(), 70002);
}
