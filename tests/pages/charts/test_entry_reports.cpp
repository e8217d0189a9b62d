// The vital measurement and sleep reports used as a person would: choose a user or a number, read the
// cells; and what they do when there is nothing to show or the data changed outside.
#include "ProcessState.h"
#include "ReportFixture.h"

namespace {

using Answer = Dialogs::Answer;

// The eight value cells in AddVital's column order: the given systolic and diastolic, then the
// fixture's fixed 60, 95.5, 180, 1, 2 and 3.25.
const QStringList kVitalCells{"measure1", "measure2", "measure3", "measure4",
                              "measure5", "measure6", "measure7", "measure8"};
const QStringList kSleepCells{"date", "measure1", "measure2", "measure3", "measure4"};
const char* const kVitalReport = "VITAL_MEASUREMENT_REPORT.HTM";
const char* const kSleepReport = "SLEEP_MEASUREMENT_REPORT.HTM";
// An empty date cell also means no record, so the test without records waits on the user list
// instead.
const char* const kShown = "document.getElementById('date').innerText !== ''";

class EntryReport : public ReportFixture {};

TEST_F(EntryReport, AVitalMeasurementShowsItsValuesWithThreeDecimalsAndItsNote) {
    ASSERT_TRUE(Start()) << db.Error().toStdString();
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120, 80, "after the run"));
    ASSERT_TRUE(AddVital(7, 1, "2024-03-01", 118.5, 79, QString(130, 'x')));
    ASSERT_TRUE(AddVital(9, 2, "2024-03-01", 99, 66));
    ASSERT_TRUE(OpenPage(kVitalReport, kShown));
    EXPECT_EQ(h.Frame().windowTitle(), " Vital Measurement Report - Korvel");
    EXPECT_EQ(Val("AllUserCtrl"), "1");
    // The day list counts the shown user's records: user 1 has two, and Bea's record is not
    // counted.
    EXPECT_EQ(Options("day"), QStringList({"1", "2"}));
    EXPECT_EQ(Val("day"), "1");
    EXPECT_EQ(Cell("date"), "Thursday, February 29, 2024");
    EXPECT_EQ(Cells(kVitalCells),
              QStringList({"120.000", "80.000", "60.000", "95.500", "180.000", "1.000", "2.000", "3.250"}));
    EXPECT_EQ(Val("note"), "after the run");
    // "after the run" fits in one row.
    EXPECT_EQ(h.Document().GetAttribute("note", "rows"), "1");

    h.Change("day", "2");
    EXPECT_EQ(Cell("date"), "Friday, March 01, 2024");
    EXPECT_EQ(Cells({"measure1", "measure2"}), QStringList({"118.500", "79.000"}));
    // 130 characters without a line break: two rows of 65.
    EXPECT_EQ(h.Document().GetAttribute("note", "rows"), "2");

    h.Change("AllUserCtrl", "2");
    // Changing the user rebuilds the day list from that user's records: Bea has one.
    EXPECT_EQ(Options("day"), QStringList({"1"}));
    EXPECT_EQ(Cell("measure1"), "99.000");
    // The user chosen on the page also becomes the process's current user.
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
    // No box came up; joining the texts puts any that did into the failure message.
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(EntryReport, ANightShowsTwelveHourTimesHoursAndTheQualityInWords) {
    ASSERT_TRUE(Start());
    struct Night {
        const char* sleep;
        const char* wake;
        double hours;
        int quality;
        QStringList shown;
    };
    // Each night's expected cells: 12:00 reads as 12:00 PM and 00:30 as 12:30 AM, hours have three
    // decimals, and quality 7, outside 0 to 3, reads "Not Known".
    const Night nights[] = {
        {"23:05:00",
         "06:30:00",
         7.416,
         3,
         {"Saturday, March 02, 2024", "11:05 PM", "06:30 AM", "7.416", "In-Sufficient"}},
        {"00:30:00", "12:00:00", 11.5, 0, {"Sunday, March 03, 2024", "12:30 AM", "12:00 PM", "11.500", "Sufficient"}},
        {"12:45:00", "13:00:00", 0.25, 1, {"Monday, March 04, 2024", "12:45 PM", "01:00 PM", "0.250", "Good"}},
        {"22:00:00", "07:00:00", 9, 2, {"Tuesday, March 05, 2024", "10:00 PM", "07:00 AM", "9.000", "Excellent"}},
        {"22:00:00", "07:00:00", 9, 7, {"Wednesday, March 06, 2024", "10:00 PM", "07:00 AM", "9.000", "Not Known"}},
    };
    int day = 2;
    for (const Night& night : nights) {
        // Nights go to March 2 to 6 with ids 5, 7, 9, 11 and 13, so day n of the list is
        // nights[n-1].
        ASSERT_TRUE(AddNight(day * 2 + 1, 1, QDate(2024, 3, day).toString(Qt::ISODate), night.sleep, night.wake,
                             night.hours, night.quality));
        ++day;
    }
    ASSERT_TRUE(OpenPage(kSleepReport, kShown));
    EXPECT_EQ(h.Frame().windowTitle(), " Sleep Report - Korvel");
    for (int n = 0; n < int(std::size(nights)); ++n) {
        h.Change("day", QString::number(n + 1));
        EXPECT_EQ(Cells(kSleepCells), nights[n].shown) << "night " << n + 1;
    }
    EXPECT_EQ(Val("note"), "slept");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(EntryReport, AUserWithoutRecordsSaysNotYetPerformedAndPutsThePreviousChoiceBack) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120, 80));
    ASSERT_TRUE(AddVital(7, 1, "2024-03-01", 118.5, 79));
    ASSERT_TRUE(OpenPage(kVitalReport, kShown));
    h.Change("day", "2");

    // The box comes during the change, so its answer is queued first; an unqueued box fails the
    // test.
    h.dialogs.Answer(Answer::Ok);
    h.Change("AllUserCtrl", "2");
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "Not Yet Performed");
    EXPECT_EQ(h.dialogs.Boxes()[0].caption, "Korvel");
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Information);
    // After the box the page is back on user 1, day 2, and the current user stays 1.
    EXPECT_EQ(Val("AllUserCtrl"), "1");
    EXPECT_EQ(Val("day"), "2");
    EXPECT_EQ(Cell("measure1"), "118.500");
    EXPECT_EQ(ProcessState::CurrentUserId(), 1);

    // The restored choice is the current one: the next choice starts from it.
    h.Change("day", "1");
    EXPECT_EQ(Cell("measure1"), "120.000");
    EXPECT_EQ(h.dialogs.Boxes().size(), 1u);
}

TEST_F(EntryReport, OpeningWithoutRecordsSaysSoAndShowsEmptyCells) {
    ASSERT_TRUE(Start());
    // The box comes while the page loads, so the answer must be queued before it opens.
    h.dialogs.Answer(Answer::Ok);
    ASSERT_TRUE(OpenPage(kSleepReport, "document.getElementsByName('AllUserCtrl')[0].options.length > 0"));
    EXPECT_EQ(Boxes(), QStringList{"Not Yet Performed"});
    // All five cells, date included, are empty.
    EXPECT_EQ(Cells(kSleepCells), QStringList(5, ""));
    EXPECT_EQ(Options("day"), QStringList{"1"});
}

TEST_F(EntryReport, AfterAnOutsideChangeTheReportNeverShowsARecordThatIsGone) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120, 80));
    ASSERT_TRUE(AddVital(7, 1, "2024-03-01", 118.5, 79));
    ASSERT_TRUE(AddVital(9, 2, "2024-03-02", 99, 66));
    ASSERT_TRUE(OpenPage(kVitalReport, kShown));

    // The shown second record was deleted on the handheld: the last one left is shown, without a word.
    h.Change("day", "2");
    // After each outside change the click on bk_changed makes the report read the data again.
    ASSERT_TRUE(db.Exec("delete from IrrMeasDB where ID = 7"));
    h.Click("bk_changed");
    EXPECT_EQ(Options("day"), QStringList{"1"});
    EXPECT_EQ(Val("day"), "1");
    EXPECT_EQ(Cell("measure1"), "120.000");

    // A record that stays is shown again as it is now.
    ASSERT_TRUE(db.Exec("update IrrMeasDB set SysBP = 121 where ID = 5"));
    h.Click("bk_changed");
    EXPECT_EQ(Cell("measure1"), "121.000");

    // The shown user went away: the smallest user is shown; a user with nothing left shows empty cells.
    h.Change("AllUserCtrl", "2");
    ASSERT_EQ(Cell("measure1"), "99.000");
    // Bea and her records both go, so the list cannot fall back to her.
    ASSERT_TRUE(db.Exec("delete from UserDB where ID = 2"));
    ASSERT_TRUE(db.Exec("delete from IrrMeasDB where UserID = 2"));
    h.Click("bk_changed");
    EXPECT_EQ(Val("AllUserCtrl"), "1");
    EXPECT_EQ(ProcessState::CurrentUserId(), 1);
    EXPECT_EQ(Cell("measure1"), "121.000");
    // An empty table afterwards gives empty cells and, unlike opening without records, no box.
    ASSERT_TRUE(db.Exec("delete from IrrMeasDB"));
    h.Click("bk_changed");
    EXPECT_EQ(Cells({"date", "measure1", "measure8"}), QStringList(3, ""));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

} // namespace
