// The daily meal sheet on the delivered database, used as a person would: days made on first sight,
// intervals, foods and their totals, the interval times, notes, users, and what one save writes.
#include "SheetFixture.h"

#include "ControllerSet.h"
#include "DailyMealsDB.h"
#include "ProcessState.h"

#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;
using Icon = Dialogs::Icon;

// Six interval times two hours apart, in the form the Times helper returns them; a newly made day
// gets this set in both its MealTime and its SuppTime columns.
const char* const kDefaultTimes = "08:00:00,10:00:00,12:00:00,14:00:00,16:00:00,18:00:00";

// Each test starts from the catalogue built in SetUp and reads results back both from the page and
// from the tables through the helpers below, so one test can check what the user sees against what
// a save wrote.
class MealSheet : public ::testing::Test, public SheetFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        // Two regular meals and a supplement, with figures whose sums are exact.
        ASSERT_TRUE(db.Exec("insert into MealsSetupDB values (10, 'Oatmeal', 150, 3, 0, 1, 0, 4, 0, 0, 27, 5, ' ', 0, "
                            "0, 78, 1)"));
        // The quarters in these figures make the two-decimal totals exact: 0.5 carbs shows as
        // "0.50" and 78.5 calories as "78.50".
        ASSERT_TRUE(db.Exec("insert into MealsSetupDB values (12, 'Boiled egg', 78.5, 5.25, 0, 0, 0, 0, 0, 0, 0.5, "
                            "6.25, ' ', 0, 0, 78, 1)"));
        // Whey differs from the two meals in the flag after the blank text field, which puts it
        // among supplements: it never appears in the meal list and is the only food offered once
        // the type is 1.
        ASSERT_TRUE(db.Exec("insert into MealsSetupDB values (14, 'Whey', 120, 1, 0, 0, 0, 0, 0, 0, 3, 24, ' ', 1, 0, "
                            "78, 1)"));
    }

    // Going through START.HTM first means the daily sheet runs its first-sight path, which is what
    // makes the day row; returns false when a page fails to open or the wait below runs out.
    bool OpenMeals() {
        if (!h.Open("START.HTM") || !h.Open("DAILYMEAL.HTM"))
            return false;
        // The sheet has shown its day once it has told the page the intervals.
        QElapsedTimer waited;
        waited.start();
        while (h.ShownPage() != "DAILYMEAL.HTM" || Val("interval_state").isEmpty() ||
               Val("interval_state") == "<none>") {
            // Polls every 20 ms for at most 15 seconds before giving up.
            if (waited.elapsed() > 15000)
                return false;
            QTest::qWait(20);
        }
        return h.WaitIdle();
    }
    // As a user: a click on the interval radio (0 to 5).
    void ChooseInterval(int interval) {
        // Clicking the radio through script runs the page's own handlers, which swap the hour
        // fields and food list to that interval; the index counts radios in page order.
        h.Eval(QString("document.getElementsByName('interval')[%1].click()").arg(interval));
        h.WaitIdle();
    }
    // Each part is sent as its own change, hours then minutes then AM/PM, so the stored time
    // follows each step as a user would make it.
    void SetTime(const QString& hours, const QString& minutes, const QString& amPm) {
        h.Change("hours", hours);
        h.Change("minutes", minutes);
        h.Change("amorpm", amPm);
    }
    // The id is the catalogue ID, for example "10" for Oatmeal; the food goes to whichever
    // interval is checked at the time.
    void AddFood(const QString& id) {
        h.Change("meallist", id);
        h.Click("AddToInterval");
    }
    // Returns the checked radio's value, or an empty string when no radio is checked.
    QString CheckedInterval() {
        return h
            .Eval("(function(){var r=document.getElementsByName('interval');for(var i=0;i<r.length;i++)"
                  "if(r[i].checked)return r[i].value;return '';})()")
            .toString();
    }
    QStringList Foods() { return Texts("selectedfood"); }
    // Reads the visible text of each option in the first element carrying that name, in display
    // order.
    QStringList Texts(const QString& select) {
        return h.Eval(QString("Array.from(document.getElementsByName('%1')[0].options).map(o => o.text)").arg(select))
            .toStringList();
    }
    // Always protein, carbs, fats, calories, as the page's own HTML shows them.
    QStringList Totals() {
        QStringList totals;
        for (const char* id : {"total_protein", "total_carbs", "total_fats", "total_calories"})
            totals << Html(id);
        return totals;
    }
    QString Where(int user, int day, int category) {
        return QString("UserID = %1 and day = %2 and category = %3").arg(user).arg(day).arg(category);
    }
    // Joins the six columns with commas in SQL, so a fresh day reads exactly as kDefaultTimes;
    // kind "Supp" reads SuppTime1 to SuppTime6 instead.
    QString Times(int user, int day, int category, const QString& kind = "Meal") {
        QStringList columns;
        for (int n = 1; n <= 6; ++n)
            columns << QString("%1Time%2").arg(kind).arg(n);
        return Column("DailyMealsDB", columns.join(" || ',' || "), Where(user, day, category));
    }
    // Kind 0 is meals and 1 supplements; user 1, day 3, plan, meals gives 1024 + 12 + 0 + 0 =
    // 1036, and Foods1 holds interval 0.
    QString List(int user, int day, int category, int kind, int interval) {
        return Column("MealExtDB", QString("Foods%1").arg(interval + 1),
                      QString("id = %1").arg(user * 1024 + day * 4 + category * 2 + kind));
    }
    // User 1, day 3, plan gives 512 + 6 + 0 = 518; day 9 gives 512 + 18 = 530.
    QString Portions(int user, int day, int category) {
        return Column("MealPortionsDB", "Protein || ',' || Carbohydrate || ',' || Vegetable",
                      QString("id = %1").arg(user * 512 + day * 2 + category));
    }
    // The start page makes the default user only in an empty user table.
    void AddUsers() {
        ASSERT_TRUE(db.Exec("insert into UserDB values (1, 'Al', 'goal', 0, 78)"));
        ASSERT_TRUE(db.Exec("insert into UserDB values (2, 'Bea', 'goal', 0, 78)"));
    }
    // The cast holds only while the controller registered for the DailyMealSheet form is a
    // CDailyMealSheet.
    CDailyMealSheet& Sheet() { return *static_cast<CDailyMealSheet*>(h.Controllers()->ForForm("DailyMealSheet")); }
    // On failure the message lists every box text seen so far, so earlier boxes must be cleared by
    // the caller first.
    void SaveExpectingNoBox() {
        h.Click("Save");
        EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    }
};

TEST_F(MealSheet, ANewUserOpensOnTodayAsDayOneMadeAtOnceWithTheUsualTimes) {
    ASSERT_TRUE(OpenMeals());
    EXPECT_EQ(h.Frame().windowTitle(), " Daily Meal - Korvel");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    // Category 0 is the plan and 1 the actual; a new user starts on the plan of day 1.
    EXPECT_EQ(QStringList({Val("day"), Val("category"), Val("AllUserCtrl")}), QStringList({"1", "0", "1"}));
    EXPECT_EQ(QStringList({Val("month"), Val("cday"), Val("year")}), QStringList({"3", "4", "2024"}));
    EXPECT_EQ(QStringList({Val("hours"), Val("minutes"), Val("amorpm")}), QStringList({"8", "0", "AM"}));
    EXPECT_EQ(CheckedInterval(), "0");
    EXPECT_EQ(Foods(), QStringList({"No Meal Selected"}));
    EXPECT_EQ(Totals(), QStringList({"0.00", "0.00", "0.00", "0.00"}));
    // Only regular meals are offered, ordered by name rather than by ID, so Whey is absent.
    EXPECT_EQ(Texts("meallist"), QStringList({"NOT SELECTED", "Boiled egg", "Oatmeal"}));
    // Option 1 is Boiled egg; each figure is carried as an attribute with two decimals.
    EXPECT_EQ(h.Eval("['proteins','carbs','fats','calories'].map(a => "
                     "document.getElementsByName('meallist')[0].options[1].getAttribute(a))")
                  .toStringList(),
              QStringList({"6.25", "0.50", "5.25", "78.50"}));

    // Only the plan row of day 1 is made; no actual row comes into being on first sight.
    EXPECT_EQ(Count("DailyMealsDB"), 1);
    EXPECT_EQ(Column("DailyMealsDB", "date", Where(1, 1, 0)), "2024-03-04");
    EXPECT_EQ(Times(1, 1, 0), kDefaultTimes);
    EXPECT_EQ(Times(1, 1, 0, "Supp"), kDefaultTimes);
    // A made day starts with 10 cups of water, zeroed flags and ID, and Attribute 78.
    EXPECT_EQ(Column("DailyMealsDB", "Water || ',' || Meal1 || ',' || MealFlag6 || ',' || ID || ',' || Attribute",
                     Where(1, 1, 0)),
              "10,0,0,0,78");
    EXPECT_EQ(Column("DailyMealsDB", "Note", Where(1, 1, 0)), ""); // an empty note is stored empty
    EXPECT_EQ(Count("MealExtDB"), 0);                              // no foods, no list row
    // A portions row is made with the day even though no food list row is.
    EXPECT_EQ(Portions(1, 1, 0), "0,0,0");
}

TEST_F(MealSheet, DayFiveGetsItsDateAndTheUsualTimesAndAnActualBringsItsPlanIntoBeing) {
    ASSERT_TRUE(OpenMeals());
    h.Change("day", "5");
    // Day n is dated n - 1 days after day 1: 4 March plus 4 gives 8 March.
    EXPECT_EQ(QStringList({Val("month"), Val("cday"), Val("year")}), QStringList({"3", "8", "2024"}));
    EXPECT_EQ(Times(1, 5, 0), kDefaultTimes);
    EXPECT_EQ(Column("DailyMealsDB", "date", Where(1, 5, 0)), "2024-03-08");
    EXPECT_EQ(Foods(), QStringList({"No Meal Selected"}));

    // Opening an actual on a day that has no plan makes both rows, each dated 4 March plus 6.
    h.Change("category", "1");
    h.Change("day", "7");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Count("DailyMealsDB", Where(1, 7, 0)), 1);
    EXPECT_EQ(Count("DailyMealsDB", Where(1, 7, 1)), 1);
    EXPECT_EQ(Column("DailyMealsDB", "date", Where(1, 7, 0)), "2024-03-10");
    EXPECT_EQ(Column("DailyMealsDB", "date", Where(1, 7, 1)), "2024-03-10");
    // The sheet stays on the actual after moving to day 7.
    EXPECT_EQ(QStringList({Val("day"), Val("category"), Val("cday")}), QStringList({"7", "1", "10"}));
}

TEST_F(MealSheet, DayNineCopiesDayThreesPlanWithItsFoodsTimesPortionsWaterAndNote) {
    // Day 3 is dated the 10th, six days past today, so the sheet still opens on day 1; the doubled
    // quote is SQL escaping for one apostrophe.
    ASSERT_TRUE(db.Exec("insert into DailyMealsDB (day, date, Water, Meal1, MealTime1, Meal2, MealTime2, Supp1, "
                        "SuppTime1, category, Note, ID, Attribute, UserID) values (3, '2024-03-10', 7, -1, "
                        "'07:15:00', -1, '13:45:00', -1, '21:00:00', 0, 'rest day, don''t skip', 0, 32, 1)"));
    // Row 1036 is day 3's meal lists, row 1037 its supplement lists and 518 its portions, by the
    // formulas in List and Portions.
    ASSERT_TRUE(db.Exec("insert into MealExtDB values (1036, '10,12,', '12,', '', '', '', '', 0, 32)"));
    ASSERT_TRUE(db.Exec("insert into MealExtDB values (1037, '14,', '', '', '', '', '', 0, 32)"));
    ASSERT_TRUE(db.Exec("insert into MealPortionsDB values (518, 2, 3, 4, 5, 6, 0, 32)"));
    ASSERT_TRUE(OpenMeals());
    ASSERT_EQ(Val("day"), "1"); // day 3 lies ahead

    // Day 9 has no rows of its own, so opening it copies day 3's plan rather than making an empty
    // day.
    h.Change("day", "9");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Foods(), QStringList({"Oatmeal", "Boiled egg"}));
    EXPECT_EQ(QStringList({Val("hours"), Val("minutes"), Val("amorpm")}), QStringList({"7", "15", "AM"}));
    EXPECT_EQ(QStringList({Val("portion_of_water"), Val("proteinportions"), Val("carbportions"), Val("vegportions")}),
              QStringList({"7", "2", "3", "4"}));
    EXPECT_EQ(Val("note"), "rest day, don't skip");
    // Totals cover every meal interval, not only the shown one: Oatmeal plus two Boiled eggs gives
    // protein 5 + 6.25 + 6.25 = 17.50 and calories 150 + 78.5 + 78.5 = 307.00; Whey, a supplement,
    // adds nothing.
    EXPECT_EQ(Totals(), QStringList({"17.50", "28.00", "13.50", "307.00"}));
    // Day 3 is dated the 10th: day 9 falls six days later.
    EXPECT_EQ(QStringList({Val("month"), Val("cday")}), QStringList({"3", "16"}));

    // The copy lands in row 1060 (1024 + 36) and its supplements in 1061.
    EXPECT_EQ(List(1, 9, 0, 0, 0), "10,12,");
    EXPECT_EQ(List(1, 9, 0, 0, 1), "12,");
    EXPECT_EQ(List(1, 9, 0, 1, 0), "14,");
    // Times, flags, water and note are copied as they are, while Attribute becomes 78 on the copy.
    EXPECT_EQ(Column("DailyMealsDB",
                     "MealTime1 || ',' || MealTime2 || ',' || Meal1 || ',' || Meal3 || ',' || "
                     "SuppTime1 || ',' || Supp1 || ',' || Water || ',' || Note || ',' || Attribute",
                     Where(1, 9, 0)),
              "07:15:00,13:45:00,-1,-1,21:00:00,-1,7,rest day, don't skip,78");
    // The five portion columns are joined without separators, so "23456" is 2, 3, 4, 5 and 6
    // copied from row 518 to row 530.
    EXPECT_EQ(Column("MealPortionsDB", "Protein || Carbohydrate || Vegetable || Extra1 || Extra2", "id = 530"),
              "23456");
    // The copy reads day 3 without writing to it: its list and its Attribute 32 stay.
    EXPECT_EQ(List(1, 3, 0, 0, 0), "10,12,"); // the model is left as it was
    EXPECT_EQ(Column("MealExtDB", "Attribute", "id = 1036"), "32");

    // Type 1 switches the sheet to supplements: the list, catalogue and interval 0 time all
    // change, SuppTime1 21:00:00 showing as 9 PM.
    h.Change("type", "1");
    EXPECT_EQ(Foods(), QStringList({"Whey"}));
    EXPECT_EQ(Texts("meallist"), QStringList({"NOT SELECTED", "Whey"}));
    EXPECT_EQ(QStringList({Val("hours"), Val("amorpm")}), QStringList({"9", "PM"}));
}

// Intervals 1 and 2 both get 9:00 AM and both hold a food, which breaks the time order the save
// checks.
TEST_F(MealSheet, TwoIntervalsWithFoodsAtTheSameTimeRefuseSaveUntilTheLaterOneIsEmpty) {
    ASSERT_TRUE(OpenMeals());
    ChooseInterval(1);
    SetTime("9", "0", "AM");
    AddFood("10");
    ChooseInterval(2);
    SetTime("9", "0", "AM");
    AddFood("12");
    ChooseInterval(0);

    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    h.WaitIdle();
    // The refused save also selects the offending later interval (2) and shows its food, and
    // leaves save_move at 1 to mark the edits as unsaved.
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "Record can't be Saved!!!\n\nTime sequence Error in meal intervals.");
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Icon::Error);
    EXPECT_EQ(CheckedInterval(), "2");
    EXPECT_EQ(Foods(), QStringList({"Boiled egg"}));
    EXPECT_EQ(Val("save_move"), "1");
    EXPECT_EQ(Times(1, 1, 0), kDefaultTimes); // nothing written
    EXPECT_EQ(Count("MealExtDB"), 0);

    // Leaving for another day is refused the same way, and the day stays.
    h.dialogs.Answer(Answer::Ok);
    // Moving to another day runs the same check with its own wording, stays on day 1 and makes no
    // day 2 row.
    h.Change("day", "2");
    ASSERT_EQ(h.dialogs.Boxes().size(), 2u);
    EXPECT_EQ(h.dialogs.Boxes()[1].text, "Time sequence Error in meal intervals");
    EXPECT_EQ(Val("day"), "1");
    EXPECT_EQ(Count("DailyMealsDB", "day = 2"), 0);

    // Once the later interval is empty the equal times are accepted and stored as they are.
    h.Change("selectedfood", "12");
    h.Click("RemoveFromInterval");
    EXPECT_EQ(Foods(), QStringList({"No Meal Selected"}));
    h.Click("Save");
    // The box count stays at 2, so this save raised no box.
    EXPECT_EQ(h.dialogs.Boxes().size(), 2u) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Times(1, 1, 0), "08:00:00,09:00:00,09:00:00,14:00:00,16:00:00,18:00:00");
    EXPECT_EQ(List(1, 1, 0, 0, 1), "10,");
    EXPECT_EQ(List(1, 1, 0, 0, 2), "");
    EXPECT_EQ(Column("DailyMealsDB", "Meal1 || Meal6 || Supp1", Where(1, 1, 0)), "-1-10");
    EXPECT_EQ(Val("save_move"), "0");
}

TEST_F(MealSheet, MidnightIsStoredAsHourZeroAndHalfPastNoonAsTwelveThirty) {
    ASSERT_TRUE(OpenMeals());
    // Interval 0 is checked on opening, so this time goes to MealTime1.
    SetTime("12", "0", "AM");
    ChooseInterval(1);
    SetTime("12", "30", "PM");
    SaveExpectingNoBox();
    // 12 AM becomes hour 0 and 12 PM stays hour 12.
    EXPECT_EQ(Column("DailyMealsDB", "MealTime1 || ',' || MealTime2", Where(1, 1, 0)), "00:00:00,12:30:00");

    // Reopening reads the stored times back into 12-hour form.
    ASSERT_TRUE(OpenMeals());
    EXPECT_EQ(QStringList({Val("hours"), Val("minutes"), Val("amorpm")}), QStringList({"12", "0", "AM"}));
    ChooseInterval(1);
    EXPECT_EQ(QStringList({Val("hours"), Val("minutes"), Val("amorpm")}), QStringList({"12", "30", "PM"}));
}

TEST_F(MealSheet, TheSameFoodTwiceListsAndCountsTwiceAndRemoveTakesOneAndUndoForgetsTheEdit) {
    ASSERT_TRUE(OpenMeals());
    AddFood("10");
    AddFood("10");
    EXPECT_EQ(Foods(), QStringList({"Oatmeal", "Oatmeal"}));
    // Two Oatmeals give twice each figure: protein 5 × 2 = 10.00, calories 150 × 2 = 300.00.
    EXPECT_EQ(Totals(), QStringList({"10.00", "54.00", "6.00", "300.00"}));
    // The page's own arithmetic over the same lists gives the same figures.
    EXPECT_EQ(
        h.Eval("[get_total_proteins(), get_total_carbs(), get_total_fats(), get_total_calories()]").toStringList(),
        Totals());
    EXPECT_EQ(Val("save_move"), "1");
    SaveExpectingNoBox();
    EXPECT_EQ(List(1, 1, 0, 0, 0), "10,10,");

    // Removing a selected ID takes away one entry even when the same ID appears twice.
    h.Change("selectedfood", "10");
    h.Click("RemoveFromInterval");
    EXPECT_EQ(Foods(), QStringList({"Oatmeal"}));
    EXPECT_EQ(Totals(), QStringList({"5.00", "27.00", "3.00", "150.00"}));
    SaveExpectingNoBox();
    EXPECT_EQ(List(1, 1, 0, 0, 0), "10,");

    AddFood("12");
    EXPECT_EQ(Foods(), QStringList({"Oatmeal", "Boiled egg"}));
    // Cancel reloads the last saved lists and clears save_move, so the unsaved egg is dropped.
    h.Click("Cancel");
    EXPECT_EQ(Foods(), QStringList({"Oatmeal"}));
    EXPECT_EQ(Val("save_move"), "0");
    EXPECT_EQ(List(1, 1, 0, 0, 0), "10,");

    // A food gone from the catalogue keeps a nameless place and adds nothing.
    ASSERT_TRUE(db.Exec("delete from MealsSetupDB where ID = 10"));
    h.Click("Cancel");
    EXPECT_EQ(Foods(), QStringList({""}));
    EXPECT_EQ(Totals(), QStringList({"0.00", "0.00", "0.00", "0.00"}));
}

TEST_F(MealSheet, ANoteTypedOnTheActualIsTheNoteOfPlanAndActual) {
    ASSERT_TRUE(OpenMeals());
    h.Change("category", "1");
    // The note mixes quotes, SQL-like text and non-ASCII characters to show it is stored and read
    // back unchanged.
    const QString note = "O'Brien said \"no\"'); DROP TABLE DailyMealsDB;-- Grüße 🍎";
    h.Change("note", note);
    SaveExpectingNoBox();
    // A note typed on the actual is written to the plan row, which both categories then show.
    EXPECT_EQ(Column("DailyMealsDB", "Note", Where(1, 1, 0)), note);
    EXPECT_EQ(Column("DailyMealsDB", "Note", Where(1, 1, 1)), ""); // the Actual keeps an empty note

    h.Change("category", "0");
    EXPECT_EQ(Val("note"), note);
    h.Change("category", "1");
    EXPECT_EQ(Val("note"), note);

    // One character more than the column keeps is refused, and nothing of it is stored.
    h.Change("note", QString(CDailyMealSheet::kMaxNoteLength + 1, 'n'));
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(LastBox(), "Note too large. [Max 4095 chars.]");
    EXPECT_EQ(Val("save_move"), "1");
    EXPECT_EQ(Column("DailyMealsDB", "Note", Where(1, 1, 0)), note);
}

// The handheld may store any date; the year list runs from 2001 to some years past today. A stored year
// outside it is shown and saved back as it is, not left empty for the user to pick again.
TEST_F(MealSheet, AStoredYearOutsideTheYearListIsShownAndSavedUnchanged) {
    // Both years lie outside a list that starts in 2001: one before it and one far ahead.
    for (const QDate date : {QDate(2000, 3, 1), QDate(2090, 7, 15)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        // The first opening makes the row, whose date is then set directly in the table before the
        // second opening reads it.
        ASSERT_TRUE(OpenMeals()); // day 1 of the plan: made on first sight, then dated by the handheld
        ASSERT_TRUE(db.Exec("update DailyMealsDB set date = ? where " + Where(1, 1, 0), {date}));
        ASSERT_TRUE(OpenMeals());
        EXPECT_EQ(QStringList({Val("day"), Val("month"), Val("cday"), Val("year")}),
                  QStringList(
                      {"1", QString::number(date.month()), QString::number(date.day()), QString::number(date.year())}));
        h.Change("note", "kept its date");
        SaveExpectingNoBox();
        EXPECT_EQ(Column("DailyMealsDB", "date || ' ' || Note", Where(1, 1, 0)),
                  date.toString(Qt::ISODate) + " kept its date");
    }
}

TEST_F(MealSheet, AnotherUserStartsOnDayOnePlanAndBecomesTheCurrentUser) {
    // The added users mean the start page does not make its default user.
    AddUsers();
    ASSERT_TRUE(OpenMeals());
    ASSERT_EQ(Val("AllUserCtrl"), "1");
    h.Change("day", "4");
    h.Change("category", "1");
    AddFood("12");
    // Answering No to the save question drops the pending food and still changes user.
    h.dialogs.Answer(Answer::No);
    h.Change("AllUserCtrl", "2");
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "Do you want to Save Changes?");
    // Changing user resets to day 1's plan and makes that user's row on the spot.
    EXPECT_EQ(QStringList({Val("day"), Val("category"), Val("AllUserCtrl")}), QStringList({"1", "0", "2"}));
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
    EXPECT_EQ(Count("DailyMealsDB", Where(2, 1, 0)), 1);
    EXPECT_EQ(Count("MealExtDB"), 0); // the answer was No
    EXPECT_EQ(Val("save_move"), "0");
}

TEST_F(MealSheet, CupsOfWaterLeftEmptyOrNotANumberBecomeTen) {
    ASSERT_TRUE(OpenMeals());
    // An empty field becomes 10 without a box.
    h.Change("portion_of_water", "");
    EXPECT_EQ(Val("portion_of_water"), "10");
    EXPECT_TRUE(h.dialogs.Boxes().empty());
    // Letters, a negative number and a stray quote are each refused with a box, and the field
    // shows 10 again.
    for (const char* typed : {"ab", "-5", "1'"}) {
        h.dialogs.Answer(Answer::Ok);
        h.Change("portion_of_water", typed);
        h.WaitIdle();
        EXPECT_EQ(LastBox(), "\nThis field must have numeric value.") << typed;
        EXPECT_EQ(Val("portion_of_water"), "10") << typed;
    }
    h.Change("portion_of_water", "12");
    h.Change("proteinportions", "9");
    // Clearing the boxes from the loop lets the save below be checked for new ones alone.
    h.dialogs.Clear();
    SaveExpectingNoBox();
    EXPECT_EQ(Column("DailyMealsDB", "Water", Where(1, 1, 0)), "12");
    EXPECT_EQ(Portions(1, 1, 0), "9,0,0");
}

// The day of a day number comes from the user's own rows: another user's cycle started elsewhere.
TEST_F(MealSheet, TheDateOfADayComesFromTheSameUsersRows) {
    AddUsers();
    // User 2's day 3 row, dated in January, must not move user 1's days: day 5 still counts from
    // user 1's day 1.
    ASSERT_TRUE(db.Exec("insert into DailyMealsDB (day, date, Water, category, Note, ID, Attribute, UserID) "
                        "values (3, '2024-01-03', 10, 0, ' ', 0, 32, 2)"));
    ASSERT_TRUE(OpenMeals());
    h.Change("day", "5");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Column("DailyMealsDB", "date", Where(1, 5, 0)), "2024-03-08");
}

// A food list longer than its column is refused whole: nothing is cut.
TEST_F(MealSheet, AFoodThatWouldOverfillTheIntervalIsRefused) {
    ASSERT_TRUE(OpenMeals());
    // Row 1028 is user 1's day 1 plan meals; 169 copies of "10," fill 507 characters, and Cancel
    // reloads them into the sheet.
    ASSERT_TRUE(
        db.Exec("insert into MealExtDB values (1028, ?, '', '', '', '', '', 0, 78)", {QString("10,").repeated(169)}));
    h.Click("Cancel");
    AddFood("12");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Foods().size(), 170);
    h.dialogs.Answer(Answer::Ok);
    // After one more food the list is 510 characters; a further three are refused whole and the
    // list keeps its 170 entries.
    AddFood("12");
    EXPECT_EQ(LastBox(), "This interval holds as many foods as it can.\nRemove a food before adding another.");
    EXPECT_EQ(Foods().size(), 170);
    h.dialogs.Clear();
    SaveExpectingNoBox();
    const QString stored = List(1, 1, 0, 0, 0);
    EXPECT_EQ(stored.size(), 510);
    EXPECT_TRUE(stored.endsWith("10,12,"));
}

// The three tables of a day are written together: a failing write leaves all of them as they were.
TEST_F(MealSheet, ASaveThatFailsInAnyTableChangesNone) {
    ASSERT_TRUE(OpenMeals());
    // The portions row made on first sight means the save must update it, so the trigger makes
    // that part of the save fail.
    ASSERT_TRUE(db.Exec("create trigger portions_fail before update on MealPortionsDB begin "
                        "select raise(abort, 'disk full'); end"));
    AddFood("10");
    h.Change("note", "lost?");
    h.Change("portion_of_water", "3");
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(LastBox(), "Error While Save. Please try again.");
    EXPECT_EQ(Val("save_move"), "1");
    // Water 10, an empty note, Meal1 0 and Attribute 78 are the values from first sight, and
    // MealExtDB still has no row.
    EXPECT_EQ(Column("DailyMealsDB", "Water || '|' || Note || '|' || Meal1 || '|' || Attribute", Where(1, 1, 0)),
              "10||0|78");
    EXPECT_EQ(Count("MealExtDB"), 0);

    // The edits are still there: once the table takes writes again they are stored.
    ASSERT_TRUE(db.Exec("drop trigger portions_fail"));
    h.Click("Save");
    // The sheet still holds the failed save's edits, so a plain Save stores them without retyping.
    EXPECT_EQ(Column("DailyMealsDB", "Water || Note || Meal1", Where(1, 1, 0)), "3lost?-1");
    EXPECT_EQ(List(1, 1, 0, 0, 0), "10,");
}

TEST_F(MealSheet, ASaveCancelsThePendingReminderAndPlansTodaysASecondLaterWithoutBlocking) {
    ASSERT_TRUE(OpenMeals());
    int cancelled = 0, planned = 0;
    // The first callback cancels the pending reminder and the second plans today's.
    Sheet().reminders = {[&] { ++cancelled; }, [&] { ++planned; }};
    AddFood("10");
    QElapsedTimer save;
    save.start();
    h.Click("Save");
    h.WaitIdle();
    // The save returns well before the second callback would run, so planning happens later and
    // does not hold up the save.
    EXPECT_LT(save.elapsed(), 900);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(planned, 0);
    QTest::qWait(1200);
    EXPECT_EQ(planned, 1);
    // The callbacks capture this test's counters by reference; leaving them set would let a later
    // call reach those counters after the test has ended.
    Sheet().reminders = {};
}

TEST_F(MealSheet, LeavingWithUnsavedFoodsOffersToSaveThem) {
    ASSERT_TRUE(OpenMeals());
    h.Change("type", "1");
    AddFood("14");
    h.dialogs.Answer(Answer::Yes);
    // Leaving for the start page with an unsaved food asks to save; Yes writes the supplement list
    // to row 1029 (1024 + 4 + 0 + 1).
    ASSERT_TRUE(h.Open("START.HTM"));
    h.WaitIdle();
    EXPECT_EQ(h.dialogs.Texts(), QStringList({"Do you want to Save Changes?"}));
    EXPECT_EQ(List(1, 1, 0, 1, 0), "14,");
    EXPECT_EQ(Column("DailyMealsDB", "Supp1 || Meal1", Where(1, 1, 0)), "-10");
}

} // namespace
