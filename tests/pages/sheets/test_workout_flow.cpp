// The day flow the three workout sheets share, tried on each of them as a user goes about it: coming
// back to a sheet after a user switch, thinking better of a status change, and the minutes figure.
#include "SheetFixture.h"

#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;

struct FlowCase {
    const char* name;
    const char* page;
    const char* realTable;
    const char* workTable;
    int firstDay;
    // Stores user 1's plan of the sheet's first day: 10 March 2024, 07:15 to 07:45, the note "stored".
    const char* storeFirstPlan;
    // A value of the sheet's own, as a user edits it, and the list it is stored in.
    const char* field;
    const char* edited;
    const char* column;
    const char* storedPrefix;
};

const FlowCase kUpper{"UpperBody",
                      "DAILYEXEC1.HTM",
                      "DailyUpperBodyDB",
                      "tmpUpperBodyDB",
                      1,
                      "INSERT INTO DailyUpperBodyDB VALUES (1, '2024-03-10', '07:15:00', '07:45:00', '1,9,17,25,33', "
                      "'1,9,17,25,33', '11,10,8,6,12,12', '1,1,1,1,1,1', '1,1,1,1,0,2', '5,6,7,8,9,10', 0, 'stored', "
                      "0, 78, 1)",
                      "reps1",
                      "19",
                      "Reps",
                      "19,"};
const FlowCase kLower{"LowerBody",
                      "DAILYEXEC2.HTM",
                      "DailyLowerBodyDB",
                      "tmpLowerBodyDB",
                      3,
                      "INSERT INTO DailyLowerBodyDB VALUES (3, '2024-03-10', '07:15:00', '07:45:00', '41,49,57,63', "
                      "'41,49,57,63', '11,10,8,6,12,12', '1,1,1,1,1,1', '1,1,1,1,0,2', '5,6,7,8,9,10', 0, 'stored', "
                      "0, 78, 1)",
                      "reps1",
                      "19",
                      "Reps",
                      "19,"};
const FlowCase kAerobics{"Aerobics",
                         "DAILYAERO.HTM",
                         "DailyAerobicsDB",
                         "tmpAerobicsDB",
                         2,
                         "INSERT INTO DailyAerobicsDB VALUES ('2024-03-10', 2, '07:15:00', '07:45:00', 30, 73, "
                         "'4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,', 'stored', 0, 0, 78, 1)",
                         "i1",
                         "9",
                         "Intensities",
                         "9,"};

void PrintTo(const FlowCase& c, std::ostream* out) {
    *out << c.page;
}

class WorkoutFlow : public ::testing::TestWithParam<FlowCase>, public SheetFixture {
protected:
    QStringList Shown(const QStringList& names) {
        QStringList values;
        for (const QString& name : names)
            values << Val(name);
        return values;
    }
    // The font the minutes figure is drawn in, and the page's own.
    QString TotalFont() {
        return h
            .Eval("getComputedStyle(document.getElementById('total_min').firstElementChild || "
                  "document.getElementById('total_min')).fontFamily")
            .toString();
    }
    QString PageFont() { return h.Eval("getComputedStyle(document.body).fontFamily").toString(); }
};

// Switching to another user and back leaves the sheet's "first day shown" mark set; the next opening
// of the sheet must still show the stored day, and a save must write back what is stored, not the
// page's own placeholder values.
TEST_P(WorkoutFlow, ReopenedAfterAUserSwitchTheSheetShowsTheStoredDay) {
    const FlowCase& c = GetParam();
    ASSERT_TRUE(db.IsReady() && h.Open("START.HTM")) << db.Error().toStdString();
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB (ID, UserName) VALUES (2, 'Bea')"));
    ASSERT_TRUE(db.Exec(c.storeFirstPlan)) << db.LastError().toStdString();
    ASSERT_TRUE(OpenSheet(c.page));
    ASSERT_EQ(Text("status"), "Planned");

    h.Change("AllUserCtrl", "2"); // a stored day is left without a question
    ASSERT_EQ(Text("status"), "UnPlanned");
    h.dialogs.Answer(Answer::No); // Bea's proposal is left without storing it
    h.Change("AllUserCtrl", "1");
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u) << h.dialogs.Texts().join('|').toStdString();
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_TRUE(OpenSheet(c.page));
    EXPECT_EQ(h.dialogs.Boxes().size(), 1u) << h.dialogs.Texts().join('|').toStdString();

    EXPECT_EQ(Shown({"AllUserCtrl", "day", "category"}), QStringList({"1", QString::number(c.firstDay), "Plan"}));
    EXPECT_EQ(Text("status"), "Planned");
    EXPECT_EQ(Shown({"month", "cday", "year"}), QStringList({"3", "10", "2024"}));
    EXPECT_EQ(Shown({"start_hours", "start_minutes", "start_amorpm", "end_hours", "end_minutes", "end_amorpm"}),
              QStringList({"7", "15", "AM", "7", "45", "AM"}));
    EXPECT_EQ(Val("note"), "stored");

    // A save of the day as shown stores it as it was, without a question.
    h.Click("Save");
    EXPECT_EQ(h.dialogs.Boxes().size(), 1u) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(Count(c.realTable), 1);
    EXPECT_EQ(Column(c.realTable, "date || ' ' || substr(StartTime, 1, 8) || ' ' || substr(EndTime, 1, 8)", "1"),
              "2024-03-10 07:15:00 07:45:00");
    EXPECT_EQ(Column(c.realTable, "Note", "1"), "stored");
    EXPECT_EQ(Count(c.workTable), 0);
}

// Choosing "Planned" with unsaved edits asks to save them; Cancel takes back the choice and nothing
// else: the edits stay on the page, still marked, and a later Yes stores them.
TEST_P(WorkoutFlow, CancelInTheSaveQuestionKeepsTheEdits) {
    const FlowCase& c = GetParam();
    ASSERT_TRUE(Open(c.page)) << db.Error().toStdString();
    ASSERT_EQ(Text("status"), "UnPlanned");
    const QStringList keys = Shown({"day", "category", "month", "cday", "year", "start_hours", "end_minutes"});
    const QString note = "Didn't rest enough \"today\"";
    h.Change(c.field, c.edited);
    h.Change("note", note);
    ASSERT_EQ(Val("save_move"), "1");

    h.dialogs.Answer(Answer::Cancel);
    h.Change("status", "1");
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Do you want to Save Changes"});
    EXPECT_EQ(Val(c.field), c.edited);
    EXPECT_EQ(Val("note"), note);
    EXPECT_EQ(Val("save_move"), "1");
    EXPECT_EQ(Text("status"), "UnPlanned");
    EXPECT_EQ(Shown({"day", "category", "month", "cday", "year", "start_hours", "end_minutes"}), keys);
    EXPECT_EQ(Count(c.realTable), 0);
    EXPECT_EQ(Count(c.workTable), 1);
    EXPECT_EQ(Column(c.workTable, "Note", "1"), " ");

    h.dialogs.Answer(Answer::Yes);
    h.Change("status", "1");
    EXPECT_EQ(h.dialogs.Texts(), QStringList({"Do you want to Save Changes", "Do you want to Save Changes"}));
    EXPECT_EQ(Text("status"), "Planned");
    EXPECT_EQ(Val("save_move"), "0");
    EXPECT_EQ(Count(c.workTable), 0);
    ASSERT_EQ(Count(c.realTable, "category = 0"), 1);
    EXPECT_TRUE(Column(c.realTable, c.column, "1").startsWith(c.storedPrefix))
        << Column(c.realTable, c.column, "1").toStdString();
    EXPECT_EQ(Column(c.realTable, "Note", "1"), note);
    EXPECT_EQ(Val(c.field), c.edited);
}

// The minutes figure is drawn in the page's font, whether the sheet or the page script wrote it.
TEST_P(WorkoutFlow, TheMinutesFigureUsesThePageFont) {
    const FlowCase& c = GetParam();
    ASSERT_TRUE(Open(c.page)) << db.Error().toStdString();
    ASSERT_FALSE(PageFont().isEmpty());
    EXPECT_EQ(TotalFont(), PageFont());

    h.Change("end_minutes", "50");
    EXPECT_EQ(Html("total_min").trimmed(), "50");
    EXPECT_EQ(TotalFont(), PageFont());
}

INSTANTIATE_TEST_SUITE_P(Sheets, WorkoutFlow, ::testing::Values(kUpper, kLower, kAerobics),
                         [](const auto& info) { return info.param.name; });

} // namespace
