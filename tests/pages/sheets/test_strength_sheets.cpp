// The daily weight-training sheets on the delivered database, used as a person would: choose a day,
// a mode and a status, edit, save, answer the boxes; then look at the page and at the tables.
#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;

const char* const kReps30 = "12,10,8,6,12,12,12,10,8,6,12,12,12,10,8,6,12,12,12,10,8,6,12,12,12,10,8,6,12,12";
const char* const kOnes30 = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1";
const char* const kRests30 = "1,1,1,1,0,2,1,1,1,1,0,2,1,1,1,1,0,2,1,1,1,1,0,2,1,1,1,1,0,0";
const char* const kIntens30 = "5,6,7,8,9,10,5,6,7,8,9,10,5,6,7,8,9,10,5,6,7,8,9,10,5,6,7,8,9,10";

struct SheetCase {
    const char* page;
    const char* realTable;
    const char* workTable;
    int group; // ExGroup of its exercises
    int firstDay;
    int endMinute; // of the proposal from nothing, which starts at 06:00
    const char* title;
    int bodyParts;
    const char* lastRestOfLastPart;
};

const SheetCase kUpper{
    "DAILYEXEC1.HTM", "DailyUpperBodyDB", "tmpUpperBodyDB", 0, 1, 46, " Daily Upper Body Exercise - Korvel", 5, "0"};
const SheetCase kLower{
    "DAILYEXEC2.HTM", "DailyLowerBodyDB", "tmpLowerBodyDB", 1, 3, 42, " Daily Lower Body Exercise  - Korvel", 4, "2"};

void PrintTo(const SheetCase& c, std::ostream* out) {
    *out << c.page;
}

// Stored rows for the weight-training sheets' tests.
class StrengthFixture : public SheetFixture {
public:
    // A stored upper-body row with the built-in lists.
    bool StoreUpper(int day, const QDate& date, int category, int attribute, const QString& reps = kReps30) {
        return db.Exec("INSERT INTO DailyUpperBodyDB VALUES (?, ?, '06:00:00', '06:46:00', '1,9,17,25,33', "
                       "'1,9,17,25,33', ?, ?, ?, ?, ?, ' ', 0, ?, 1)",
                       {day, date, reps, kOnes30, kRests30, kIntens30, category, attribute});
    }
    // A stored row of another sheet, only as far as the calendar looks at it.
    bool StoreOther(const QString& table, int day, const QDate& date, int category) {
        if (table == "DailyAerobicsDB")
            return db.Exec("INSERT INTO DailyAerobicsDB VALUES (?, ?, '06:00:00', '06:20:00', 20, 39, '5,', ' ', ?, 0, "
                           "78, 1)",
                           {date, day, category});
        return db.Exec("INSERT INTO " + table +
                           " VALUES (?, ?, '06:00:00', '06:42:00', '', '', '', '', '', '', ?, ' ', "
                           "0, 78, 1)",
                       {day, date, category});
    }
};

class StrengthSheets : public ::testing::TestWithParam<SheetCase>, public StrengthFixture {};

TEST_P(StrengthSheets, ANewUserGetsTheFirstDayAsAPlanProposal) {
    const SheetCase& c = GetParam();
    ASSERT_TRUE(Open(c.page)) << db.Error().toStdString();
    EXPECT_EQ(h.Frame().windowTitle(), c.title);
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();

    EXPECT_EQ(Val("day"), QString::number(c.firstDay));
    EXPECT_EQ(Val("category"), "Plan");
    EXPECT_EQ(Val("status"), "0");
    EXPECT_EQ(Text("status"), "UnPlanned");
    EXPECT_EQ(Val("AllUserCtrl"), "1");
    // Day 1 of a cycle without rows falls on today.
    const QDate date = kToday.addDays(c.firstDay - 1);
    EXPECT_EQ(QStringList({Val("month"), Val("cday"), Val("year")}),
              QStringList({QString::number(date.month()), QString::number(date.day()), QString::number(date.year())}));
    EXPECT_EQ(QStringList({Val("start_hours"), Val("start_minutes"), Val("start_amorpm")}),
              QStringList({"6", "0", "AM"}));
    EXPECT_EQ(QStringList({Val("end_hours"), Val("end_minutes"), Val("end_amorpm")}),
              QStringList({"6", QString::number(c.endMinute), "AM"}));
    EXPECT_EQ(Html("total_min").trimmed(), QString::number(c.endMinute));
    EXPECT_EQ(OptionValues("bodypart").size(), c.bodyParts);

    QStringList reps, rests, intensities;
    for (int n = 1; n <= 6; ++n) {
        reps << Val(QString("reps%1").arg(n));
        rests << Val(QString("rest%1").arg(n));
        intensities << Val(QString("intensity%1").arg(n));
    }
    EXPECT_EQ(reps, QStringList({"12", "10", "8", "6", "12", "12"}));
    EXPECT_EQ(rests, QStringList({"1", "1", "1", "1", "0", "2"}));
    EXPECT_EQ(intensities, QStringList({"5", "6", "7", "8", "9", "10"}));

    // The exercise lists hold the first body part's exercises only, the first by name chosen.
    const QString muscle0 = QString("ExGroup = %1 and ExMuscle = 0").arg(c.group);
    EXPECT_EQ(OptionValues("set1to5").size(), Count("ExSetupDB", muscle0));
    EXPECT_EQ(Val("set1to5"), db.QueryText("select ID from ExSetupDB where " + muscle0 + " order by ExName limit 1"));
    EXPECT_EQ(Val("set6"), Val("set1to5"));

    // The last body part ends with its own rest.
    h.Change("bodypart", QString::number(c.bodyParts - 1));
    EXPECT_EQ(Val("rest6"), c.lastRestOfLastPart);
    EXPECT_EQ(Val("set1to5"),
              db.QueryText(QString("select ID from ExSetupDB where ExGroup = %1 and ExMuscle = %2 order "
                                   "by ExName limit 1")
                               .arg(c.group)
                               .arg(c.bodyParts - 1)));

    // One plan proposal in the work table, nothing stored.
    EXPECT_EQ(Count(c.workTable), 1);
    EXPECT_EQ(Count(c.workTable, "category = 0 and UserID = 1"), 1);
    EXPECT_EQ(Count(c.realTable), 0);
    const QString where = QString("day = %1").arg(c.firstDay);
    EXPECT_EQ(Column(c.workTable, "date", where), date.toString(Qt::ISODate));
    EXPECT_EQ(Column(c.workTable, "substr(EndTime, 1, 8)", where), QString("06:%1:00").arg(c.endMinute));
    EXPECT_EQ(Items(c.workTable, "ExList1", where).size(), c.bodyParts);
    EXPECT_EQ(Items(c.workTable, "Reps", where).size(), c.bodyParts * 6);
    EXPECT_EQ(Items(c.workTable, "Rests", where).last(), c.lastRestOfLastPart);
    EXPECT_EQ(Items(c.workTable, "Intensities", where).size(), c.bodyParts * 6);
}

// The flow the two sheets share: store, remove, and the leave question that keeps a proposal.
TEST_P(StrengthSheets, PlannedStoresTheProposalAndUnPlannedRemovesItAgain) {
    const SheetCase& c = GetParam();
    ASSERT_TRUE(Open(c.page));
    h.Change("status", "1");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Count(c.realTable, "category = 0 and UserID = 1"), 1);
    const QString attribute = c.realTable == QString("DailyUpperBodyDB") ? "RecordAttr" : "RecAttribute";
    EXPECT_EQ(Column(c.realTable, attribute, "1"), QString::number('N'));
    EXPECT_EQ(Column(c.realTable, "HHRecordID", "1"), "0");
    EXPECT_EQ(Count(c.workTable), 0);
    EXPECT_EQ(Text("status"), "Planned");

    h.dialogs.Answer(Answer::Yes);
    h.Change("status", "0");
    EXPECT_EQ(LastBox(), "This action will remove your customized record contents for this record.\nAre you sure to "
                         "delete it?");
    EXPECT_EQ(Count(c.realTable), 0);
    EXPECT_EQ(Count(c.workTable, "category = 0"), 1); // a fresh proposal
    EXPECT_EQ(Val("status"), "0");
}

TEST_P(StrengthSheets, CancelInTheLeaveQuestionKeepsTheProposalStorable) {
    const SheetCase& c = GetParam();
    ASSERT_TRUE(Open(c.page));
    h.Change("reps1", "15");
    h.dialogs.Answer(Answer::Cancel);
    const QString second = OptionValues("day").value(1);
    h.Change("day", second);
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(LastBox().startsWith("Your current status is \"UnPlanned\".\nThis action will lose"));
    EXPECT_EQ(h.dialogs.Boxes().back().buttons, Dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(Val("day"), QString::number(c.firstDay));
    EXPECT_EQ(Count(c.workTable), 1);

    // The page still shows the proposal, so Planned must still store it, with the edit.
    h.dialogs.Answer(Answer::Yes); // "Do you want to Save Changes"
    h.Change("status", "1");
    EXPECT_EQ(Count(c.realTable, QString("day = %1 and category = 0").arg(c.firstDay)), 1);
    EXPECT_EQ(Items(c.realTable, "Reps", "1").value(0), "15");
    EXPECT_EQ(Count(c.workTable), 0);
}

INSTANTIATE_TEST_SUITE_P(Sheets, StrengthSheets, ::testing::Values(kUpper, kLower),
                         [](const auto& info) { return info.param.group == 0 ? "UpperBody" : "LowerBody"; });

class UpperBody : public ::testing::Test, public StrengthFixture {};

TEST_F(UpperBody, AnActualOnDayFiveFirstOffersDayOne) {
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    h.Change("status", "1"); // day 1 planned, so that leaving it asks nothing
    h.Change("day", "5");
    h.dialogs.Answer(Answer::No);  // leave day 5's plan proposal
    h.dialogs.Answer(Answer::Yes); // perform day 1
    h.Change("category", "Actual");
    ASSERT_EQ(h.dialogs.Boxes().size(), 2u) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(LastBox(), "No Earlier Day 1 Actual Exist, Do You Want to Perform it?");
    EXPECT_EQ(h.dialogs.Boxes().back().buttons, Dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(Val("day"), "1");
    EXPECT_EQ(Val("category"), "Actual");
    EXPECT_EQ(Text("status"), "Not Performed");
    // Day 1's plan is stored, so only the actual is proposed, copied from it.
    EXPECT_EQ(Count("tmpUpperBodyDB"), 1);
    EXPECT_EQ(Count("tmpUpperBodyDB", "day = 1 and category = 1"), 1);
}

TEST_F(UpperBody, AnActualOnDayOneCopiesTheStoredPlanWithoutAsking) {
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    h.Change("reps1", "15");
    h.dialogs.Answer(Answer::Yes);
    h.Click("Save");
    EXPECT_EQ(LastBox(), "Do you want to save this record with status as \"Planned\"");
    EXPECT_EQ(Items("DailyUpperBodyDB", "Reps", "category = 0").value(0), "15");
    EXPECT_EQ(Val("save_move"), "0");

    h.Change("category", "Actual");
    EXPECT_EQ(h.dialogs.Boxes().size(), 1u) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Val("reps1"), "15");
    EXPECT_EQ(Val("cday"), "4");
    EXPECT_EQ(Count("tmpUpperBodyDB"), 1);
    EXPECT_EQ(Items("tmpUpperBodyDB", "Reps", "category = 1").value(0), "15");
}

TEST_F(UpperBody, AnActualWithoutItsPlanCopiesTheNearestEarlierPlan) {
    ASSERT_TRUE(StoreUpper(1, QDate(2024, 3, 1), 0, 'N', QString(kReps30).replace(0, 2, "9")));
    ASSERT_TRUE(StoreUpper(1, QDate(2024, 3, 1), 1, 'N'));
    ASSERT_TRUE(StoreOther("DailyAerobicsDB", 2, QDate(2024, 3, 2), 1));
    ASSERT_TRUE(StoreOther("DailyLowerBodyDB", 3, QDate(2024, 3, 3), 1));
    ASSERT_TRUE(StoreOther("DailyAerobicsDB", 4, QDate(2024, 3, 4), 1));
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    h.Change("category", "Actual");
    h.Change("day", "5");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Val("reps1"), "9");
    EXPECT_EQ(Text("status"), "Not Performed");
    // Day 5 falls four days after the last stored day 1 plan.
    EXPECT_EQ(QStringList({Val("month"), Val("cday")}), QStringList({"3", "5"}));
    EXPECT_EQ(Count("tmpUpperBodyDB", "day = 5 and category = 0"), 1);
    EXPECT_EQ(Count("tmpUpperBodyDB", "day = 5 and category = 1"), 1);
    EXPECT_EQ(Column("tmpUpperBodyDB", "date", "category = 0"), "2024-03-05");
}

struct DateMove {
    Answer answer;
    const char* actualDate;
    const char* laterPlanDate; // the day 5 plan
    const char* saveMove;
};

class UpperBodyDateMove : public ::testing::TestWithParam<DateMove>, public StrengthFixture {};

TEST_P(UpperBodyDateMove, MovingAStoredActualThreeDaysLater) {
    const DateMove& m = GetParam();
    ASSERT_TRUE(StoreUpper(1, QDate(2024, 3, 4), 0, 'N'));
    ASSERT_TRUE(StoreUpper(1, QDate(2024, 3, 4), 1, 'N'));
    ASSERT_TRUE(StoreUpper(5, QDate(2024, 3, 8), 0, 'N'));
    ASSERT_TRUE(StoreOther("DailyAerobicsDB", 2, QDate(2024, 3, 5), 0));
    ASSERT_TRUE(StoreOther("DailyLowerBodyDB", 3, QDate(2024, 3, 6), 0));
    ASSERT_TRUE(StoreOther("DailyLowerBodyDB", 3, QDate(2024, 3, 6), 1));
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    h.Change("category", "Actual");
    ASSERT_EQ(Text("status"), "Performed");
    h.Change("cday", "7");
    h.dialogs.Answer(m.answer);
    h.Click("Save");
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(h.dialogs.Boxes().back().caption, "Korvel : Date Change");
    EXPECT_EQ(LastBox(), "This change will affect next day plans. (If any).\nDo you want to change next day plan dates "
                         "accordingly.");

    EXPECT_EQ(Column("DailyUpperBodyDB", "date", "day = 1 and category = 1"), m.actualDate);
    EXPECT_EQ(Column("DailyUpperBodyDB", "date", "day = 5 and category = 0"), m.laterPlanDate);
    const bool shifted = m.answer == Answer::Yes;
    EXPECT_EQ(Column("DailyAerobicsDB", "date", "day = 2 and category = 0"), shifted ? "2024-03-08" : "2024-03-05");
    EXPECT_EQ(Column("DailyLowerBodyDB", "date", "day = 3 and category = 0"), shifted ? "2024-03-09" : "2024-03-06");
    // Neither the day's own plan nor other actuals move.
    EXPECT_EQ(Column("DailyUpperBodyDB", "date", "day = 1 and category = 0"), "2024-03-04");
    EXPECT_EQ(Column("DailyLowerBodyDB", "date", "day = 3 and category = 1"), "2024-03-06");
    EXPECT_EQ(Val("save_move"), m.saveMove);
}

INSTANTIATE_TEST_SUITE_P(Answers, UpperBodyDateMove,
                         ::testing::Values(DateMove{Answer::Yes, "2024-03-07", "2024-03-11", "0"},
                                           DateMove{Answer::No, "2024-03-07", "2024-03-08", "0"},
                                           // Nothing stored: the edit is still offered on leaving.
                                           DateMove{Answer::Cancel, "2024-03-04", "2024-03-08", "1"}),
                         [](const auto& info) {
                             return info.param.answer == Answer::Yes
                                        ? "Yes"
                                        : (info.param.answer == Answer::No ? "No" : "Cancel");
                         });

TEST_F(UpperBody, APlanMovedOntoThePreviousWorkoutDayIsAnInvalidDate) {
    ASSERT_TRUE(StoreUpper(1, QDate(2024, 3, 4), 0, 'N'));
    ASSERT_TRUE(StoreUpper(5, QDate(2024, 3, 8), 0, 'N'));
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    h.Change("day", "5");
    ASSERT_EQ(Text("status"), "Planned");
    h.Change("cday", "7"); // day 4, the aerobics day before, falls on the 7th
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Invalid Date"});
    EXPECT_EQ(Column("DailyUpperBodyDB", "date", "day = 5"), "2024-03-08");
    EXPECT_EQ(Val("save_move"), "1");
}

TEST_F(UpperBody, EditsOfChestAndBackAreBothStored) {
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    h.Change("reps1", "15");
    h.Change("bodypart", "2");
    const QStringList back = OptionValues("set1to5");
    EXPECT_EQ(back.size(), Count("ExSetupDB", "ExGroup = 0 and ExMuscle = 2"));
    EXPECT_TRUE(back.contains("21"));
    EXPECT_EQ(Val("reps1"), "12");
    h.Change("reps1", "9");
    h.Change("set1to5", "21");
    h.dialogs.Answer(Answer::Yes); // "Do you want to Save Changes"
    h.Change("status", "1");
    EXPECT_EQ(LastBox(), "Do you want to Save Changes");
    const QStringList reps = Items("DailyUpperBodyDB", "Reps", "category = 0");
    ASSERT_EQ(reps.size(), 30);
    EXPECT_EQ(reps[0], "15");
    EXPECT_EQ(reps[12], "9");
    EXPECT_EQ(Items("DailyUpperBodyDB", "ExList1", "category = 0").value(2), "21");

    // Back to Chest: its edit is still there.
    h.Change("bodypart", "0");
    EXPECT_EQ(Val("reps1"), "15");
}

TEST_F(UpperBody, ANoteOf4095CharactersIsSavedOneOf4096IsRefused) {
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    h.Change("status", "1");
    h.Change("note", QString(4095, 'a'));
    h.Click("Save");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Column("DailyUpperBodyDB", "length(Note)", "1"), "4095");

    h.Change("note", QString(4096, 'b'));
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Note too large. [Max 4096 chars.]"});
    EXPECT_EQ(Column("DailyUpperBodyDB", "substr(Note, 1, 1)", "1"), "a");
    // Nothing was stored, so the edit is still marked for the leave question.
    EXPECT_EQ(Val("save_move"), "1");
}

// The year list starts in 2001; the handheld may store an earlier plan date.
TEST_F(UpperBody, AStoredDateOutsideTheYearListSurvivesASaveOfTheNote) {
    ASSERT_TRUE(StoreUpper(1, QDate(2000, 3, 1), 0, 'N'));
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    EXPECT_EQ(QStringList({Val("month"), Val("cday"), Val("year")}), QStringList({"3", "1", "2000"}));
    h.Change("note", "felt strong");
    h.Click("Save");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Column("DailyUpperBodyDB", "date", "day = 1 and category = 0"), "2000-03-01");
    EXPECT_EQ(Column("DailyUpperBodyDB", "Note", "day = 1 and category = 0"), "felt strong");

    // A date the page cannot give is refused and never stored as an empty one.
    h.Eval("document.getElementsByName('year')[0].selectedIndex = -1");
    h.Change("note", "lost?");
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(LastBox().startsWith("The date on the page could not be read")) << LastBox().toStdString();
    EXPECT_EQ(Column("DailyUpperBodyDB", "date", "day = 1 and category = 0"), "2000-03-01");
    EXPECT_EQ(Column("DailyUpperBodyDB", "Note", "day = 1 and category = 0"), "felt strong");
}

TEST_F(UpperBody, AHandheldRowCannotBeUnPlanned) {
    ASSERT_TRUE(StoreUpper(1, QDate(2024, 3, 4), 0, 32));
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    ASSERT_EQ(Text("status"), "Planned");
    h.dialogs.Answer(Answer::Ok);
    h.Change("status", "0");
    EXPECT_EQ(h.dialogs.Texts(),
              QStringList{"You are not allowed to do this action. \nIt will remove contents for this "
                          "record.\n\nPlease perform it from palm side."});
    EXPECT_EQ(Count("DailyUpperBodyDB"), 1);
    EXPECT_EQ(Val("status"), "1");
}

} // namespace

namespace {

TEST_F(UpperBody, ARowThatArrivesFromOutsideReplacesTheProposal) {
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    ASSERT_EQ(Count("tmpUpperBodyDB"), 1);
    // The handheld's synchronisation brings day 1's plan.
    ASSERT_TRUE(StoreUpper(1, QDate(2024, 3, 4), 0, 32, QString(kReps30).replace(0, 2, "7")));
    h.Click("bk_changed");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Text("status"), "Planned");
    EXPECT_EQ(Val("reps1"), "7");
    EXPECT_EQ(Count("tmpUpperBodyDB"), 0);
    // The exercise lists are grouped again.
    EXPECT_EQ(OptionValues("set1to5").size(), Count("ExSetupDB", "ExGroup = 0 and ExMuscle = 0"));

    // A later change of the stored row shows as well.
    ASSERT_TRUE(db.Exec("update DailyUpperBodyDB set Reps = '3'"));
    h.Click("bk_changed");
    EXPECT_EQ(Val("reps1"), "3");
    EXPECT_EQ(Val("reps2"), "0"); // a list the handheld wrote short: the missing items read as 0
}

} // namespace

namespace {

// Storing a proposal writes the sheet table and empties the work table together: when the second
// half fails, the first is undone and the proposal stays as it was.
TEST_F(UpperBody, AProposalThatCannotLeaveTheWorkTableIsNotStored) {
    ASSERT_TRUE(Open("DAILYEXEC1.HTM"));
    ASSERT_TRUE(db.Exec("CREATE TRIGGER keep_proposals BEFORE DELETE ON tmpUpperBodyDB "
                        "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    h.dialogs.Answer(Answer::Ok);
    h.Change("status", "1");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Error While Save. Please try again."});
    EXPECT_EQ(Count("DailyUpperBodyDB"), 0);
    EXPECT_EQ(Count("tmpUpperBodyDB"), 1);
    EXPECT_EQ(Val("status"), "0");
}

} // namespace
