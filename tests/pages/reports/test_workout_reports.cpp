// The upper-body, lower-body and aerobics reports on the delivered database, used as a person would:
// open the report, choose users and days, answer the boxes; then look at the cells.
#include "ReportFixture.h"

namespace {

using Answer = Dialogs::Answer;

// Every test starts from a database that is ready and has its users added. Exercise 2 is then
// stored with an apostrophe, quotes, tags and non-ASCII letters in its name, so any list that
// names 2 shows that text in its cells. A fatal failure in SetUp skips the test body.
class WorkoutReports : public ::testing::Test, public ReportFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(AddUsers());
        // An exercise whose name a page would read as markup if it were written as such.
        ASSERT_TRUE(db.Exec("insert into ExSetupDB values (2, 0, 0, ?, ' ', 0, 78, 1)",
                            {QString("Farmer's \"Walk\" <b>Ünï</b>")}));
    }
    // The values of the day select's options, in the page's order, so for each user the days the
    // report offers.
    QStringList DayOptions() { return OptionValues("day"); }
    // The plan side's cells for set k: preps, pweight, pminutes and pintensity, in that order; for
    // example, set 7 of the stored plan gives {"7", "17.50", "2", "107"}.
    QStringList PlanSet(int k) {
        return Cells({QString("preps%1").arg(k), QString("pweight%1").arg(k), QString("pminutes%1").arg(k),
                      QString("pintensity%1").arg(k)});
    }
    // The same four cells on the actual side; a day without an actual gives four single blanks.
    QStringList ActualSet(int k) {
        return Cells({QString("areps%1").arg(k), QString("aweight%1").arg(k), QString("aminutes%1").arg(k),
                      QString("aintensity%1").arg(k)});
    }
};

TEST_F(WorkoutReports, APlanWithoutActualFillsThePlanSideAndBlanksTheActualOne) {
    // The fifth entry of each list is the biceps' exercise: 2 (the markup name) for sets 1 to 5,
    // and 999, which the catalogue lacks, for set 6.
    ASSERT_TRUE(StoreUpper(1, 1, 0, QDate(2007, 1, 8), "06:00:00", "06:46:00", "1,9,17,25,2", "3,11,19,27,999",
                           "Plan: bench \"heavy\", don't skip"));
    ASSERT_TRUE(OpenReport("ULREPORT.HTM"));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    // The window title starts with a blank before the report's name.
    EXPECT_EQ(h.Frame().windowTitle(), " Daily Upper Body Exercise Report - Korvel");
    EXPECT_EQ(DayOptions(), QStringList({"1", "5", "10", "15", "19", "24", "29", "33", "38", "43", "47", "52", "57",
                                         "61", "66", "71", "75", "80"}));
    // A fresh page shows user 1 on the first day of the list.
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"1", "1"}));

    EXPECT_EQ(Cell("date"), "Monday, January 08, 2007");
    // An hour below ten is padded with a blank. The minutes are the difference, 6:46 - 6:00 = 46.
    EXPECT_EQ(Cells({"psttime", "pfintime", "pminutes"}), QStringList({" 6:00 AM", " 6:46 AM", "46"}));
    // Set cell 7 is set 1 of the shoulders, 30 is set 6 of the biceps.
    EXPECT_EQ(PlanSet(1), QStringList({"1", "2.50", "1", "101"}));
    EXPECT_EQ(PlanSet(7), QStringList({"7", "17.50", "2", "107"}));
    EXPECT_EQ(PlanSet(30), QStringList({"30", "75.00", "0", "130"}));
    // Names come from the plan: sets 1 to 5 share the first list's exercise, set 6 has the second's.
    EXPECT_EQ(Cells({"chest1", "chest5", "chest6", "shoulders1", "shoulders6", "triceps6"}),
              QStringList({"Bench Press", "Bench Press", "Incline Dumbbell Press", "Overhead Press", "Lateral Raise",
                           "Overhead Triceps Extension"}));
    // Written as text, never as markup; an exercise the catalogue lacks shows an empty cell.
    EXPECT_EQ(Cells({"biceps1", "biceps5", "biceps6"}),
              QStringList({"Farmer's \"Walk\" <b>Ünï</b>", "Farmer's \"Walk\" <b>Ünï</b>", ""}));

    // Every actual cell is a single blank.
    EXPECT_EQ(Cells({"asttime", "afintime", "aminutes"}), QStringList({" ", " ", " "}));
    for (int k : {1, 7, 30})
        EXPECT_EQ(ActualSet(k), QStringList({" ", " ", " ", " "})) << k;
    // The note is prefixed "Plan:\n". It is 37 characters with one line feed, so (37 - 1 - 1) div
    // 65 + 1 + 1 = 2 rows.
    EXPECT_EQ(Val("note"), "Plan:\nPlan: bench \"heavy\", don't skip");
    EXPECT_EQ(Attribute("note", "rows"), "2");
}

TEST_F(WorkoutReports, APlanWithItsActualShowsTheActualsNamesDateTimesAndBothNotes) {
    // The plan is on the 8th from 13:30 to 14:35. The actual is a separate row on the 9th, just
    // after midnight, with different lists.
    ASSERT_TRUE(StoreUpper(1, 1, 0, QDate(2007, 1, 8), "13:30:00", "14:35:00", "1,9,17,25,33", "3,11,19,27,35",
                           QString(130, 'p')));
    ASSERT_TRUE(
        StoreUpper(1, 1, 1, QDate(2007, 1, 9), "00:00:00", "00:05:00", "7,15,23,31,39", "5,13,21,29,37", "done\nwell"));
    ASSERT_TRUE(OpenReport("ULREPORT.HTM"));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    // Once an actual exists, the date shown is the actual's, not the plan's.
    EXPECT_EQ(Cell("date"), "Tuesday, January 09, 2007");
    EXPECT_EQ(Cells({"psttime", "pfintime", "pminutes"}), QStringList({" 1:30 PM", " 2:35 PM", "65"}));
    // Midnight reads 12:00 AM, and the actual's five minutes come with a leading blank.
    EXPECT_EQ(Cells({"asttime", "afintime", "aminutes"}), QStringList({"12:00 AM", "12:05 AM", " 5"}));
    EXPECT_EQ(ActualSet(7), QStringList({"7", "17.50", "2", "107"}));
    EXPECT_EQ(Cells({"chest1", "chest6", "biceps1", "biceps6"}),
              QStringList({"Push-Up", "Dumbbell Fly", "Preacher Curl", "Concentration Curl"}));
    EXPECT_EQ(Val("note"), "Plan:\n" + QString(130, 'p') + "\nActual:\ndone\nwell");
    // 154 characters with four line feeds: (154 - 4 - 1) div 65 + 4 + 1.
    EXPECT_EQ(Attribute("note", "rows"), "7");
}

TEST_F(WorkoutReports, ADayWithoutPlanPutsThePreviousDayBackAndKeepsItsCells) {
    ASSERT_TRUE(StoreUpper(1, 5, 0, QDate(2007, 1, 12), "06:00:00", "06:46:00", "1,9,17,25,33", "3,11,19,27,35", " "));
    // The fresh page's day 1 has no plan: said once, the cells stay empty.
    h.dialogs.Answer(Answer::Ok);
    // Ok is set before opening, because the box for day 1 comes up while the page is built.
    ASSERT_TRUE(OpenReport("ULREPORT.HTM"));
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "Not Yet Performed");
    EXPECT_EQ(h.dialogs.Boxes()[0].caption, "Korvel");
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(Cells({"psttime", "preps1", "chest1"}), QStringList({"", "", ""}));

    // Day 5 has a plan, so the page builds without another box.
    h.Change("day", "5");
    EXPECT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(Cell("date"), "Friday, January 12, 2007");
    // A stored note of a single blank reads as an empty note after "Plan:\n".
    EXPECT_EQ(Val("note"), "Plan:\n");

    // Day 10 has no plan: one more box, and the select goes back to day 5 with its cells
    // untouched.
    ChooseWithoutPlan("day", "10");
    EXPECT_EQ(h.dialogs.Boxes().size(), 2u);
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"1", "5"}));
    EXPECT_EQ(Cell("date"), "Friday, January 12, 2007");
    EXPECT_EQ(PlanSet(7), QStringList({"7", "17.50", "2", "107"}));
    // The choice is working again: day 5 once more builds without a word.
    h.Change("day", "5");
    EXPECT_EQ(h.dialogs.Boxes().size(), 2u);
}

// The upper-body report is opened as user 1 with a plan on day 1, then user 2 is chosen, who has
// days but no plan.
TEST_F(WorkoutReports, AUserWithoutPlanIsRefusedTheBodyReportsKeepHimAsTheSharedUserTheAerobicsOneDoesNot) {
    ASSERT_TRUE(StoreUpper(1, 1, 0, QDate(2007, 1, 8), "06:00:00", "06:46:00", "1,9,17,25,33", "3,11,19,27,35", " "));
    // Bea has her own calendar: her upper-body days are 3 and 4.
    ASSERT_TRUE(db.Exec("insert into DailyCustomDB values (2, 3, 1, 0, 32)"));
    ASSERT_TRUE(db.Exec("insert into DailyCustomDB values (2, 4, 1, 0, 32)"));
    ASSERT_TRUE(OpenReport("ULREPORT.HTM"));

    ChooseWithoutPlan("AllUserCtrl", "2");
    // The refusal puts back user 1's selection and day list, yet the current user is left at 2.
    ASSERT_EQ(BoxTexts(), QStringList({"Not Yet Performed"}));
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"1", "1"}));
    EXPECT_EQ(DayOptions().mid(0, 3), QStringList({"1", "5", "10"})); // Al's list again
    EXPECT_EQ(Cell("chest1"), "Bench Press");
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);

    // For the aerobics report the current user is reset to 1 first, since the upper-body report
    // left it at 2.
    ASSERT_TRUE(StoreAerobics(1, 2, 0, 20, 73, Numbers(1, 20)));
    ProcessState::SetCurrentUserId(1);
    ASSERT_TRUE(OpenReport("AREPORT.HTM"));
    ChooseWithoutPlan("AllUserCtrl", "2");
    // Day 2 is user 1's only aerobics day. After the refusal the current user stays 1.
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"1", "2"}));
    EXPECT_EQ(ProcessState::CurrentUserId(), 1);
}

// User 2's DailyCustomDB rows give the day list 4, 6, and only day 4 has a plan.
TEST_F(WorkoutReports, ADayWithADifferentUserFollowsTheChoiceAndItsDayList) {
    ASSERT_TRUE(StoreUpper(1, 1, 0, QDate(2007, 1, 8), "06:00:00", "06:46:00", "1,9,17,25,33", "3,11,19,27,35", " "));
    ASSERT_TRUE(db.Exec("insert into DailyCustomDB values (2, 4, 1, 0, 32)"));
    ASSERT_TRUE(db.Exec("insert into DailyCustomDB values (2, 6, 1, 0, 32)"));
    ASSERT_TRUE(StoreUpper(2, 4, 0, QDate(2008, 2, 29), "18:15:00", "19:00:00", "1,9,17,25,33", "3,11,19,27,35", " "));
    ASSERT_TRUE(OpenReport("ULREPORT.HTM"));
    h.Change("AllUserCtrl", "2");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(DayOptions(), QStringList({"4", "6"}));
    // Choosing the user shows the first day of that user's list.
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"2", "4"}));
    EXPECT_EQ(Cell("date"), "Friday, February 29, 2008");
    // 18:15 is shown on the twelve-hour clock.
    EXPECT_EQ(Cell("psttime"), " 6:15 PM");
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
}

TEST_F(WorkoutReports, AChangeOfBackupModeRebuildsWithoutAWordAlsoWithoutPlan) {
    ASSERT_TRUE(StoreUpper(1, 1, 0, QDate(2007, 1, 8), "06:00:00", "06:46:00", "1,9,17,25,33", "3,11,19,27,35", " "));
    ASSERT_TRUE(OpenReport("ULREPORT.HTM"));
    // The database is changed behind the open page; only the bk_changed click makes the page read
    // it again.
    ASSERT_TRUE(db.Exec("update DailyUpperBodyDB set StartTime = '07:10:00'"));
    h.Click("bk_changed");
    EXPECT_EQ(Cell("psttime"), " 7:10 AM");

    // Al is gone and Bea has no plan: the smallest user is shown, quietly.
    ASSERT_TRUE(db.Exec("delete from UserDB where ID = 1"));
    h.Click("bk_changed");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(Val("AllUserCtrl"), "2");
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
}

// One lower-body row on day 3 with four lists of parts and 24 set values per column.
TEST_F(WorkoutReports, TheLowerBodyReportShowsFourPartsOfSixSets) {
    ASSERT_TRUE(db.Exec("insert into DailyLowerBodyDB values (3, '2007-01-10', '06:00:00', '06:42:00', "
                        "'41,49,57,63', '43,51,59,65', ?, ?, ?, ?, 0, ' ', 0, 32, 1)",
                        {Numbers(1, 24), Numbers(2, 24), Numbers(0, 24, 0), Numbers(201, 24)}));
    ASSERT_TRUE(OpenReport("LOREPORT.HTM"));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(h.Frame().windowTitle(), " Daily Lower Body Exercise Report - Korvel");
    // The lower-body report has a day list of its own, starting 3, 8, 12.
    EXPECT_EQ(DayOptions().mid(0, 3), QStringList({"3", "8", "12"}));
    EXPECT_EQ(Cells({"quads1", "quads6", "abs1", "abs6"}), QStringList({"Back Squat", "Leg Press", "Crunch", "Plank"}));
    EXPECT_EQ(PlanSet(24), QStringList({"24", "60.00", "0", "224"}));
    // Four parts of six sets make 24 set cells, so there is no cell for a 25th set and none for
    // the upper body's chest.
    EXPECT_EQ(Cell("preps25"), "<none>");
    EXPECT_EQ(Cell("chest1"), "<none>");
}

// The aerobics minute tables for 20, 4 and 1 minutes: where the name stands, and the high point.
TEST_F(WorkoutReports, TheAerobicsTablesPlaceTheNameAndTheHighPointByTheMinutes) {
    // For each table: the day, its minutes, the row where the exercise name stands, and whether
    // "High" "Point" is expected.
    struct Case {
        int day, minutes, nameRow;
        bool highPoint;
    } cases[] = {{2, 20, 10, true}, {4, 4, 2, false}, {6, 1, 1, false}};
    for (const Case& c : cases)
        ASSERT_TRUE(StoreAerobics(1, c.day, 0, c.minutes, 73, Numbers(1, c.minutes) + ",", "run"));
    // Day 2 also gets an actual of exercise 2, with its intensities running 20 down to 1.
    ASSERT_TRUE(StoreAerobics(1, 2, 1, 20, 2, Numbers(20, 20, -1) + ",", "ran"));
    ASSERT_TRUE(OpenReport("AREPORT.HTM"));
    EXPECT_EQ(h.Frame().windowTitle(), " Daily Aerobics Report - Korvel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        // The page opens on day 2, so only the other days need choosing.
        if (c.day != 2)
            h.Change("day", QString::number(c.day));
        EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
        for (const char* side : {"p", "a"}) {
            // Both sides have one row per minute, counted by the id prefix pir or air.
            EXPECT_EQ(h.Eval(QString("document.querySelectorAll('[id^=%1ir]').length").arg(side)).toInt(), c.minutes);
            EXPECT_EQ(Cell(QString("%1m%2").arg(side).arg(c.minutes)), QString::number(c.minutes));
            // The minute column ends at the last minute, with no cell after it.
            EXPECT_EQ(Cell(QString("%1m%2").arg(side).arg(c.minutes + 1)), "<none>");
            // The name's cell is the row of that number in the side's exercise column.
            EXPECT_EQ(h.Eval(QString("document.getElementById('%1exercise').parentNode.sectionRowIndex + 1").arg(side))
                          .toInt(),
                      c.nameRow);
        }
        EXPECT_EQ(Cell("pexercise"), "Running");
        EXPECT_EQ(Cell("pi1"), "1");
        EXPECT_EQ(Cell(QString("pi%1").arg(c.minutes)), QString::number(c.minutes));
        EXPECT_EQ(Cell("pminutes"), QString::number(c.minutes));
        // The marker is the two cells just before the last minute, reading "High" then "Point".
        const bool marked =
            Cell(QString("pe%1").arg(c.minutes - 2)) == "High" && Cell(QString("pe%1").arg(c.minutes - 1)) == "Point";
        EXPECT_EQ(marked, c.highPoint);
    }
    // Day 2 had an actual of another exercise, minute by minute from 20 down.
    h.Change("day", "2");
    // The actual's exercise is shown as text, and its minutes follow the stored order, 20 first.
    EXPECT_EQ(QStringList({Cell("aexercise"), Cell("ai1"), Cell("ai20")}),
              QStringList({"Farmer's \"Walk\" <b>Ünï</b>", "20", "1"}));
    // The actual's marker sits at minutes 18 and 19 as well, although its intensities fall.
    EXPECT_EQ(QStringList({Cell("ae18"), Cell("ae19")}), QStringList({"High", "Point"}));
    EXPECT_EQ(Val("note"), "Plan:\nrun\nActual:\nran");
}

TEST_F(WorkoutReports, AnAerobicsPlanWithoutActualLaysOutTheActualMinutesBlank) {
    // A 30-minute plan with no actual on day 2.
    ASSERT_TRUE(StoreAerobics(1, 2, 0, 30, 73, Numbers(1, 30) + ","));
    ASSERT_TRUE(OpenReport("AREPORT.HTM"));
    // The actual table has as many rows as the plan, with the minute numbers filled in and every
    // value a single blank.
    EXPECT_EQ(h.Eval("document.querySelectorAll('[id^=air]').length").toInt(), 30);
    EXPECT_EQ(Cells({"am1", "am30", "ai1", "ai30", "aexercise", "asttime", "aminutes"}),
              QStringList({"1", "30", " ", " ", " ", " ", " "}));
    // The plan runs 7:00 to 7:30 on the 9th.
    EXPECT_EQ(Cells({"psttime", "pfintime", "pminutes", "date"}),
              QStringList({" 7:00 AM", " 7:30 AM", "30", "Tuesday, January 09, 2007"}));
    EXPECT_EQ(Val("note"), "Plan:\n");
}

TEST_F(WorkoutReports, AFreshAerobicsReportWithoutPlanShowsTwoEmptyTwentyMinuteTables) {
    // A handheld row with fewer intensities than minutes: the missing ones show nothing.
    ASSERT_TRUE(StoreAerobics(1, 4, 0, 5, 73, "9,8,"));
    // Day 1 has no plan, so the box comes up while the page is built and Ok answers it.
    h.dialogs.Answer(Answer::Ok);
    ASSERT_TRUE(OpenReport("AREPORT.HTM"));
    EXPECT_EQ(BoxTexts(), QStringList({"Not Yet Performed"}));
    // Without a plan, each side gets a 20-row table with empty cells.
    for (const char* side : {"pir", "air"})
        EXPECT_EQ(h.Eval(QString("document.querySelectorAll('[id^=%1]').length").arg(side)).toInt(), 20);
    EXPECT_EQ(Cells({"pexercise", "pi1", "aexercise"}), QStringList({"", "", ""}));

    h.Change("day", "4");
    // Only two intensities are stored for five minutes, so minutes 3 to 5 are empty.
    EXPECT_EQ(Cells({"pi1", "pi2", "pi3", "pi5"}), QStringList({"9", "8", "", ""}));
    // The marker follows the table's length: with five minutes it is at minutes 3 and 4.
    EXPECT_EQ(Cells({"pe3", "pe4"}), QStringList({"High", "Point"}));
}

} // namespace
