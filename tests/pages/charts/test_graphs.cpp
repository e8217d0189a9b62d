// The graph pages used as a person would: the fields the program fills for a user, the overview and the
// large graph drawn from them, a change of user while a graph is shown large.
#include "MeasureUnits.h"
#include "ProcessState.h"
#include "ReportFixture.h"

namespace {

const char* const kVitalGraphs = "VITAL_CHART_REPORT.HTM";
const char* const kSleepGraphs = "SLEEP_CHART_REPORT.HTM";
const char* const kBodyGraphs = "CHART_REPORT.HTM";
// The overview is drawn once the first graph's caption is in its div.
const char* const kDrawn = "document.querySelectorAll('.graph_caption').length > 0";
const QStringList kFields{"gFirstField", "gSecondField", "gDates",  "gScale",
                          "gTitle",      "gXLabel",      "gYLabel", "gLegends"};

class Graphs : public ReportFixture {
protected:
    QStringList FieldsOf(int graph) {
        QStringList values;
        for (const QString& field : kFields)
            values << Val(field + QString::number(graph));
        return values;
    }
    // The tooltips of the bars drawn into an element, in order.
    QStringList Tips(const QString& id) {
        return h
            .Eval(QString("Array.from(document.getElementById('%1').querySelectorAll('.graph_bars > div'))"
                          ".map(i => i.title)")
                      .arg(id))
            .toStringList();
    }
};

TEST_F(Graphs, TheVitalGraphsCarryEachValueAndDateOfTheUserAndTheOverviewDrawsThem) {
    ASSERT_TRUE(Start()) << db.Error().toStdString();
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120, 80));
    ASSERT_TRUE(AddVital(3, 1, "2025-01-15", 118.5, 79)); // a smaller ID comes first, whatever its date
    ASSERT_TRUE(AddVital(7, 2, "2024-03-01", 99, 66));
    ASSERT_TRUE(OpenPage(kVitalGraphs, kDrawn));
    EXPECT_EQ(h.Frame().windowTitle(), " Graphical Comparison Report - Korvel");
    EXPECT_EQ(Val("AllUserCtrl"), "1");
    EXPECT_EQ(FieldsOf(0),
              QStringList({"118.500000,120.000000", "", "1/15,2/29", "10", "", "Date", "Systolic BP", "Systolic BP"}));
    EXPECT_EQ(Val("gFirstField4"), "180.000000,180.000000");
    EXPECT_EQ(Val("gLegends7"), "Other 3");
    // Each small graph has its bars, with the values as tooltips, and its caption.
    EXPECT_EQ(Tips("graphCHEST"), QStringList({"118.5", "120"}));
    EXPECT_EQ(Tips("graphARM"), QStringList({"3.25", "3.25"}));
    EXPECT_EQ(h.Eval("document.getElementById('graphWAIST').innerText.trim()").toString(), "Diastolic BP");
    EXPECT_EQ(h.Eval("document.getElementById('graphDIV').innerHTML").toString(), "");
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(Graphs, SleepTimesAreHoursAndMinutesAndQualityRisesWithItsWorth) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AddNight(3, 1, "2024-03-01", "23:30:00", "06:15:00", 6.75, 3));
    ASSERT_TRUE(AddNight(5, 1, "2024-03-02", "00:45:00", "07:00:00", 6.25, 0));
    ASSERT_TRUE(AddNight(7, 1, "2024-03-03", "22:00:00", "06:00:00", 8, 2));
    ASSERT_TRUE(OpenPage(kSleepGraphs, kDrawn));
    EXPECT_EQ(Val("gFirstField0"), "23.500000,0.750000,22.000000");
    EXPECT_EQ(Val("gFirstField1"), "6.250000,7.000000,6.000000");
    EXPECT_EQ(Val("gFirstField2"), "6.750000,6.250000,8.000000");
    // Insufficient (stored 3) is the lowest bar: 1; Sufficient 2; Excellent 4.
    EXPECT_EQ(Val("gFirstField3"), "1.000000,2.000000,4.000000");
    EXPECT_EQ(Val("gYLabel1"), "Wakeup Time");
    EXPECT_EQ(Tips("graphQuality"), QStringList({"1", "2", "4"}));
}

TEST_F(Graphs, AChangedUserRedrawsTheSameLargeGraphForThatUser) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120, 80));
    ASSERT_TRUE(AddVital(7, 2, "2024-01-15", 99, 66));
    ASSERT_TRUE(AddVital(9, 2, "2024-01-16", 101, 70));
    ASSERT_TRUE(OpenPage(kVitalGraphs, kDrawn));

    h.Click("graphWAIST");
    EXPECT_EQ(h.Eval("gGraphMode").toInt(), 2);
    EXPECT_EQ(Tips("graphDIV"), QStringList{"Diastolic BP: 80, 2/29"});
    EXPECT_EQ(h.Eval("document.getElementById('graphWAIST').innerHTML").toString(), "");

    h.Change("AllUserCtrl", "2");
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
    EXPECT_EQ(h.Eval("gGraphMode").toInt(), 2);
    EXPECT_EQ(Tips("graphDIV"), QStringList({"Diastolic BP: 66, 1/15", "Diastolic BP: 70, 1/16"}));
    // The large graph's scale: step 15 (mean 68 / 5 = 13.6), labels 75 down to 0.
    EXPECT_EQ(
        h.Eval("Array.from(document.querySelectorAll('#graphDIV .graph_label')).map(l => l.innerText)").toStringList(),
        QStringList({"75", "60", "45", "30", "15", "0"}));

    // A click on the large graph goes back to the overview, drawn for the user now shown.
    h.Click("graphDIV");
    EXPECT_EQ(h.Eval("gGraphMode").toInt(), 0);
    EXPECT_EQ(Tips("graphCHEST"), QStringList({"99", "101"}));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(Graphs, AUserWithoutRecordsEmptiesEveryFieldAndDrawsNoBars) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AddNight(3, 1, "2024-03-01", "23:30:00", "06:15:00", 6.75, 3));
    ASSERT_TRUE(OpenPage(kSleepGraphs, kDrawn));
    ASSERT_EQ(Val("gScale0"), "10");
    h.Change("AllUserCtrl", "2");
    for (int graph = 0; graph < 4; ++graph)
        EXPECT_EQ(FieldsOf(graph), QStringList(8, "")) << "graph " << graph;
    EXPECT_TRUE(Tips("graphSleep").isEmpty());
    EXPECT_EQ(h.Eval("document.querySelectorAll('.graph_caption').length").toInt(), 4);

    // The user removed outside: the page falls back to the smallest user.
    ASSERT_TRUE(db.Exec("delete from UserDB where ID = 2"));
    h.Click("bk_changed");
    EXPECT_EQ(Val("AllUserCtrl"), "1");
    EXPECT_EQ(Val("gFirstField3"), "1.000000");
}

TEST_F(Graphs, TheBodyGraphsFollowTheDatesAndPairTheLeftAndRightSides) {
    ASSERT_TRUE(Start());
    // Thighs 22 and 23, arms 12 and 12.5, calves 15 and 15, chest, waist, neck, hips, weight and fat.
    ASSERT_TRUE(AddMeasurement(4, 1, "2024-01-15", {22, 23, 12, 12.5, 15, 15, 38, 32, 15, 39, 170, 18}));
    ASSERT_TRUE(AddMeasurement(2, 1, "2025-01-15", {22, 23, 12, 12.5, 15, 15, 40, 31, 15, 38, 180, 17}));
    ASSERT_TRUE(AddMeasurement(6, 1, "2024-06-01", {22, 23, 12, 12.5, 15, 15, 39, 31.5, 15, 38.5, 175, 17.5}));
    // Bea keeps centimetres and kilograms; the graphs show what is stored all the same.
    ASSERT_TRUE((MeasureUnits{true, true}.Store(2)));
    ASSERT_TRUE(AddMeasurement(8, 2, "2024-03-01", {20, 20, 10, 10, 14, 14, 36, 30, 14, 37, 150, 22}));
    ASSERT_TRUE(OpenPage(kBodyGraphs, kDrawn));
    EXPECT_EQ(h.Frame().windowTitle(), " Graphical Comparison Report - Korvel");

    // The order is that of the full dates; two a year apart carry the same date text.
    EXPECT_EQ(FieldsOf(0),
              QStringList({"38.000000,39.000000,40.000000", "", "1/15,6/1,1/15", "10", "", "Date", "Chest", "Chest"}));
    EXPECT_EQ(FieldsOf(6), QStringList({"22.000000,22.000000,22.000000", "23.000000,23.000000,23.000000",
                                        "1/15,6/1,1/15", "10", "", "Date", "Thigh", "Left Thigh,Right Thigh"}));
    EXPECT_EQ(Val("gSecondField7"), "12.500000,12.500000,12.500000");
    EXPECT_EQ(Val("gFirstField4"), "170.000000,175.000000,180.000000");
    EXPECT_EQ(Val("gYLabel5"), "Fat");
    EXPECT_EQ(h.Eval("document.getElementById('graphFAT').innerText.trim()").toString(), "Fats");
    // Two bars a date on the paired graphs, red for the left side and blue for the right.
    EXPECT_EQ(h.Eval("Array.from(document.querySelectorAll('#graphTHIGH .graph_bars > div'))"
                     ".map(b => b.className).join(',')")
                  .toString(),
              "graph_bar pic_C0,graph_bar pic_C1,graph_bar pic_C0,graph_bar pic_C1,graph_bar pic_C0,graph_bar pic_C1");

    // Large, with the legend and tooltips naming the side and the date.
    h.Click("graphTHIGH");
    EXPECT_EQ(Tips("graphDIV").mid(0, 2), QStringList({"Left Thigh: 22, 1/15", "Right Thigh: 23, 1/15"}));
    EXPECT_EQ(h.Eval("Array.from(document.querySelectorAll('#graphDIV .graph_legend td'))"
                     ".map(c => c.innerText || c.querySelector('img').src.split('/').pop()).join(',')")
                  .toString(),
              "C0.GIF,Left Thigh,C1.GIF,Right Thigh");

    // The chest graph large: the rules' own example, step 10 and bars 475, 487, 500 high.
    h.Click("graphDIV");
    h.Click("graphCHEST");
    EXPECT_EQ(
        h.Eval(
             "Array.from(document.querySelectorAll('#graphDIV .graph_bars > div')).map(b => b.offsetHeight).join(',')")
            .toString(),
        "475,487,500");
    EXPECT_EQ(h.Eval("Array.from(document.querySelectorAll('#graphDIV .graph_label')).map(l => l.innerText).join(',')")
                  .toString(),
              "40,30,20,10,0");

    h.Change("AllUserCtrl", "2");
    EXPECT_EQ(Val("gFirstField4"), "150.000000");
    EXPECT_EQ(Val("gFirstField6"), "20.000000");
    EXPECT_EQ(Tips("graphDIV"), QStringList{"Chest: 36, 3/1"});
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(Graphs, AScaleTooFineToReadIsSaidOnceAndTheBarsStillShow) {
    ASSERT_TRUE(Start());
    for (int n = 0; n < 9; ++n)
        ASSERT_TRUE(AddVital(2 * n + 2, 1, QDate(2024, 1, n + 1).toString(Qt::ISODate), 0, 80));
    ASSERT_TRUE(AddVital(20, 1, "2024-01-10", 40, 80));
    ASSERT_TRUE(OpenPage(kVitalGraphs, kDrawn));
    h.dialogs.Answer(Dialogs::Answer::Ok);
    h.Click("graphCHEST");
    EXPECT_EQ(Boxes(),
              QStringList{"Warning! Scale is too small! Please make\nthe scale larger or make the graph taller."});
    EXPECT_EQ(h.Eval("document.querySelectorAll('#graphDIV .graph_label').length").toInt(), 0);
    EXPECT_EQ(
        h.Eval(
             "Array.from(document.querySelectorAll('#graphDIV .graph_bars > div')).map(b => b.offsetHeight).join(',')")
            .toString(),
        "5,5,5,5,5,5,5,5,5,500");
}

} // namespace
