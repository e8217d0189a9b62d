/*
 * Tests CPageTable through ProbeTable, which counts and keeps each shown row, against a FakePage
 * and a TempDatabase. The covered areas are id allocation, navigation and the disabling of its
 * buttons, reopening with filters, filling the user and day selects, reading dates from the page,
 * error boxes and the report table. SetUp gives the page four navigation inputs and the two
 * selects the cursor fills, and installs the recording dialogs. TearDown uninstalls them, so no
 * later test reaches this fixture's dialogs after they are destroyed.
 */
#include "FakePage.h"
#include "ProbeTable.h"
#include "ProcessState.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

namespace {

class PageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
        Dialogs::Install(&dialogs);
        for (const char* name : {"First", "Prev", "Next", "Last"})
            page.AddInput(name);
        page.AddSelect("AllUserCtrl");
        page.AddSelect("cday");
    }
    void TearDown() override { Dialogs::Install(nullptr); }

    // Ids are multiples of ten with matching names: a count of 3 gives rows 10 "exercise 1", 20
    // "exercise 2" and 30 "exercise 3".
    void AddExercises(int count) {
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(db.Exec("INSERT INTO ExSetupDB (ID, ExGroup, ExMuscle, ExName) VALUES (?, 0, 0, ?)",
                                {i * 10, QString("exercise %1").arg(i)}));
    }

    struct Buttons {
        bool first, prev, next, last;
        bool operator==(const Buttons&) const = default;
    };
    // FakePage has no entry for a button that was never disabled or enabled, and value_or(false)
    // counts such a button as enabled.
    Buttons Disabled() {
        return {page.Disabled("First").value_or(false), page.Disabled("Prev").value_or(false),
                page.Disabled("Next").value_or(false), page.Disabled("Last").value_or(false)};
    }

    TempDatabase db;
    RecordingDialogs dialogs;
    FakePage page;
};

} // namespace

// The result is the smallest even number above the largest id. The -9 row keeps a smaller id in
// the table, so the largest id alone decides: 1 gives 2, 2 gives 4, 7 gives 8, and -5 gives -4.
TEST_F(PageTableTest, NewIdIsAlwaysEvenAndAboveTheLargest) {
    ProbeTable cursor("ExSetupDB", "");
    EXPECT_EQ(cursor.NewId(), 2) << "empty table";
    const struct {
        int largest;
        int expected;
    } cases[] = {{1, 2}, {2, 4}, {7, 8}, {-5, -4}};
    for (const auto& c : cases) {
        ASSERT_TRUE(db.Exec("DELETE FROM ExSetupDB"));
        ASSERT_TRUE(db.Exec("INSERT INTO ExSetupDB (ID) VALUES (-9), (?)", {c.largest}));
        EXPECT_EQ(cursor.NewId(), c.expected) << "largest " << c.largest;
    }
}

// In add mode, position 0 is displayed as 1. On an empty table no move calls ShowRecord, so shown
// stays 0, and all four buttons end up disabled.
TEST_F(PageTableTest, EmptyTableOpensInAddModeAndNavigationChangesNothing) {
    ProbeTable cursor("ExSetupDB", "");
    EXPECT_TRUE(cursor.InAddMode());
    EXPECT_EQ(cursor.Position(), 0);
    EXPECT_EQ(cursor.Count(), 0);
    EXPECT_EQ(cursor.DisplayPosition(), 1);
    cursor.First({}, page);
    cursor.Prev({}, page);
    cursor.Next({}, page);
    cursor.Last({}, page);
    EXPECT_EQ(cursor.shown, 0);
    EXPECT_TRUE(cursor.InAddMode());
    EXPECT_EQ(cursor.Position(), 0);
    EXPECT_EQ(Disabled(), (Buttons{true, true, true, true}));
}

// With " order by ID" the rows are 10, 20 and 30. In this table column 1 holds ID and column 4
// holds ExName. At the first row, First and Prev are disabled; in the middle none are; at the last
// row, Next and Last are.
TEST_F(PageTableTest, NavigationStopsAtBothEndsAndKeepsTheButtonsRight) {
    AddExercises(3);
    ProbeTable cursor("ExSetupDB", " order by ID");
    EXPECT_FALSE(cursor.InAddMode());
    EXPECT_EQ(cursor.Position(), 1);
    EXPECT_EQ(cursor.Count(), 3);

    cursor.First({}, page);
    EXPECT_EQ(cursor.lastRow->Int(1), 10);
    EXPECT_EQ(Disabled(), (Buttons{true, true, false, false}));
    cursor.Prev({}, page);
    EXPECT_EQ(cursor.shown, 1) << "no move at the start";
    EXPECT_EQ(cursor.Position(), 1);

    cursor.Next({}, page);
    EXPECT_EQ(cursor.lastRow->Int(1), 20);
    EXPECT_EQ(Disabled(), (Buttons{false, false, false, false}));

    cursor.Last({}, page);
    EXPECT_EQ(cursor.lastRow->Int(1), 30);
    EXPECT_EQ(cursor.lastRow->Text(4), "exercise 3");
    EXPECT_EQ(Disabled(), (Buttons{false, false, true, true}));
    // Keeping the count lets the test show that Next and Last at the end do not show the record
    // again.
    const int shown = cursor.shown;
    cursor.Next({}, page);
    cursor.Last({}, page);
    EXPECT_EQ(cursor.shown, shown) << "no move at the end";
    EXPECT_EQ(cursor.Position(), 3);

    // Going backwards through the snapshot works too.
    cursor.Prev({}, page);
    EXPECT_EQ(cursor.lastRow->Int(1), 20);

    // Add mode shows the new record after the last one; any move leaves it.
    cursor.Add({}, page);
    EXPECT_TRUE(cursor.InAddMode());
    // In add mode the displayed position is one past the current one: from position 2 it is 3, and
    // after Last, position 3 gives 4.
    EXPECT_EQ(cursor.DisplayPosition(), 3);
    cursor.Last({}, page);
    EXPECT_EQ(Disabled(), (Buttons{false, false, true, true}));
    cursor.Add({}, page);
    EXPECT_EQ(cursor.DisplayPosition(), 4);
    EXPECT_EQ(Disabled(), (Buttons{false, false, true, true}));
    cursor.First({}, page);
    EXPECT_FALSE(cursor.InAddMode());
    EXPECT_EQ(cursor.lastRow->Int(1), 10);
}

TEST_F(PageTableTest, OpenWithFilterAndSeparateCountSuffix) {
    AddExercises(5);
    ProbeTable cursor("ExSetupDB", " where ID > 20 order by ID desc");
    EXPECT_EQ(cursor.Count(), 3);
    cursor.First({}, page);
    EXPECT_EQ(cursor.lastRow->Int(1), 50);

    // The first suffix is used for the count and the second for the rows, so the count is 2 (ids
    // 40 and 50) and Last, in ascending order, reaches 50.
    cursor.Open("ExSetupDB", " where ID >= 40", " where ID >= 40 order by ID");
    EXPECT_EQ(cursor.Count(), 2);
    cursor.Last({}, page);
    EXPECT_EQ(cursor.lastRow->Int(1), 50);

    // A count query the engine refuses keeps the previous count.
    cursor.Open("ExSetupDB", " where no_such_column = 1", " order by ID");
    EXPECT_EQ(cursor.Count(), 2);

    // A filter that selects nothing: add mode, and the page shows nothing.
    cursor.Open("ExSetupDB", " where ID = 999");
    EXPECT_TRUE(cursor.InAddMode());
    EXPECT_FALSE(cursor.FetchRecord());
}

TEST_F(PageTableTest, LoadOpensFillsTheUserSelectorAndShowsTheFirstRow) {
    AddExercises(2);
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (1, 'Ann')"));
    ProbeTable cursor("ExSetupDB", " order by ID desc");
    // This row is added after the cursor was opened. Only a reopen counts it, and descending order
    // puts id 90 first.
    ASSERT_TRUE(db.Exec("INSERT INTO ExSetupDB (ID, ExName) VALUES (90, 'late')"));
    cursor.Load({}, page);
    EXPECT_EQ(cursor.Count(), 3) << "Load opens the cursor again";
    EXPECT_EQ(cursor.lastRow->Int(1), 90);
    EXPECT_EQ(page.OptionTexts("AllUserCtrl"), QStringList{"Ann"});
    cursor.Load({}, page);
    EXPECT_EQ(page.OptionTexts("AllUserCtrl"), QStringList{"Ann"}) << "a second Load gives the same page";
}

TEST_F(PageTableTest, UserSelectorOrderShortNamesAndCurrentUser) {
    // Names longer than 20 characters become their first 15 characters followed by "..". The
    // 21-character name shows as "ABCDEFGHIJKLMNO..", while the 20-character name is shown whole.
    const QString longName = "Maximilian Alexander";  // 20 characters: shown whole
    const QString tooLong = "Bartholomew Fitzgerald"; // 22 characters
    const QString exactly21 = "ABCDEFGHIJKLMNOPQRSTU";
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (1, 'u1'), (2, ?), (3, ?), (4, ?), (5, 'u5')",
                        {longName, tooLong, exactly21}));
    ProbeTable cursor("UserDB", "");
    // A current user id of 0 is replaced by the first listed user, here id 1.
    ProcessState::SetCurrentUserId(0);
    cursor.FillUserSelector({}, page);
    // The listing order is neither by id nor by insertion order.
    EXPECT_EQ(page.OptionValues("AllUserCtrl"), (QStringList{"1", "5", "4", "3", "2"}));
    // The option count is read once per fill, not once per user.
    EXPECT_EQ(page.optionCountReads, 1) << "one read of the page, not one per user";
    EXPECT_EQ(page.OptionTexts("AllUserCtrl"),
              (QStringList{"u1", "u5", "ABCDEFGHIJKLMNO..", "Bartholomew Fit..", longName}));
    EXPECT_EQ(cursor.UsersListed(), 5);
    EXPECT_EQ(ProcessState::CurrentUserId(), 1);

    // The user setup page shows full names; a page without the selector lists nobody.
    FakePage other;
    other.AddSelect("AllUserCtrl");
    // The third argument makes the selector show full names without shortening.
    cursor.FillUserSelector({}, other, true);
    EXPECT_EQ(other.OptionTexts("AllUserCtrl"), (QStringList{"u1", "u5", exactly21, tooLong, longName}));
    FakePage bare;
    // A page without the AllUserCtrl select gets no users, and UsersListed drops to 0.
    cursor.FillUserSelector({}, bare);
    EXPECT_EQ(cursor.UsersListed(), 0);

    // A chosen user stays chosen.
    ProcessState::SetCurrentUserId(4);
    cursor.FillUserSelector({}, page);
    EXPECT_EQ(ProcessState::CurrentUserId(), 4);
    // Refilling clears the select first, so it still holds 5 options rather than 10.
    EXPECT_EQ(page.Options("AllUserCtrl").size(), 5) << "refilling replaces, never appends";
}

TEST_F(PageTableTest, UserLookups) {
    ProbeTable cursor("UserDB", "");
    // An empty table gives 0. With ids 6 and 4 it gives 4, whatever the insertion order.
    EXPECT_EQ(cursor.SmallestUserId(), 0);
    EXPECT_FALSE(cursor.UserExists(1));
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (6, 'a'), (4, 'b')"));
    EXPECT_EQ(cursor.SmallestUserId(), 4);
    EXPECT_TRUE(cursor.UserExists(6));
    EXPECT_FALSE(cursor.UserExists(5));
}

TEST_F(PageTableTest, DaySelectFollowsMonthAndLeapYears) {
    ProbeTable cursor("UserDB", "");
    page.AddInput("month");
    page.AddInput("year");
    const struct {
        const char* month;
        const char* year;
        int days;
    } cases[] = {{"2", "1900", 28},
                 {"2", "2000", 29},
                 {"2", "2024", 29},
                 {"2", "2023", 28},
                 {"4", "2023", 30},
                 {"12", "2023", 31},
                 {"x", "2023", 31},
                 {"13", "2023", 31},
                 // Read as the program reads every page number: up to the first other character.
                 {"2x", "2024", 29},
                 {" 2", "2024x", 29},
                 {"+4", "2023", 30}};
    for (const auto& c : cases) {
        page.SetValue("month", c.month);
        page.SetValue("year", c.year);
        cursor.FillDaySelect(page);
        const QStringList texts = page.OptionTexts("cday");
        ASSERT_EQ(texts.size(), c.days) << c.month << "/" << c.year;
        // Option texts are padded to two digits ("01" to "09"), while option values are the plain
        // numbers ("1").
        EXPECT_EQ(texts.first(), "01");
        EXPECT_EQ(texts[8], "09");
        EXPECT_EQ(texts[9], "10");
        EXPECT_EQ(texts.last(), QString::number(c.days));
        EXPECT_EQ(page.OptionValues("cday").first(), "1");
        EXPECT_EQ(page.OptionValues("cday").last(), QString::number(c.days));
    }
    // Without month and year selects: January 2000.
    FakePage bare;
    bare.AddSelect("cday");
    cursor.FillDaySelect(bare);
    EXPECT_EQ(bare.Options("cday").size(), 31);
    // ClearSelect returns how many options it removed: 31 the first time and 0 once the select is
    // empty.
    EXPECT_EQ(cursor.ClearSelect(bare, "cday"), 31);
    EXPECT_EQ(cursor.ClearSelect(bare, "cday"), 0);
}

TEST_F(PageTableTest, DatesReadFromThePageAreRealDatesOrNone) {
    // Here "cday" is both a select and an input; FakePage keeps options and values in separate
    // maps, so setting its value leaves its options untouched.
    for (const char* name : {"month", "year", "cday"})
        page.AddInput(name);
    const struct {
        const char* month;
        const char* year;
        const char* day;
        QDate expected;
    } cases[] = {
        {"2", "2024", "29", QDate(2024, 2, 29)},
        {"3", "2000", "1", QDate(2000, 3, 1)},
        {"2", "2023", "29", QDate()}, // a day the month lacks
        {"3", "", "1", QDate()},      // a year the list could not show reads as nothing
        {"13", "2024", "1", QDate()},
        {"x", "2024", "1", QDate()},
        {"3", "2024", "0", QDate()},
    };
    for (const auto& c : cases) {
        page.SetValue("month", c.month);
        page.SetValue("year", c.year);
        page.SetValue("cday", c.day);
        EXPECT_EQ(CPageTable::DateOnPage(page).value_or(QDate()), c.expected)
            << c.month << "/" << c.day << "/" << c.year;
    }
    FakePage bare;
    // A page without the three inputs gives no date at all.
    EXPECT_FALSE(CPageTable::DateOnPage(bare));
}

TEST_F(PageTableTest, ShowMessageUsesTheKorvelErrorBox) {
    ProbeTable cursor("UserDB", "");
    PageSource source;
    source.kind = PageSource::Kind::Element;
    source.value = "Please enter a name.";
    // A message from an Element source is shown as an error box with the program's caption.
    cursor.ShowMessage(source, page);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, "Please enter a name.");
    EXPECT_EQ(dialogs.boxes[0].caption, "Korvel");
    EXPECT_EQ(dialogs.boxes[0].icon, Dialogs::Icon::Error);
}

// A report table stores nothing: Save returns 0 and the table keeps its 2 rows, yet Next still
// moves the position from 1 to 2.
TEST_F(PageTableTest, ReportTableShowsNothingAndNeverStores) {
    AddExercises(2);
    CReportTable report("ExSetupDB", "");
    EXPECT_EQ(report.Save({}, page), 0);
    report.Next({}, page);
    EXPECT_EQ(report.Position(), 2);
    EXPECT_EQ(db.QueryInt("select count(*) from ExSetupDB").value_or(0), 2);
}
