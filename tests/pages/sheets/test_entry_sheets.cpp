// The vital measurement and sleep sheets on a real database, used as a person would: pick a number or a
// user, type, leave a field, click, answer the boxes; then look at the page and at the table.
#include "PageHarness.h"
#include "ProcessState.h"
#include "TempDatabase.h"

#include "Clock.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;

// The fixed date of the test clock, so a new record's date pickers show month 3, day 4 and year
// 2024.
const QDate kToday(2024, 3, 4);
// The page's box for a value it will not take as a measurement; the leading newline is part of the
// text, and the tests compare it exactly.
const char* const kNotAMeasure = "\nOnly positive numerical values allowed";
// The question asked when unsaved changes would be lost by leaving, adding or switching. The
// answer queued in h.dialogs before that action decides what happens.
const char* const kSaveQuestion = "Do you want to Save Changes?";

// Each test gets its own empty TempDatabase and its own harness running the program's controllers.
// Rows added through db are what the sheet reads once it opens.
class EntrySheet : public ::testing::Test {
protected:
    // Members are built before this body runs, so db and h exist before the clock is fixed; no
    // page has been opened yet, so every record a test creates is dated kToday.
    EntrySheet() { Clock::Fix(QDateTime(kToday, QTime(9, 0))); }
    // Releases the fixed clock so the next fixture starts from real time.
    ~EntrySheet() override { Clock::Release(); }

    // The start page makes the default user (ID 1); the sheet is shown once its load has written the count.
    bool Open(const char* page) { return db.IsReady() && h.Open("START.HTM") && OpenSheet(page); }
    // Opens a sheet without going through the start page first. Tests use it when they add users
    // after START.HTM has made the default user, because reopening the start page would come too
    // late for those rows.
    bool OpenSheet(const char* page) {
        if (!h.Open(page))
            return false;
        QElapsedTimer waited;
        waited.start();
        // The page name can already match before the load has written the count, so the loop also
        // waits for a non-empty count. It gives up after 15 s, polling every 20 ms.
        while (h.ShownPage() != page || Count().isEmpty()) {
            if (waited.elapsed() > 15000)
                return false;
            QTest::qWait(20);
        }
        return h.WaitIdle();
    }
    QString Val(const QString& name) { return h.Value(name).value_or("<none>"); }
    // Keeps the order of names, so the result can be compared position by position with an
    // expected list.
    QStringList Vals(const QStringList& names) {
        QStringList values;
        for (const QString& name : names)
            values << Val(name);
        return values;
    }
    // The count is the trimmed innerText of the tot_meas element. It stays empty until the page's
    // load has run, which is what OpenSheet waits for.
    QString Count() { return h.Eval("document.getElementById('tot_meas').innerText").toString().trimmed(); }
    // The values of every option in the first MeasureNo selector, in page order. For an empty
    // table this is just the proposal's number, "1".
    QStringList Numbers() {
        return h.Eval("Array.from(document.getElementsByName('MeasureNo')[0].options).map(o => o.value)")
            .toStringList();
    }
    // Types into a field and leaves it, so the page's own check runs.
    void Leave(const QString& name, const QString& value) {
        // Change alone sets the value without running the page's own check. The Blur triggers that
        // check, and WaitIdle lets its handler and any box it raises finish before the test looks.
        h.Change(name, value);
        h.Document().Blur(name);
        h.WaitIdle();
    }
    QString Text(const QString& sql, const QList<SqlValue>& parameters = {}) {
        return db.QueryText(sql, parameters).value_or("<none>");
    }
    // Gives -1 when the query returns no value; none of the counts, IDs or attributes checked here
    // is -1.
    qint64 Int(const QString& sql) { return db.QueryInt(sql).value_or(-1); }
    // The texts of the boxes the harness has recorded so far in the test. The list only grows,
    // which is why later checks expect the earlier boxes as well.
    QStringList Boxes() { return h.dialogs.Texts(); }

    // Values go in by column position; only the ID and the name vary, and the last three columns
    // are the same for every added user.
    bool AddUser(int id, const QString& name) {
        return db.Exec("insert into UserDB values (?, ?, 'g', 0, 78)", {id, name});
    }
    // The columns are, in order: ID, user, date, SysBP, DiaBP 80, HR 60, Sugar 95.5, Cholesterol
    // 180, Oth1 to Oth3 as 1, 2, 3, the note, HHRecordID 777 and Attribute. The default attribute
    // 32 is the code of a space, the same as passing ' '.
    bool AddVital(int id, int user, const QString& date, double sys, const QString& note = " ", int attribute = 32) {
        return db.Exec("insert into IrrMeasDB values (?, ?, ?, ?, 80, 60, 95.5, 180, 1, 2, 3, ?, 777, ?)",
                       {id, user, date, sys, note, attribute});
    }
    // Every night gets the date 2024-03-01 and a stored total of 6.25 hours. Tests that need
    // another date update the date column afterwards.
    bool AddNight(int id, int user, const QString& sleep, const QString& wake, int quality = 2) {
        return db.Exec("insert into SleepDB values (?, ?, '2024-03-01', ?, ?, 6.25, ?, 3.5, 4.5, 'slept', 9, 32)",
                       {id, user, sleep, wake, quality});
    }

    // Declared before h because members are built in declaration order, and h takes db.Home() as
    // its home.
    TempDatabase db;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
};

// The page's field order for the vital values, with cholesterol before blood sugar. That is also
// the order in which Vals reports them.
const QStringList kVitals{"sysBP", "diaBP", "heartRate", "cholesterol", "bloodSugar", "other1", "other2", "other3"};

// --- Vital measurements ------------------------------------------------------------------------------------

TEST_F(EntrySheet, AnEmptyTableOpensAsAnUnsavedFirstMeasurementThatLeavingOffersToSave) {
    // On failure this prints the database's own error, since Open first needs the database to be
    // ready.
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM")) << db.Error().toStdString();
    EXPECT_EQ(h.Frame().windowTitle(), "Vital Measurements - Korvel");
    // An empty table still offers number 1, the unsaved proposal that Count also counts.
    EXPECT_EQ(Numbers(), QStringList{"1"});
    EXPECT_EQ(Val("MeasureNo"), "1");
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(Vals({"month", "cday", "year"}), QStringList({"3", "4", "2024"}));
    EXPECT_EQ(Vals(kVitals), QStringList(8, "0"));
    EXPECT_EQ(Val("note"), "");
    // save_move is "1" while the shown record has unstored changes, and "0" once it matches the
    // table.
    EXPECT_EQ(Val("save_move"), "1");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();

    // Queued before leaving, this Yes answers the save question that leaving the sheet raises.
    h.dialogs.Answer(Answer::Yes);
    ASSERT_TRUE(h.Open("START.HTM"));
    // Exactly one box: the question asked on leaving. Opening the sheet itself raised none.
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, kSaveQuestion);
    EXPECT_EQ(h.dialogs.Boxes()[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(Int("select count(*) from IrrMeasDB"), 1);
    // The first record made here gets ID 2 on an empty table. After a largest ID of 9 the next one
    // is 10, as shown further down.
    EXPECT_EQ(Int("select ID from IrrMeasDB"), 2);
    // Attribute is stored as a character code: 'N' for a record made on the desktop.
    EXPECT_EQ(Int("select Attribute from IrrMeasDB"), 'N');
    // A record made on the desktop carries no handheld record id.
    EXPECT_EQ(Int("select HHRecordID from IrrMeasDB"), 0);
    EXPECT_EQ(Int("select UserID from IrrMeasDB"), 1);
    EXPECT_EQ(Text("select date from IrrMeasDB"), "2024-03-04");
    EXPECT_EQ(Text("select SysBP + DiaBP + HR + Sugar + Cholesterol + Oth1 + Oth2 + Oth3 from IrrMeasDB"), "0");
    EXPECT_EQ(Text("select Note from IrrMeasDB"), " "); // an empty note is kept as one blank
}

TEST_F(EntrySheet, EveryValueShowsWithTwoDecimalsFromItsOwnColumn) {
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120, "after the run"));
    ASSERT_TRUE(AddVital(7, 1, "2024-03-01", 118.5));
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM"));
    EXPECT_EQ(Numbers(), QStringList({"1", "2"}));
    EXPECT_EQ(Count(), "2");
    // Measurement 1 is the row with ID 5, dated 29 February.
    EXPECT_EQ(Vals({"MeasureNo", "month", "cday", "year"}), QStringList({"1", "2", "29", "2024"}));
    // The page lists cholesterol before blood sugar; the table keeps blood sugar first.
    EXPECT_EQ(Vals(kVitals), QStringList({"120.00", "80.00", "60.00", "180.00", "95.50", "1.00", "2.00", "3.00"}));
    EXPECT_EQ(Val("note"), "after the run");
    // A stored record shows with no unsaved changes.
    EXPECT_EQ(Val("save_move"), "0");

    // Switching records without any edits asks nothing.
    h.Change("MeasureNo", "2");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
    // Measurement 2 was stored with a single blank as its note, and the page shows that as an
    // empty note.
    EXPECT_EQ(Vals({"sysBP", "cday", "note"}), QStringList({"118.50", "1", ""}));
}

TEST_F(EntrySheet, SavingMarksAHandheldRecordChangedAndKeepsADesktopRecordNew) {
    // ' ' marks a record from the handheld, and 'N' one made here; the two saves below must treat
    // them differently.
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120, "from the handheld", ' '));
    ASSERT_TRUE(AddVital(8, 1, "2024-03-01", 118, "made here", 'N'));
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM"));
    h.Change("cholesterol", "190");
    // The cleared note is stored as one blank, which is checked below for ID 5.
    h.Change("note", "");
    h.Click("Save");
    // After a save the record counts as unchanged, so the switch to measurement 2 below raises no
    // question.
    EXPECT_EQ(Val("save_move"), "0");
    h.Change("MeasureNo", "2");
    h.Change("bloodSugar", "101.25");
    h.Click("Save");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();

    EXPECT_EQ(Int("select Attribute from IrrMeasDB where ID = 5"), 'U');
    EXPECT_EQ(Text("select Cholesterol from IrrMeasDB where ID = 5"), "190");
    // A field left untouched keeps its stored value: 95.5 stays even though other fields changed.
    EXPECT_EQ(Text("select Sugar from IrrMeasDB where ID = 5"), "95.5");
    EXPECT_EQ(Text("select Note from IrrMeasDB where ID = 5"), " ");
    EXPECT_EQ(Int("select Attribute from IrrMeasDB where ID = 8"), 'N');
    EXPECT_EQ(Text("select Sugar from IrrMeasDB where ID = 8"), "101.25");
    // The key and the handheld's record id are the handheld's to keep.
    EXPECT_EQ(Int("select count(*) from IrrMeasDB where ID in (5, 8) and HHRecordID = 777"), 2);
    // Saving updates the existing rows; it adds none.
    EXPECT_EQ(Int("select count(*) from IrrMeasDB"), 2);
}

TEST_F(EntrySheet, AddOffersToSaveFirstAndNumbersTheNewRecordAfterTheLast) {
    ASSERT_TRUE(AddVital(9, 1, "2024-02-29", 120));
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM"));
    h.Change("heartRate", "72");
    // The queued No answers the question Add raises, so heart rate 72 is discarded and not stored.
    h.dialogs.Answer(Answer::No);
    h.Click("Add");
    EXPECT_EQ(Boxes(), QStringList{kSaveQuestion});
    EXPECT_EQ(Numbers(), QStringList({"1", "2"}));
    // The new record gets number 2 and zeroed values, today's day (4), and unsaved changes.
    EXPECT_EQ(Vals({"MeasureNo", "sysBP", "heartRate", "cday", "save_move"}), QStringList({"2", "0", "0", "4", "1"}));
    EXPECT_EQ(Count(), "2");

    // Undo goes back to the last stored record; a second new one is stored with the next even id.
    h.Click("Cancel");
    // Cancel shows record 1 as stored, with heart rate 60 and not the discarded 72.
    EXPECT_EQ(Vals({"MeasureNo", "sysBP", "heartRate", "save_move"}), QStringList({"1", "120.00", "60.00", "0"}));
    h.Click("Add");
    h.Change("sysBP", "135");
    h.Click("Save");
    // ID 10 follows the largest stored ID, 9.
    EXPECT_EQ(Int("select ID from IrrMeasDB where SysBP = 135"), 10);
    EXPECT_EQ(Int("select Attribute from IrrMeasDB where ID = 10"), 'N');
    EXPECT_EQ(Text("select HR from IrrMeasDB where ID = 9"), "60");
    EXPECT_EQ(Vals({"MeasureNo", "save_move"}), QStringList({"2", "0"}));
    // Still only the first question: after Cancel nothing was unsaved, so the second Add asked
    // nothing, and neither did the Save.
    EXPECT_EQ(Boxes(), QStringList{kSaveQuestion});
}

TEST_F(EntrySheet, ChangingUserWithUnsavedChangesAndYesStoresThemUnderThePreviousUser) {
    ASSERT_TRUE(db.IsReady());
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_TRUE(AddUser(2, "Bea"));
    ASSERT_TRUE(AddVital(11, 2, "2024-01-15", 110));
    // The user is added after the start page has made the default user, so the sheet is opened
    // directly.
    ASSERT_TRUE(OpenSheet("OPTMEASUREMENTS.HTM"));
    h.Change("sysBP", "130");
    h.dialogs.Answer(Answer::Yes);
    // The queued Yes answers the question that changing the user raises.
    h.Change("AllUserCtrl", "2");
    EXPECT_EQ(Boxes(), QStringList{kSaveQuestion});
    // The edit is stored under user 1, the user shown when it was made, and not under the newly
    // chosen user 2.
    EXPECT_EQ(Int("select count(*) from IrrMeasDB where UserID = 1 and SysBP = 130"), 1);
    EXPECT_EQ(Int("select count(*) from IrrMeasDB"), 2);
    // The sheet now shows user 2's only record, as stored.
    EXPECT_EQ(Vals({"AllUserCtrl", "MeasureNo", "sysBP", "save_move"}), QStringList({"2", "1", "110.00", "0"}));
    // The process-wide current user follows the selector.
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
}

// One selector to cancel a change on: the test name, the field, the value chosen, and the value
// the field must show again afterwards.
struct CancelCase {
    const char* name;
    const char* select;
    const char* chosen;
    const char* restored;
};

// Lets gtest print the case by its name.
void PrintTo(const CancelCase& c, std::ostream* out) {
    *out << c.name;
}

class EntrySheetCancel : public EntrySheet, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(EntrySheetCancel, PutsTheSelectorBackAndChangesNothingElse) {
    const CancelCase& c = GetParam();
    ASSERT_TRUE(db.IsReady());
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_TRUE(AddUser(2, "Bea"));
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120));
    ASSERT_TRUE(AddVital(7, 1, "2024-03-01", 118));
    ASSERT_TRUE(OpenSheet("OPTMEASUREMENTS.HTM"));
    h.Change("sysBP", "140");
    // Cancel answers the save question, so the change of selector is undone.
    h.dialogs.Answer(Answer::Cancel);
    h.Change(c.select, c.chosen);
    EXPECT_EQ(Boxes(), QStringList{kSaveQuestion});
    EXPECT_EQ(Val(c.select), c.restored);
    // The edited 140 stays on the page unformatted, because it was never stored, and it stays
    // unsaved.
    EXPECT_EQ(Vals({"MeasureNo", "AllUserCtrl", "sysBP", "save_move"}), QStringList({"1", "1", "140", "1"}));
    EXPECT_EQ(Int("select count(*) from IrrMeasDB where SysBP = 140"), 0);
    // The current user does not change when the user switch is cancelled.
    EXPECT_EQ(ProcessState::CurrentUserId(), 1);
}

// The case names become test names, so they must be valid identifiers.
INSTANTIATE_TEST_SUITE_P(Selectors, EntrySheetCancel,
                         ::testing::Values(CancelCase{"Number", "MeasureNo", "2", "1"},
                                           CancelCase{"User", "AllUserCtrl", "2", "1"}),
                         [](const auto& info) { return info.param.name; });

class EntrySheetBadValue : public EntrySheet, public ::testing::WithParamInterface<const char*> {};

TEST_P(EntrySheetBadValue, GetsThePageMessageAndIsNeverStored) {
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM"));
    // Leaving the field: the page's own check.
    h.dialogs.Answer(Answer::Ok);
    // The Ok closes the page's box, and the page puts the field back to 0.
    Leave("heartRate", GetParam());
    EXPECT_EQ(Boxes(), QStringList{kNotAMeasure});
    EXPECT_EQ(Val("heartRate"), "0");

    // Saved without leaving the field: the program holds it to the same rule.
    h.Change("heartRate", GetParam());
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    // The box from leaving the field plus the one from saving: two in total, because the list only
    // grows.
    EXPECT_EQ(Boxes(), QStringList({kNotAMeasure, kNotAMeasure}));
    // Even the empty proposal is not stored when the save is refused.
    EXPECT_EQ(Int("select count(*) from IrrMeasDB"), 0);
    EXPECT_EQ(Val("save_move"), "1");
}

// Letters, a negative number, trailing letters, exponent notation and quote text are each refused
// in both paths.
INSTANTIATE_TEST_SUITE_P(Values, EntrySheetBadValue, ::testing::Values("abc", "-5", "12abc", "1e3", "'; DROP"));

TEST_F(EntrySheet, NotesKeepQuotesAndUnicodeUpToTheirLimit) {
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM"));
    // Quotes, a semicolon, an SQL comment marker and non-ASCII characters must all come back
    // exactly as typed.
    const QString note = "O'Neil said \"rest\"; DROP TABLE IrrMeasDB; -- Ünïcødé ✓";
    h.Change("note", note);
    h.Click("Save");
    EXPECT_EQ(Text("select Note from IrrMeasDB"), note);

    // 65535 copies of one non-ASCII character, exactly the limit; length() counts characters, not
    // bytes.
    const QString longest(65535, QChar(0x00e9));
    h.Change("note", longest);
    h.Click("Save");
    EXPECT_EQ(Int("select length(Note) from IrrMeasDB"), 65535);
    // One character over the limit is refused with the box below.
    h.Change("note", longest + "x");
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(Boxes(), QStringList{"Note too large. [Max 65535 chars.]"});
    // The note stored by the previous save is left as it was.
    EXPECT_EQ(Int("select length(Note) from IrrMeasDB"), 65535);
    EXPECT_EQ(Val("save_move"), "1");
}

TEST_F(EntrySheet, AFailedWriteIsReportedAndLeavingStillOffersToSave) {
    // The trigger aborts every insert into IrrMeasDB, so storing the new proposal fails with the
    // trigger's message.
    ASSERT_TRUE(db.Exec("CREATE TRIGGER full_disk BEFORE INSERT ON IrrMeasDB BEGIN SELECT RAISE(ABORT, 'disk is "
                        "full'); END"));
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM"));
    h.Change("sysBP", "125");
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith("The vital measurement was not saved.\n")) << Boxes()[0].toStdString();
    EXPECT_TRUE(Boxes()[0].contains("disk is full")) << Boxes()[0].toStdString();
    // The failure box carries the error icon, and the record stays unsaved.
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(Val("save_move"), "1");

    // A failed save before a new record keeps the edits on the page.
    h.dialogs.Answer(Answer::Yes);
    h.dialogs.Answer(Answer::Ok);
    h.Click("Add");
    EXPECT_EQ(Vals({"MeasureNo", "sysBP", "save_move"}), QStringList({"1", "125", "1"}));

    h.dialogs.Answer(Answer::No);
    ASSERT_TRUE(h.Open("START.HTM"));
    // Four boxes: the first failure, Add's question, Add's failure, and the question asked on
    // leaving, which is answered No.
    EXPECT_EQ(Boxes().size(), 4);
    EXPECT_EQ(Boxes().last(), kSaveQuestion);
    EXPECT_EQ(Int("select count(*) from IrrMeasDB"), 0);
}

TEST_F(EntrySheet, AnImpossibleDateIsRefusedAndNothingIsStored) {
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM"));
    // A day the month lacks, as a page whose day list went wrong would hold it.
    h.Eval("document.getElementsByName('month')[0].value = '2'; document.getElementsByName('cday')[0].value = '31'");
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(Boxes(), QStringList{"The date on the page could not be read, so nothing was saved.\n"
                                   "Please choose the day, month and year again."});
    EXPECT_EQ(Int("select count(*) from IrrMeasDB"), 0);
}

// The handheld may store any date; the year list runs from 2001 to some years past today. A stored year
// outside it is shown and saved back as it is, not left empty for the user to pick again.
TEST_F(EntrySheet, AStoredYearOutsideTheYearListIsShownAndSavedUnchanged) {
    struct Case {
        const char* page;
        const char* table;
        const char* date;
    } cases[] = {{"OPTMEASUREMENTS.HTM", "IrrMeasDB", "2000-03-01"},
                 {"OPTMEASUREMENTS.HTM", "IrrMeasDB", "2090-07-15"},
                 {"SLEEP.HTM", "SleepDB", "2000-03-01"},
                 {"SLEEP.HTM", "SleepDB", "2090-07-15"}};
    ASSERT_TRUE(db.IsReady() && h.Open("START.HTM")); // the default user
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.date);
        // Emptying the table first leaves each case with exactly one row, so the single-value
        // queries below are unambiguous.
        ASSERT_TRUE(db.Exec(QString("delete from %1").arg(c.table)));
        // AddNight always writes 2024-03-01, so the update below sets the case's date for both
        // tables.
        ASSERT_TRUE(QLatin1String(c.table) == QLatin1String("IrrMeasDB") ? AddVital(5, 1, c.date, 120)
                                                                         : AddNight(5, 1, "23:00:00", "06:00:00"));
        ASSERT_TRUE(db.Exec(QString("update %1 set date = ?").arg(c.table), {QString(c.date)}));
        ASSERT_TRUE(OpenSheet(c.page));
        // The expected pickers come from the stored date: 2090-07-15 gives 7, 15 and 2090.
        const QDate date = QDate::fromString(c.date, Qt::ISODate);
        EXPECT_EQ(
            Vals({"month", "cday", "year"}),
            QStringList({QString::number(date.month()), QString::number(date.day()), QString::number(date.year())}));
        h.Change("note", "kept its date");
        h.Click("Save");
        // The box list spans all four cases, so every save must pass without a box.
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
        EXPECT_EQ(Text(QString("select date || ' ' || Note from %1").arg(c.table)), QString(c.date) + " kept its date");
    }
}

TEST_F(EntrySheet, AfterTheHandheldRemovedTheShownRowsTheStartPageIsShown) {
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120));
    ASSERT_TRUE(AddVital(7, 1, "2024-03-01", 118));
    ASSERT_TRUE(Open("OPTMEASUREMENTS.HTM"));
    h.Change("MeasureNo", "2");

    // A change elsewhere reloads the same row.
    ASSERT_TRUE(db.Exec("update IrrMeasDB set SysBP = 99 where ID = 7"));
    // The bk_changed click tells the sheet its data changed elsewhere, and it reloads the shown
    // record, which now shows 99.00.
    h.Click("bk_changed");
    EXPECT_EQ(Vals({"MeasureNo", "sysBP"}), QStringList({"2", "99.00"}));
    EXPECT_EQ(h.ShownPage(), "OPTMEASUREMENTS.HTM");

    ASSERT_TRUE(db.Exec("delete from IrrMeasDB where ID = 7"));
    h.Click("bk_changed");
    ASSERT_TRUE(h.WaitIdle());
    // With the shown row deleted, the sheet leaves for the start page without asking anything.
    EXPECT_EQ(h.ShownPage(), "START.HTM");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(EntrySheet, WhenTheUserIsGoneTheStartPageIsShownForTheSmallestUser) {
    ASSERT_TRUE(db.IsReady());
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_TRUE(AddUser(4, "Dan"));
    // Set before opening, so the sheet opens on user 4.
    ProcessState::SetCurrentUserId(4);
    ASSERT_TRUE(OpenSheet("OPTMEASUREMENTS.HTM"));
    ASSERT_EQ(Val("AllUserCtrl"), "4");
    ASSERT_TRUE(db.Exec("delete from UserDB where ID = 4"));
    h.Click("bk_changed");
    ASSERT_TRUE(h.WaitIdle());
    // The blank record of a user who is gone is not offered for saving.
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
    EXPECT_EQ(h.ShownPage(), "START.HTM");
    // The current user falls back to user 1, the smallest one left.
    EXPECT_EQ(ProcessState::CurrentUserId(), 1);
    EXPECT_EQ(Int("select count(*) from IrrMeasDB"), 0);
}

// --- Sleep ---------------------------------------------------------------------------------------------------

const QStringList kTimes{"start_hours", "start_minutes", "start_amorpm", "end_hours", "end_minutes", "end_amorpm"};

TEST_F(EntrySheet, AnEmptySleepTableOpensAsSevenHoursFromElevenToSix) {
    ASSERT_TRUE(Open("SLEEP.HTM"));
    EXPECT_EQ(h.Frame().windowTitle(), "Sleep - Korvel");
    EXPECT_EQ(Vals(kTimes), QStringList({"11", "0", "PM", "6", "0", "AM"}));
    // An empty table starts at 11 PM to 6 AM, which is 7.0 hours, with quality 0 and unsaved
    // changes.
    EXPECT_EQ(Vals({"totalSleep", "sleepQuality", "MeasureNo", "save_move"}), QStringList({"7.0", "0", "1", "1"}));
    EXPECT_EQ(Count(), "1");
    EXPECT_EQ(Vals({"month", "cday", "year"}), QStringList({"3", "4", "2024"}));

    // Choosing the times works the hours out on the page.
    h.Change("start_hours", "10");
    h.Change("start_minutes", "45");
    h.Change("end_minutes", "15");
    // 10:45 PM to 6:15 AM crosses midnight: 1.25 hours plus 6.25 hours gives 7.5.
    EXPECT_EQ(Val("totalSleep"), "7.5");
    h.Click("Save");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
    // Stored on the 24-hour clock with zero seconds: 10:45 PM becomes 22:45:00.
    EXPECT_EQ(Text("select SleepTime || ' ' || WakeupTime || ' ' || Hours || ' ' || Quality from SleepDB"),
              "22:45:00 06:15:00 7.5 0");
    EXPECT_EQ(Int("select ID from SleepDB"), 2);
    EXPECT_EQ(Int("select Attribute from SleepDB"), 'N');
    EXPECT_EQ(Text("select Note from SleepDB"), " ");
}

TEST_F(EntrySheet, StoredTimesShowOnTheTwelveHourClock) {
    // 00:30 must show as 12 AM, 12:15 as 12 PM, and 23:05 with a 12:00 wake-up as 11 PM to 12 PM.
    ASSERT_TRUE(AddNight(3, 1, "00:30:00", "07:00:00"));
    ASSERT_TRUE(AddNight(5, 1, "12:15:00", "13:00:00"));
    ASSERT_TRUE(AddNight(7, 1, "23:05:00", "12:00:00"));
    ASSERT_TRUE(Open("SLEEP.HTM"));
    EXPECT_EQ(Vals(kTimes), QStringList({"12", "30", "AM", "7", "0", "AM"}));
    EXPECT_EQ(Vals({"totalSleep", "sleepQuality", "note"}), QStringList({"6.25", "2", "slept"}));
    h.Change("MeasureNo", "2");
    EXPECT_EQ(Vals(kTimes), QStringList({"12", "15", "PM", "1", "0", "PM"}));
    h.Change("MeasureNo", "3");
    EXPECT_EQ(Vals(kTimes), QStringList({"11", "5", "PM", "12", "0", "PM"}));
    EXPECT_EQ(Count(), "3");
}

// One start hour and half of the day as chosen on the page, and the SleepTime that must be stored
// for them.
struct HourCase {
    const char* name;
    const char* hours;
    const char* amPm;
    const char* stored;
};

void PrintTo(const HourCase& c, std::ostream* out) {
    *out << c.name;
}

class SleepHour : public EntrySheet, public ::testing::WithParamInterface<HourCase> {};

TEST_P(SleepHour, IsStoredOnTheTwentyFourHourClockWithoutSecondsOrSpareValues) {
    const HourCase& c = GetParam();
    // The stored times carry seconds (45 and 59); a save drops them and does not round, so
    // 06:10:59 is stored as 06:10:00.
    ASSERT_TRUE(db.Exec("insert into SleepDB values (3, 1, '2024-03-01', '23:05:45', '06:10:59', 7, 1, 3.5, 4.5, "
                        "'x', 9, 32)"));
    ASSERT_TRUE(Open("SLEEP.HTM"));
    // The half of the day is set before the hour, so the hour list holds the chosen hour when it
    // is set.
    h.Change("start_amorpm", c.amPm);
    h.Change("start_hours", c.hours);
    h.Click("Save");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
    // The minutes come from the stored 23:05, so 12 AM is stored as 00:05:00 and 7 PM as 19:05:00.
    EXPECT_EQ(Text("select SleepTime || ' ' || WakeupTime from SleepDB"), QString(c.stored) + " 06:10:00");
    // After the save the two Extra columns add up to 0.
    EXPECT_EQ(Text("select Extra1 + Extra2 from SleepDB"), "0");
    // The row was inserted with attribute 32, a space, so saving it marks it 'U'.
    EXPECT_EQ(Int("select Attribute from SleepDB"), 'U');
}

INSTANTIATE_TEST_SUITE_P(Hours, SleepHour,
                         ::testing::Values(HourCase{"TwelveAm", "12", "AM", "00:05:00"},
                                           HourCase{"TwelvePm", "12", "PM", "12:05:00"},
                                           HourCase{"SevenPm", "7", "PM", "19:05:00"},
                                           HourCase{"SevenAm", "7", "AM", "07:05:00"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EntrySheet, AnImpossibleTimeOrANegativeTotalIsRefusedOnTheSleepSheet) {
    ASSERT_TRUE(Open("SLEEP.HTM"));
    h.dialogs.Answer(Answer::Ok);
    // Answered by the Ok queued above; the page puts the field back to 0, and that box is the
    // first of the two expected below.
    Leave("totalSleep", "-7");
    EXPECT_EQ(Val("totalSleep"), "0");

    // An hour the page cannot offer, as a page whose lists went wrong would hold it.
    h.Eval(
        "var o = document.createElement('option'); o.value = o.text = '13';"
        "document.getElementsByName('end_hours')[0].add(o); document.getElementsByName('end_hours')[0].value = '13'");
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    // The box from the negative total, then the save's refusal of the hour 13.
    EXPECT_EQ(Boxes(), QStringList({kNotAMeasure, "A time on the page could not be read, so nothing was saved.\n"
                                                  "Please choose its hours, minutes and AM or PM again."}));
    EXPECT_EQ(Int("select count(*) from SleepDB"), 0);
}

} // namespace
