// The exercise catalogue page on the delivered database, used as a person would.
#include "PageHarness.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;

// Each test opens the exercise catalogue page on a seeded copy of the delivered database, with
// program controllers writing to it.
class ExerciseSetup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(h.Open("EXERCISE_SETUP.HTM"));
    }
    // "?" stands for a name field that has no value attribute.
    QString Name() { return h.Document().GetAttribute("PFCombotxt_text", "value").value_or("?"); }
    QStringList Listed() {
        return h.Eval("Array.from(document.getElementsByName('AllUserCtrl')[0].options).map(o => o.text)")
            .toStringList();
    }
    void AddExercise(const QString& name, const QString& help = "how to") {
        h.Click("Add");
        h.Change("PFCombotxt_text", name);
        h.Change("ExHelp", help);
        h.Click("Save");
    }
    // Returns -1 when the query gives no number.
    qint64 MaxId() { return db.QueryInt("select max(ID) from ExSetupDB").value_or(-1); }

    TempDatabase db{TempDatabase::Content::Seeded};
    PageHarness h{{.programControllers = true, .home = db.Home()}};
};

// The listed names must already be in sorted order, the name field must show the first of them,
// and the first option must carry muscle "0".
TEST_F(ExerciseSetup, ShowsTheChestExercisesInNameOrder) {
    EXPECT_EQ(h.Frame().windowTitle(), " Exercise Setup - Korvel");
    const QStringList listed = Listed();
    ASSERT_FALSE(listed.isEmpty());
    QStringList sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);
    EXPECT_EQ(Name(), listed.first());
    EXPECT_EQ(h.Eval("document.getElementsByName('AllUserCtrl')[0].options[0].getAttribute('muscle')").toString(), "0");
}

TEST_F(ExerciseSetup, ANewCalvesExerciseIsStoredAsADesktopRow) {
    const qint64 largest = MaxId();
    // Group 1 and muscle 2 are chosen before Add, so the new row is stored under them.
    h.Change("ExGroup", "1");
    h.Change("ExMuscle", "2");
    AddExercise("Donkey Calf Raise");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();

    const QString where = "where ExName = 'Donkey Calf Raise'";
    EXPECT_EQ(db.QueryInt("select ExGroup from ExSetupDB " + where), 1);
    EXPECT_EQ(db.QueryInt("select ExMuscle from ExSetupDB " + where), 2);
    const qint64 id = db.QueryInt("select ID from ExSetupDB " + where).value_or(-1);
    EXPECT_GT(id, largest);
    // A row added on the desktop gets an even ID above every existing one.
    EXPECT_EQ(id % 2, 0);
    // QueryInt is compared with the character code: 'N' is 78 and 'U' is 85.
    EXPECT_EQ(db.QueryInt("select ExAttribute from ExSetupDB " + where), 'N');
    EXPECT_EQ(db.QueryInt("select ExMark from ExSetupDB " + where), 1);
    EXPECT_EQ(db.QueryInt("select HHRecordID from ExSetupDB " + where), 0);
    EXPECT_TRUE(Listed().contains("Donkey Calf Raise"));
    // After the save, the list selects the new row by its ID.
    EXPECT_EQ(h.Value("AllUserCtrl"), QString::number(id));
}

TEST_F(ExerciseSetup, AerobicsHidesTheMuscleAndStoresMuscleZero) {
    h.Change("ExGroup", "2");
    EXPECT_EQ(h.Eval("document.getElementById('body_part_div2').style.visibility").toString(), "hidden");
    // The muscle is moved to index 3 without a change event, yet while group 2 is shown the stored
    // muscle is still 0.
    h.Eval("document.getElementsByName('ExMuscle')[0].selectedIndex = 3");
    AddExercise("Stair Climber");
    EXPECT_EQ(db.QueryInt("select ExMuscle from ExSetupDB where ExName = 'Stair Climber'"), 0);
    EXPECT_EQ(db.QueryInt("select ExGroup from ExSetupDB where ExName = 'Stair Climber'"), 2);

    h.Change("ExGroup", "1");
    // Back in group 1, the muscle selector shows again with its four options.
    EXPECT_EQ(h.Eval("document.getElementById('body_part_div2').style.visibility").toString(), "visible");
    EXPECT_EQ(
        h.Eval("Array.from(document.getElementsByName('ExMuscle')[0].options).map(o => o.text).join(',')").toString(),
        "Quadriceps,Hamstrings,Calves,Abdominals");
}

TEST_F(ExerciseSetup, RenamingMarksHandheldRowsChangedAndKeepsDesktopRowsNew) {
    const QString first = Name();
    const qint64 handheld = db.QueryInt("select ID from ExSetupDB where ExName = ?", {first}).value_or(-1);
    // 32 marks the seeded row as the handheld's; renaming it sets 'U', while renaming a row added
    // here keeps 'N'.
    ASSERT_EQ(db.QueryInt("select ExAttribute from ExSetupDB where ID = ?", {handheld}), 32);
    h.Change("PFCombotxt_text", "Flat Bench Press");
    h.Click("Save");
    EXPECT_EQ(db.QueryText("select ExName from ExSetupDB where ID = ?", {handheld}), "Flat Bench Press");
    EXPECT_EQ(db.QueryInt("select ExAttribute from ExSetupDB where ID = ?", {handheld}), 'U');

    AddExercise("Cable Crossover");
    const qint64 desk = db.QueryInt("select ID from ExSetupDB where ExName = 'Cable Crossover'").value_or(-1);
    h.Change("AllUserCtrl", QString::number(desk));
    h.Change("PFCombotxt_text", "Cable Cross-Over");
    h.Click("Save");
    EXPECT_EQ(db.QueryText("select ExName from ExSetupDB where ID = ?", {desk}), "Cable Cross-Over");
    EXPECT_EQ(db.QueryInt("select ExAttribute from ExSetupDB where ID = ?", {desk}), 'N');
}

TEST_F(ExerciseSetup, ChangingTheGroupWithUnsavedEditsAndYesSavesUnderTheOldGroup) {
    h.Change("ExMuscle", "1"); // shoulders
    h.Click("Add");
    h.Change("PFCombotxt_text", "Arnold Press");
    h.Change("ExHelp", "rotate the palms");
    // Yes is queued before the group changes: the unsaved new exercise is saved under the old
    // group 0 and muscle 1, then the page shows group 1, where it isn't listed.
    h.dialogs.Answer(Answer::Yes);
    h.Change("ExGroup", "1");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Do you want to Save Changes?"});
    EXPECT_EQ(db.QueryInt("select ExGroup from ExSetupDB where ExName = 'Arnold Press'"), 0);
    EXPECT_EQ(db.QueryInt("select ExMuscle from ExSetupDB where ExName = 'Arnold Press'"), 1);
    EXPECT_EQ(db.QueryText("select ExHelp from ExSetupDB where ExName = 'Arnold Press'"), "rotate the palms");
    EXPECT_EQ(h.Value("ExGroup"), "1");
    EXPECT_FALSE(Listed().contains("Arnold Press"));
}

TEST_F(ExerciseSetup, NamesUpToAHundredCharactersAreAccepted) {
    // 100 characters are stored; 101 are refused with an error box, and nothing is written.
    const QString hundred(100, 'x');
    AddExercise(hundred);
    EXPECT_EQ(db.QueryInt("select count(*) from ExSetupDB where ExName = ?", {hundred}), 1);

    h.dialogs.Answer(Answer::Ok);
    AddExercise(QString(101, 'y'));
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Exercise Name Too Large - [Max 100 chrs]"});
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(db.QueryInt("select count(*) from ExSetupDB where length(ExName) = 101"), 0);
}

TEST_F(ExerciseSetup, AnEmptyGroupAndMuscleStaysReadyForANewExercise) {
    // With group 1 and muscle 3 emptied, Save without Add stores the typed name as a new row.
    ASSERT_TRUE(db.Exec("delete from ExSetupDB where ExGroup = 1 and ExMuscle = 3"));
    h.Change("ExGroup", "1");
    h.Change("ExMuscle", "3");
    EXPECT_TRUE(Listed().isEmpty());
    h.Change("PFCombotxt_text", "Hanging Leg Raise");
    h.Click("Save");
    EXPECT_EQ(db.QueryInt("select count(*) from ExSetupDB where ExGroup = 1 and ExMuscle = 3"), 1);
    EXPECT_EQ(Listed(), QStringList{"Hanging Leg Raise"});
}

TEST_F(ExerciseSetup, ANamePastedTooLongIsRefusedNotCut) {
    h.Click("Add");
    // Paste answers false when the field cut the text; the full 101-character paste must still be
    // refused by Save.
    ASSERT_TRUE(h.Paste("pfcombotxt_text", QString(101, 'p'))) << "the field cut what was pasted";
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Exercise Name Too Large - [Max 100 chrs]"});
    EXPECT_EQ(db.QueryInt("select count(*) from ExSetupDB where ExName like 'ppp%'"), 0);
}

TEST_F(ExerciseSetup, YesOnChoosingAnotherExerciseStoresTheTypedName) {
    const QStringList listed = Listed();
    ASSERT_GE(listed.size(), 2);
    const qint64 firstId = db.QueryInt("select ID from ExSetupDB where ExName = ?", {listed[0]}).value_or(-1);
    const qint64 secondId = db.QueryInt("select ID from ExSetupDB where ExName = ?", {listed[1]}).value_or(-1);
    // The name is typed as a user would; choosing the second exercise then asks the save question,
    // and Yes stores the name under the first ID before the second exercise is shown.
    ASSERT_TRUE(h.Type("pfcombotxt_text", "Incline Press, renamed"));
    h.dialogs.Answer(Answer::Yes);
    h.Change("AllUserCtrl", QString::number(secondId));
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Do you want to Save Changes?"});
    EXPECT_EQ(db.QueryText("select ExName from ExSetupDB where ID = ?", {firstId}), "Incline Press, renamed");
    EXPECT_EQ(Name(), listed[1]);
}

// While the save question is open the handheld's side deletes the shown exercise and inserts another,
// which takes the freed rowid; then its refresh message arrives.
TEST_F(ExerciseSetup, ASaveNeverLandsOnAnotherExercise) {
    AddExercise("Cable Crossover", "squeeze");
    const qint64 id = db.QueryInt("select ID from ExSetupDB where ExName = 'Cable Crossover'").value_or(-1);
    const qint64 rowId = db.QueryInt("select rowid from ExSetupDB where ID = ?", {id}).value_or(-1);
    // The new row holds the largest rowid, so after it is deleted SQLite gives the next insert
    // that same rowid, as asserted next.
    ASSERT_EQ(rowId, db.QueryInt("select max(rowid) from ExSetupDB"));
    h.Change("ExHelp", "squeeze at the bottom");
    ASSERT_TRUE(db.Exec("delete from ExSetupDB where ID = ?", {id}));
    ASSERT_TRUE(db.Exec("insert into ExSetupDB values (1003, 1, 2, 'Seated Calf Raise', 'theirs', 9, 32, 1)"));
    ASSERT_EQ(db.QueryInt("select rowid from ExSetupDB where ID = 1003"), rowId);
    // Yes answers the save question raised on leaving the page, and Ok answers the refusal that
    // follows.
    h.dialogs.Answer(Answer::Yes);
    h.dialogs.Answer(Answer::Ok);
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_EQ(h.dialogs.Texts().size(), 2u) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(h.dialogs.Texts()[0], "Do you want to Save Changes");
    EXPECT_TRUE(h.dialogs.Texts()[1].startsWith("The exercise was not saved.")) << h.dialogs.Texts()[1].toStdString();
    // Row 1003 must be left exactly as the other side inserted it.
    EXPECT_EQ(db.QueryInt("select count(*) from ExSetupDB where ID = 1003 and ExGroup = 1 and ExMuscle = 2 and "
                          "ExName = 'Seated Calf Raise' and ExHelp = 'theirs' and ExAttribute = 32"),
              1);
}

} // namespace
