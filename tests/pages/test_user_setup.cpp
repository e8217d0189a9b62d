// The user setup page on a real database, used as a person would: pick, type, click, answer.
#include "PageHarness.h"
#include "ProcessState.h"
#include "TempDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;

// Each test gets a fresh TempDatabase and harness; db is declared before h, so it is built first
// and its Home() is ready when h is built.
class UserSetup : public ::testing::Test {
protected:
    // START.HTM must be opened first, since it creates the default user (ID 1) that the setup page
    // then shows.
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(h.Open("START.HTM")); // creates the default user
        ASSERT_TRUE(h.Open("USER_SETUP.HTM"));
    }

    // Reads the name field's value attribute, falling back to "?" so that a missing field fails
    // the comparison instead of passing as an empty name.
    QString Name() { return h.Document().GetAttribute("PFCombotxt_text", "value").value_or("?"); }
    // Gives each entry of the user list as "text=value" in the page's order, for example "Default
    // User=1".
    QStringList Options() {
        return h
            .Eval("Array.from(document.getElementsByName('AllUserCtrl')[0].options).map(o => o.text + '=' + o.value)")
            .toStringList();
    }
    // New user, a name typed into the field, Save.
    void AddUser(const QString& name) {
        h.Click("Add");
        h.Change("PFCombotxt_text", name);
        h.Click("Save");
    }
    // Texts of every box shown since the test began, in order; the list grows and is never cleared
    // here.
    QStringList Boxes() { return h.dialogs.Texts(); }

    TempDatabase db;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
};

TEST_F(UserSetup, ShowsTheCurrentUser) {
    // The leading space is part of the title the page sets.
    EXPECT_EQ(h.Frame().windowTitle(), " User Setup - Korvel");
    EXPECT_EQ(Name(), "Default User");
    EXPECT_EQ(Options(), QStringList{"Default User=1"});
    EXPECT_TRUE(h.Value("user_goal").value_or("").contains("Definately"));
}

// Anna and Ben are the first two users saved after the default user (ID 1), and they get IDs 2 and
// 4.
TEST_F(UserSetup, NewUsersGetEvenIdsTheDesktopMarkAndTheirDetails) {
    h.Click("Add");
    EXPECT_EQ(Name(), "");
    EXPECT_TRUE(h.Value("user_goal").value_or("").endsWith("I Will Definitely Do It!"));
    h.Change("PFCombotxt_text", "Anna O'Neil");
    h.Change("gender", "1");
    h.Change("year", "1990");
    h.Change("month", "2");
    h.Change("cday", "28");
    h.Click("Save");
    AddUser("Ben");
    // Neither save showed a box, so both names passed the page's checks.
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();

    EXPECT_EQ(db.QueryInt("select ID from UserDB where UserName = ?", {"Anna O'Neil"}), 2);
    EXPECT_EQ(db.QueryInt("select ID from UserDB where UserName = 'Ben'"), 4);
    // QueryInt gives the stored mark, which is compared with the character code of 'N', the mark
    // of a newly made row.
    EXPECT_EQ(db.QueryInt("select Attribute from UserDB where ID = 2"), 'N');
    EXPECT_EQ(db.QueryInt("select HHRecordID from UserDB where ID = 2"), 0);
    // Month "2" and day "28" are stored zero-padded as a year-month-day text.
    EXPECT_EQ(db.QueryText("select BirthDate from UserMoreInfoDB where UserID = 2"), "1990-02-28");
    EXPECT_EQ(db.QueryInt("select Salutation from UserMoreInfoDB where UserID = 2"), 1);
    EXPECT_EQ(db.QueryInt("select Attribute from UserMoreInfoDB where UserID = 2"), 'N');
    // The user saved last becomes the current user of the program.
    EXPECT_EQ(ProcessState::CurrentUserId(), 4);
    EXPECT_EQ(Options(), QStringList({"Default User=1", "Ben=4", "Anna O'Neil=2"}));

    // Back to Anna: her details come back.
    h.Change("AllUserCtrl", "2");
    // Choosing a user in the list refills every field from that user's stored rows and makes that
    // user current.
    EXPECT_EQ(Name(), "Anna O'Neil");
    EXPECT_EQ(h.Value("gender"), "1");
    EXPECT_EQ(h.Value("cday"), "28");
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
}

// The default user plus the four added here reach the limit of five.
TEST_F(UserSetup, AtMostFiveUsers) {
    for (const char* name : {"Ann", "Bob", "Cid", "Dee"})
        AddUser(name);
    ASSERT_EQ(db.QueryInt("select count(*) from UserDB"), 5);
    // The answer is set before the click that shows the box it closes.
    h.dialogs.Answer(Answer::Ok);
    h.Click("Add");
    EXPECT_EQ(Boxes(), QStringList{"Sorry, No More Users Allowed! [Max 5]"});
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Information);
    // The refused Add leaves the form on the last user added.
    EXPECT_EQ(Name(), "Dee");
}

TEST_F(UserSetup, NamesAreCheckedForLengthAndForDuplicates) {
    // This name is exactly 20 characters, the longest allowed.
    AddUser("Twenty characters ok");
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB where UserName = 'Twenty characters ok'"), 1);

    h.dialogs.Answer(Answer::Ok);
    // One character over the limit: the name is refused and nothing is renamed.
    h.Change("PFCombotxt_text", "Twenty-one characters");
    h.Click("Save");
    h.dialogs.Answer(Answer::Ok);
    // This differs from "Default User" only in letter case and is still refused as a duplicate.
    h.Change("PFCombotxt_text", "default user");
    h.Click("Save");
    EXPECT_EQ(Boxes(), QStringList({"User Name Too Large - [Max 20 chrs]",
                                    "User name already present.\nPlease enter other name and try again."}));
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB where UserName = 'Twenty characters ok'"), 1);

    // An empty name is the page's to refuse; the program stores nothing.
    h.dialogs.Answer(Answer::Ok);
    // A name of only spaces counts as empty.
    h.Change("PFCombotxt_text", "   ");
    h.Click("Save");
    EXPECT_EQ(Boxes().last(), "Please enter user name and try again.");
    // Two rows remain, the default user and "Twenty characters ok", so no refused save wrote
    // anything.
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB"), 2);
}

TEST_F(UserSetup, OnlyUsersMadeHereAndNeverSynchronisedCanBeDeleted) {
    AddUser("Desk");
    // This user is written straight into the table, so the page only lists it after the reload
    // below.
    ASSERT_TRUE(db.Exec("insert into UserDB values (3, 'Synced', 'g', 5, 32)"));
    // One row belongs to Desk (ID 2) and one to Synced (ID 3); only Synced's row may survive the
    // deletion.
    ASSERT_TRUE(db.Exec("insert into DailyUpperBodyDB (day, category, UserID) values (1, 0, 2), (2, 0, 3)"));
    ASSERT_TRUE(db.Exec("insert into MeasurementDB (ID, UserID) values (10, 2)"));
    // A bitmap row for Desk's measurement 10, which goes with that measurement.
    ASSERT_TRUE(db.Exec("insert into MeasBitmapDB (id, type) values (10, 1)"));
    // An empty photo file that deleting Desk is expected to remove from the images folder.
    QFile photo(db.Home() + "/images/101.jpg");
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();

    h.dialogs.Answer(Answer::Ok);
    h.Change("AllUserCtrl", "1");
    h.Click("Delete");
    h.Eval("location.reload()"); // the page now knows the synchronised user too
    // The reload must finish before user 3 can be chosen from the refilled list.
    ASSERT_TRUE(h.WaitIdle());
    h.dialogs.Answer(Answer::Ok);
    h.Change("AllUserCtrl", "3");
    h.Click("Delete");
    h.dialogs.Answer(Answer::Yes);
    h.Change("AllUserCtrl", "2");
    h.Click("Delete");

    EXPECT_EQ(Boxes(), QStringList({"You can not delete \"Default User\" User ",
                                    "You can not delete \"Synced\" User. Please delete it from Palm handheld.",
                                    "Do You Want To Delete User \"Desk\" And All It's Record From The Application"}));
    // Only the default user and Synced remain.
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB"), 2);
    EXPECT_EQ(db.QueryInt("select count(*) from DailyUpperBodyDB"), 1);
    EXPECT_EQ(db.QueryInt("select count(*) from MeasurementDB"), 0);
    EXPECT_EQ(db.QueryInt("select count(*) from MeasBitmapDB"), 0);
    EXPECT_FALSE(QFile::exists(db.Home() + "/images/101.jpg"));
    EXPECT_EQ(Name(), "Default User");
    // After the deletion the page returns to the default user, who becomes current again.
    EXPECT_EQ(ProcessState::CurrentUserId(), 1);
}

TEST_F(UserSetup, UnsavedChangesAreOfferedForSavingOnLeaving) {
    h.Change("user_goal", "Run a marathon");
    // save_move set to "1" marks an edit that has not been saved.
    EXPECT_EQ(h.Value("save_move"), "1");
    h.dialogs.Answer(Answer::Yes);
    // Opening another page asks about the unsaved edit; the Yes given above makes it save before
    // leaving.
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "Do you want to Save Changes");
    EXPECT_EQ(h.dialogs.Boxes()[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(db.QueryText("select Goal from UserDB where ID = 1"), "Run a marathon");
    // A stored update marks the row 'U', where a new row gets 'N'.
    EXPECT_EQ(db.QueryInt("select Attribute from UserDB where ID = 1"), 'U');
}

TEST_F(UserSetup, ChoosingAnotherUserWithUnsavedChangesSavesTheLeftOne) {
    AddUser("Cleo");
    h.Change("AllUserCtrl", "1");
    h.Change("user_goal", "Swim daily");
    h.dialogs.Answer(Answer::Yes);
    h.Change("AllUserCtrl", "2");
    // When switching users the question ends with a question mark, unlike the one asked when
    // leaving the page.
    EXPECT_EQ(Boxes(), QStringList{"Do you want to Save Changes?"});
    EXPECT_EQ(db.QueryText("select Goal from UserDB where ID = 1"), "Swim daily");
    // Only the goal was edited, so the name stays as it was.
    EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 1"), "Default User");
    EXPECT_EQ(Name(), "Cleo");
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
}

TEST_F(UserSetup, ANameTypedTooLongIsRefusedNotCut) {
    const QString typed = "Alexandra Whitmore-J"; // 20 characters: accepted
    // Type types key by key and fails if the field keeps fewer characters than were typed; here 21
    // are typed.
    ASSERT_TRUE(h.Type("pfcombotxt_text", typed + "o")) << "the field cut what was typed: " << Name().toStdString();
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(Boxes(), QStringList{"User Name Too Large - [Max 20 chrs]"});
    // The refused name is not shortened and stored; the old name stays.
    EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 1"), "Default User");

    ASSERT_TRUE(h.Type("pfcombotxt_text", typed));
    h.Click("Save");
    // The only box is still the earlier refusal, so the 20-character save asked nothing.
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 1"), typed);
}

TEST_F(UserSetup, YesOnChoosingAnotherUserStoresTheTypedNameToo) {
    AddUser("Alice");
    AddUser("Bob");
    h.Change("AllUserCtrl", "2");
    ASSERT_EQ(Name(), "Alice");
    // The renamed user is not saved yet; it is saved through the Yes answer when another user is
    // chosen.
    ASSERT_TRUE(h.Type("pfcombotxt_text", "Alicia"));
    h.Change("user_goal", "Row 2000 m");
    h.dialogs.Answer(Answer::Yes);
    h.Change("AllUserCtrl", "4");
    EXPECT_EQ(Boxes(), QStringList{"Do you want to Save Changes?"});
    EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 2"), "Alicia");
    EXPECT_EQ(db.QueryText("select Goal from UserDB where ID = 2"), "Row 2000 m");
    EXPECT_EQ(Name(), "Bob");

    // A refused save keeps the left user and what was typed, so nothing is lost.
    h.Change("AllUserCtrl", "2");
    // "Bob" already belongs to user 4, so the save on switching will be refused.
    ASSERT_TRUE(h.Type("pfcombotxt_text", "Bob"));
    // The two answers are used in order: Yes to the save question, then Ok to the duplicate box.
    h.dialogs.Answer(Answer::Yes);
    h.dialogs.Answer(Answer::Ok);
    h.Change("AllUserCtrl", "1");
    // mid(1) skips the box from the earlier switch to Bob.
    EXPECT_EQ(Boxes().mid(1), QStringList({"Do you want to Save Changes?",
                                           "User name already present.\nPlease enter other name and try again."}));
    EXPECT_EQ(Name(), "Bob");
    // After the refused save the list stays on user 2, with the edit still pending.
    EXPECT_EQ(h.Value("AllUserCtrl"), "2");
    EXPECT_EQ(h.Value("save_move"), "1");
    EXPECT_EQ(db.QueryText("select UserName from UserDB where ID = 2"), "Alicia");
}

// The handheld may store any birth date; the page's year list runs from 1904 to 2015.
TEST_F(UserSetup, AStoredBirthDateOutsideTheYearListSurvivesASave) {
    // This stored birth date has a year past the end of the page's year list.
    ASSERT_TRUE(db.Exec("insert into UserMoreInfoDB values (1, '2020-05-17', 2, 7, 32)"));
    ASSERT_TRUE(h.Open("USER_SETUP.HTM"));
    // The fields still show the stored date, year 2020 included.
    EXPECT_EQ(QStringList({*h.Value("month"), *h.Value("cday"), *h.Value("year")}), QStringList({"5", "17", "2020"}));
    h.Change("user_goal", "Keep going");
    // Saving writes the stored date back unchanged together with the new goal.
    h.Click("Save");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
    EXPECT_EQ(db.QueryText("select BirthDate from UserMoreInfoDB where UserID = 1"), "2020-05-17");
    EXPECT_EQ(db.QueryText("select Goal from UserDB where ID = 1"), "Keep going");

    // A date the page cannot give is refused, and neither table is written.
    h.Eval("document.getElementsByName('year')[0].selectedIndex = -1");
    // With no year chosen (selectedIndex -1), the page has no date it can give.
    h.Change("user_goal", "Lost?");
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    // Exactly one box: the save stops at the unreadable date, before either table is written.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith("The date on the page could not be read")) << Boxes()[0].toStdString();
    EXPECT_EQ(db.QueryText("select BirthDate from UserMoreInfoDB where UserID = 1"), "2020-05-17");
    EXPECT_EQ(db.QueryText("select Goal from UserDB where ID = 1"), "Keep going");
}

} // namespace
