// The daily meal report on the delivered database, used as a person would: open it, choose user, day
// and kind, answer the boxes; then look at both sides of the report.
#include "ReportFixture.h"

namespace {

using Answer = Dialogs::Answer;

// SetUp adds users 1 and 2 and four catalogue foods: IDs 7, 12 and 14 of kind 0 and 16 of kind 1;
// food 14's name holds quotes and markup so the report must show it as plain text.
class MealReport : public ::testing::Test, public ReportFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(AddUsers());
        for (const auto& [id, name, kind] : std::initializer_list<std::tuple<int, QString, int>>{
                 {7, "Oatmeal", 0}, {12, "Boiled egg", 0}, {14, "Tuna & \"rice\" <i>bowl</i>", 0}, {16, "Whey", 1}})
            ASSERT_TRUE(
                db.Exec("insert into MealsSetupDB values (?, ?, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, ' ', ?, 0, 78, 1)",
                        {id, name, kind}));
    }
    // For each of six intervals, joins the time cell's text and the meal field's value with "|";
    // side is the id prefix, 'p' or 'a'.
    QStringList Side(char side) {
        QStringList cells;
        for (int n = 1; n <= 6; ++n)
            cells << Cell(QString("%1time%2").arg(side).arg(n)) + "|" + Val(QString("%1meal%2").arg(side).arg(n));
        return cells;
    }
    QStringList Totals(char side) {
        return Cells({QString("%1_total_protein").arg(side), QString("%1_total_carbs").arg(side),
                      QString("%1_total_water").arg(side)});
    }
    // Day 1 of Al: a Plan with every kind of interval, an Actual with one.
    void StoreAlsDayOne(bool withActual) {
        // Meal IDs: -1 takes interval 1's foods from its list, 14 is named in the row, 0 gives
        // none; 13:05:00 shows as " 1:05 PM".
        ASSERT_TRUE(StoreMealDay(1, 1, 0, QDate(2007, 1, 8), 9, "rest day, don't skip", {-1, 14, 0},
                                 {"13:05:00", "00:00:00", "08:30:00"}));
        // Key 1*1024 + 1*4 + 0*2 + 0 = 1028; interval 2's list is empty and interval 3 names food
        // 99, which is not in the catalogue.
        ASSERT_TRUE(StoreMealLists(1, 1, 0, 0, {"12,7,", "", "99,"}));
        ASSERT_TRUE(StoreMealLists(1, 1, 0, 1, {"16,16,"}));
        // Portion key 1*512 + 1*2 + 0 = 514.
        ASSERT_TRUE(StoreMealPortions(1, 1, 0, 3, 4));
        if (!withActual)
            return;
        ASSERT_TRUE(
            StoreMealDay(1, 1, 1, QDate(2007, 1, 9), 12, " ", {-1, 0, 0}, {"07:45:00", "12:00:00", "12:30:00"}));
        // Key 1030; no kind 1 list is stored for the Actual.
        ASSERT_TRUE(StoreMealLists(1, 1, 1, 0, {"7,", "", ""}));
        ASSERT_TRUE(StoreMealPortions(1, 1, 1, 2, 5));
    }
};

TEST_F(MealReport, APlanWithoutActualShowsEveryKindOfIntervalAndBlanksTheActualSide) {
    StoreAlsDayOne(false);
    ASSERT_TRUE(OpenReport("MEALREPORT.HTM"));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(h.Frame().windowTitle(), " Daily Meal Report - Korvel");
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day"), Val("mealsupplement")}), QStringList({"1", "1", "0"}));
    EXPECT_EQ(Cell("date"), "Monday, January 08, 2007");
    // Foods 12 and 7 on two lines in list order; an entry named in the row; an empty list; a list whose
    // only food left the catalogue; intervals of a kind without list.
    EXPECT_EQ(Side('p'), QStringList({" 1:05 PM|Boiled egg\nOatmeal", "12:00 AM|Tuna & \"rice\" <i>bowl</i>",
                                      " 8:30 AM|Not Selected", " 3:00 PM|Not Selected", " 5:00 PM|Not Selected",
                                      " 7:00 PM|Not Selected"}));
    EXPECT_EQ(Attribute("pmeal1", "rows"), "2");
    // Protein and carbs come from the portion row, water from the day row.
    EXPECT_EQ(Totals('p'), QStringList({"3", "4", "9"}));
    // The empty Actual shows a single blank in each time cell and meal field.
    EXPECT_EQ(Side('a'), QStringList(6, " | "));
    EXPECT_EQ(Totals('a'), QStringList({" ", " ", " "}));
    EXPECT_EQ(Val("note"), "rest day, don't skip");
    EXPECT_EQ(
        h.Eval("document.getElementById('pt1').innerText + '/' + document.getElementById('at6').innerText").toString(),
        "Meal 1/Meal 6");
}

TEST_F(MealReport, BothSidesTheActualsDateAndTheSupplementsOnTheirOwnTitles) {
    StoreAlsDayOne(true);
    ASSERT_TRUE(db.Exec("update DailyMealsDB set Note = 'late lunch' where category = 1"));
    ASSERT_TRUE(OpenReport("MEALREPORT.HTM"));
    EXPECT_EQ(Cell("date"), "Tuesday, January 09, 2007");
    EXPECT_EQ(Side('a').mid(0, 2), QStringList({" 7:45 AM|Oatmeal", "12:00 PM|Not Selected"}));
    EXPECT_EQ(Totals('a'), QStringList({"2", "5", "12"}));
    // The Plan's and the Actual's notes are joined with no separator.
    EXPECT_EQ(Val("note"), "rest day, don't skiplate lunch");

    h.Change("mealsupplement", "1");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    // The supplement list "16,16," shows Whey on two lines at SuppTime1.
    EXPECT_EQ(Side('p').mid(0, 2), QStringList({" 9:00 PM|Whey\nWhey", "12:00 AM|Not Selected"}));
    // The Actual's supplement list row is missing: its interval points at nothing.
    EXPECT_EQ(Side('a').mid(0, 1), QStringList({" 9:00 PM|Not Selected"}));
    EXPECT_EQ(
        h.Eval("document.getElementById('pt1').innerText + '/' + document.getElementById('at6').innerText").toString(),
        "Supplement 1/Supplement 6");
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"1", "1"}));
}

TEST_F(MealReport, AChoiceWithoutPlanIsSaidAndThePreviousUserAndDayComeBack) {
    StoreAlsDayOne(true);
    ASSERT_TRUE(StoreMealDay(1, 5, 0, QDate(2007, 1, 12), 8, " ", {0, 0, 0}, {"06:00:00", "06:00:00", "06:00:00"}));
    ASSERT_TRUE(StoreMealDay(2, 1, 0, QDate(2008, 2, 29), 7, "Bea's", {0, 0, 0}, {"06:00:00", "06:00:00", "06:00:00"}));
    ASSERT_TRUE(OpenReport("MEALREPORT.HTM"));
    h.Change("day", "5");
    EXPECT_EQ(Cell("date"), "Friday, January 12, 2007");
    // Day 5 has no portion row, so protein and carbs read 0 while the water is the row's 8.
    EXPECT_EQ(Totals('p'), QStringList({"0", "0", "8"})); // no portion row

    // Day 6 has no row, so the box appears and the day goes back to 5.
    ChooseWithoutPlan("day", "6");
    EXPECT_EQ(BoxTexts(), QStringList({"Not Yet Performed"}));
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"1", "5"}));
    EXPECT_EQ(Cell("date"), "Friday, January 12, 2007");

    // Another user starts at her day 1.
    h.Change("AllUserCtrl", "2");
    // Switching to Bea adds no box.
    EXPECT_EQ(BoxTexts().size(), 1);
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"2", "1"}));
    EXPECT_EQ(Val("note"), "Bea's");
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);

    ASSERT_TRUE(db.Exec("delete from DailyMealsDB where UserID = 1"));
    // With Al's days deleted the box appears again, and the user stays Bea, both on the page and
    // in the shared state.
    ChooseWithoutPlan("AllUserCtrl", "1");
    EXPECT_EQ(BoxTexts().size(), 2);
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"2", "1"}));
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
}

TEST_F(MealReport, EveryVisitStartsFromTheSharedUserAndABackupChangeRebuildsQuietly) {
    StoreAlsDayOne(false);
    ASSERT_TRUE(StoreMealDay(2, 1, 0, QDate(2008, 2, 29), 7, "Bea's", {0, 0, 0}, {"06:00:00", "06:00:00", "06:00:00"}));
    ASSERT_TRUE(OpenReport("MEALREPORT.HTM"));
    h.Change("AllUserCtrl", "2");
    ASSERT_TRUE(h.Open("START.HTM"));
    // The new visit takes user 2, the one the earlier change left in the shared state.
    ASSERT_TRUE(OpenReport("MEALREPORT.HTM"));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(OptionValues("AllUserCtrl").size(), 2);
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("note")}), QStringList({"2", "Bea's"}));

    // Bea is gone from the database now open; Al has day 1 and no day 2.
    ASSERT_TRUE(db.Exec("delete from UserDB where ID = 2"));
    h.Click("bk_changed");
    // With Bea removed, the rebuild falls back to user 1 and his day 1.
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("note")}), QStringList({"1", "rest day, don't skip"}));
    ASSERT_TRUE(db.Exec("delete from DailyMealsDB"));
    h.Click("bk_changed");
    // Even with no day rows left, the rebuild shows no box.
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
}

} // namespace
