// The daily aerobics sheet on the delivered database, and the trips between the workout sheets when an
// earlier day has to be performed first.
#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;

// The proposal's twenty minute intensities, each followed by a comma, so the stored text ends with
// one; split with SkipEmptyParts it gives exactly 20 values.
const char* const kDefaultList = "5,5,6,7,8,9,6,7,8,9,6,7,8,9,6,7,8,9,10,5,";

// Each test gets its own seeded temporary home with the clock fixed at 9:00 on kToday, so the day
// and date the sheet proposes do not depend on when the test runs.
class Aerobics : public ::testing::Test, public SheetFixture {
protected:
    // The minute selects the grid holds, as their values.
    QStringList Grid() {
        // Probes i1 to i60 and drops the names that are absent, so the list's length is the number
        // of minute selects on the page, in minute order.
        return h
            .Eval("Array.from({length: 60}, (_, n) => document.getElementsByName('i' + (n + 1))[0])"
                  ".filter(s => s).map(s => s.value)")
            .toStringList();
    }
    // Stores one row from 06:00 with the given minutes, so a row written here reads like one the
    // sheet saved. The date is bound before the day here, while StoreUpper binds the day first.
    bool StoreAerobics(int day, const QDate& date, int category, int minutes, const QString& list) {
        // For example, 30 minutes gives an end of 06:30.
        const QTime end = QTime(6, 0).addSecs(minutes * 60);
        return db.Exec("INSERT INTO DailyAerobicsDB VALUES (?, ?, '06:00:00', ?, ?, 73, ?, ' ', ?, 0, 78, 1)",
                       {date, day, end, minutes, list, category});
    }
    // Only day, date and category vary; the times and lists are fixed. The tests use category 1
    // for an actual and 0 alongside it.
    bool StoreUpper(int day, const QDate& date, int category) {
        return db.Exec("INSERT INTO DailyUpperBodyDB VALUES (?, ?, '06:00:00', '06:46:00', '1,9,17,25,33', "
                       "'1,9,17,25,33', '12', '1', '1', '5', ?, ' ', 0, 78, 1)",
                       {day, date, category});
    }
};

// With no rows stored, the sheet proposes day 2 for the day after the fixed today: 5 March, 06:00
// to 06:20.
TEST_F(Aerobics, ANewUserGetsDayTwoAsATwentyMinutePlanProposal) {
    ASSERT_TRUE(Open("DAILYAERO.HTM")) << db.Error().toStdString();
    EXPECT_EQ(h.Frame().windowTitle(), " Daily Aerobics - Korvel");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Val("day"), "2");
    EXPECT_EQ(Text("status"), "UnPlanned");
    EXPECT_EQ(QStringList({Val("month"), Val("cday"), Val("year")}), QStringList({"3", "5", "2024"}));
    EXPECT_EQ(QStringList({Val("start_hours"), Val("start_minutes"), Val("end_hours"), Val("end_minutes")}),
              QStringList({"6", "0", "6", "20"}));
    EXPECT_EQ(Html("total_min").trimmed(), "20");
    // SkipEmptyParts drops the empty part after the list's trailing comma, leaving the 20 minute
    // values.
    EXPECT_EQ(Grid(), QString(kDefaultList).split(',', Qt::SkipEmptyParts));
    // The exercise whose name sorts last, in a list that reads in name order.
    EXPECT_EQ(Val("aero_exec"),
              db.QueryText("select ID from ExSetupDB where ExGroup = 2 order by ExName desc limit 1"));
    // The first option is the name that sorts first, while the selected one sorts last.
    EXPECT_EQ(h.Eval("document.getElementsByName('aero_exec')[0].options[0].text").toString(),
              db.QueryText("select ExName from ExSetupDB where ExGroup = 2 order by ExName limit 1"));

    // The proposal lives only in the temporary table, as category 0, until it is saved.
    EXPECT_EQ(db.QueryInt("select count(*) from tmpAerobicsDB"), 1);
    EXPECT_EQ(Column("tmpAerobicsDB", "Intensities", "category = 0"), kDefaultList);
    EXPECT_EQ(Column("tmpAerobicsDB", "Minutes", "category = 0"), "20");
    EXPECT_EQ(db.QueryInt("select count(*) from DailyAerobicsDB"), 0);
}

// Status 1 stores the plan. Moving the end to 06:30 grows the grid to 30 selects, and i25 is the
// value at index 24.
TEST_F(Aerobics, AStoredThirtyMinuteRowKeepsThirtyValuesEndingWithAComma) {
    ASSERT_TRUE(Open("DAILYAERO.HTM"));
    h.Change("status", "1");
    h.Change("end_minutes", "30");
    EXPECT_EQ(Grid().size(), 30);
    h.Change("i25", "9");
    h.Click("Save");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    const QString list = Column("DailyAerobicsDB", "Intensities", "day = 2");
    EXPECT_TRUE(list.endsWith(',')) << list.toStdString();
    const QStringList items = list.split(',', Qt::SkipEmptyParts);
    ASSERT_EQ(items.size(), 30);
    EXPECT_EQ(items[24], "9");
    // Minutes 21 to 30 were added by the longer end and take the default 5.
    EXPECT_EQ(items[20], "5"); // minutes after the twentieth start at 5
    EXPECT_EQ(Column("DailyAerobicsDB", "Minutes", "day = 2"), "30");
    // A save that went through leaves save_move at 0; a refused one leaves it at 1.
    EXPECT_EQ(Val("save_move"), "0");

    // Reopening reads the stored row back, so the grid shows the saved 30 values and status
    // Planned.
    ASSERT_TRUE(OpenSheet("DAILYAERO.HTM"));
    const QStringList shown = Grid();
    ASSERT_EQ(shown.size(), 30);
    EXPECT_EQ(shown[24], "9");
    EXPECT_EQ(Text("status"), "Planned");
}

struct Duration {
    const char* name;
    // "0" is a script that changes nothing, so the end stays at 07:00 and the length is 60
    // minutes.
    const char* script;  // sets the times the way a page whose own limits failed would leave them
    const char* refusal; // empty: saved
    const char* minutes; // stored afterwards
};

class AerobicsDuration : public Aerobics, public ::testing::WithParamInterface<Duration> {};

// The 20-minute row stored by the status change is what remains when the save is refused, hence
// "20" in the refused cases.
TEST_P(AerobicsDuration, SavingChecksTheLength) {
    const Duration& d = GetParam();
    ASSERT_TRUE(Open("DAILYAERO.HTM"));
    h.Change("status", "1");    // the 20-minute proposal stored
    h.Change("end_hours", "7"); // the page offers 07:00 as the latest end
    h.Eval(d.script);
    h.Eval("changes_made()");
    // An empty refusal means no box is expected, so no answer is queued.
    if (*d.refusal)
        h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(h.dialogs.Texts(), *d.refusal ? QStringList{d.refusal} : QStringList{});
    EXPECT_EQ(Column("DailyAerobicsDB", "Minutes", "day = 2"), d.minutes);
    EXPECT_EQ(Val("save_move"), *d.refusal ? "1" : "0");
}

// Each case is named by its name field. SixtyOneMinutes adds an 07:01 end the page does not offer,
// giving 61 minutes; EndBeforeStart sets 06:30 to 06:10.
INSTANTIATE_TEST_SUITE_P(Lengths, AerobicsDuration,
                         ::testing::Values(Duration{"SixtyMinutes", "0", "", "60"},
                                           Duration{"SixtyOneMinutes",
                                                    "(function(){var m=document.getElementsByName('end_minutes')[0];"
                                                    "m.add(korvel_option('01',1));m.value='1';})()",
                                                    "Too much time duration, Re-Enter.", "20"},
                                           Duration{"EndBeforeStart",
                                                    "(function(){document.getElementsByName('end_hours')[0].value='6';"
                                                    "document.getElementsByName('start_minutes')[0].value='30';"
                                                    "document.getElementsByName('end_minutes')[0].value='10';})()",
                                                    "Im-Proper Values, Re-Enter.", "20"}),
                         [](const auto& info) { return info.param.name; });

// Two boxes come up in turn and take the queued answers in order: No to storing day 4's proposal,
// then Yes to performing day 1.
TEST_F(Aerobics, AnActualOnDayFourSendsTheUserToPerformDayOneOnTheUpperBodySheet) {
    ASSERT_TRUE(Open("DAILYAERO.HTM"));
    h.Change("status", "1");
    h.Change("day", "4");
    h.dialogs.Answer(Answer::No);  // leave day 4's plan proposal
    h.dialogs.Answer(Answer::Yes); // perform day 1
    h.Change("category", "Actual");
    ASSERT_TRUE(WaitForSheet("DAILYEXEC1.HTM")) << h.ShownPage().toStdString();
    ASSERT_EQ(h.dialogs.Boxes().size(), 2u) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(h.dialogs.Boxes().back().text, "No Earlier Day 1 Actual Exist, Do You Want to Perform it?");
    EXPECT_EQ(h.ShownPage(), "DAILYEXEC1.HTM");
    EXPECT_EQ(Val("day"), "1");
    EXPECT_EQ(Val("category"), "Actual");
    EXPECT_EQ(Text("status"), "Not Performed");
    // Day 1's actual is proposed into the upper body sheet's temporary table, not stored.
    EXPECT_EQ(db.QueryInt("select count(*) from tmpUpperBodyDB where day = 1 and category = 1"), 1);
}

// Day 1 has both a plan and an actual, so its status reads Performed. Moving to day 5 finds no day
// 2 actual, and Yes carries the user to this sheet.
TEST_F(Aerobics, TheUpperBodySheetSendsTheUserToPerformDayTwoHere) {
    ASSERT_TRUE(StoreUpper(1, kToday, 0));
    ASSERT_TRUE(StoreUpper(1, kToday, 1));
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    h.Change("category", "Actual");
    ASSERT_EQ(Text("status"), "Performed");
    h.dialogs.Answer(Answer::Yes);
    h.Change("day", "5");
    ASSERT_TRUE(WaitForSheet("DAILYAERO.HTM")) << h.ShownPage().toStdString();
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"No Earlier Day 2 Actual Exist, Do You Want to Perform it?"});
    EXPECT_EQ(h.ShownPage(), "DAILYAERO.HTM");
    EXPECT_EQ(Val("day"), "2");
    EXPECT_EQ(Val("category"), "Actual");
    EXPECT_EQ(Text("status"), "Not Performed");
    EXPECT_EQ(Grid().size(), 20);
    // Day 2 has no plan either: both are proposed.
    EXPECT_EQ(db.QueryInt("select count(*) from tmpAerobicsDB where day = 2"), 2);
}

// The day 2 actual for tomorrow has 30 minutes at intensity 4, but day 2 has no plan. Opening the
// sheet raises the plan proposal's box.
TEST_F(Aerobics, AfterAnOutsideChangeTheSameActualIsShownAgain) {
    ASSERT_TRUE(StoreUpper(1, kToday, 1));
    ASSERT_TRUE(StoreAerobics(2, kToday.addDays(1), 1, 30, QString("4,").repeated(30)));
    ASSERT_TRUE(Open("DAILYAERO.HTM"));
    h.dialogs.Answer(Answer::No); // day 2's plan proposal is left without being stored
    h.Change("category", "Actual");
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    h.dialogs.Clear();
    ASSERT_EQ(Text("status"), "Performed");
    ASSERT_TRUE(
        db.Exec("update DailyAerobicsDB set Intensities = ? where category = 1", {"9," + QString("4,").repeated(29)}));
    // bk_changed reloads the shown day and category from the tables without asking anything, so
    // the edited first minute appears.
    h.Click("bk_changed");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Val("day"), "2");
    EXPECT_EQ(Val("category"), "Actual");
    EXPECT_EQ(Text("status"), "Performed");
    const QStringList shown = Grid();
    ASSERT_EQ(shown.size(), 30);
    EXPECT_EQ(shown[0], "9");
    EXPECT_EQ(shown[1], "4");
}

} // namespace

namespace {

// Start 06:30 and end 06:20: the page warns, empties the grid, shows 0 minutes and rebuilds the
// end minutes from 30 on.
TEST_F(Aerobics, AnEndBeforeTheStartEmptiesTheGrid) {
    ASSERT_TRUE(Open("DAILYAERO.HTM"));
    h.Eval("document.getElementsByName('start_minutes')[0].value = '30'");
    h.dialogs.Answer(Answer::Ok);
    h.Change("end_minutes", "20");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"End time must be greater than Start time!!!"});
    EXPECT_TRUE(Grid().isEmpty());
    EXPECT_EQ(Html("total_min").trimmed(), "0");
    // The end options follow the start again: from the start minute on in its hour.
    EXPECT_EQ(h.Eval("document.getElementsByName('end_minutes')[0].options[0].value").toString(), "30");
}

} // namespace
