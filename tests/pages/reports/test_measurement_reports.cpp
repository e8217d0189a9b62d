// The measurement report and the photo album on the delivered database, used as a person would: open
// them, choose users, measurements and pages, answer the boxes; then look at the cells and pictures.
#include "ReportFixture.h"

#include "ImageReport.h"
#include "MeasureUnits.h"

#include <QDir>
#include <QImage>

namespace {

using Answer = Dialogs::Answer;

class MeasurementReports : public ::testing::Test, public ReportFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(AddUsers());
    }
    // A measurement: lengths 10.5, 11.5, ... (hips given), weight, fat and the waist; with its height.
    bool StoreMeasurement(int id, int user, const QDate& date, double weight, double fat, double waist, double hips,
                          const QString& note = " ") {
        return db.Exec("insert into MeasurementDB values (?, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5, 40.25, ?, 16.5, ?, ?, "
                       "?, ?, 0, 32, ?, ?)",
                       {date, waist, hips, weight, fat, note, id, user});
    }
    bool StoreExtra(int id, int height, double abdominals, double forearm, double wrist) {
        return db.Exec("insert into MeasExtDB values (?, ?, ?, ?, ?, 0, 0, 0, 32)",
                       {id, height, abdominals, forearm, wrist});
    }
    QStringList Measures(int from, int to) {
        QStringList ids;
        for (int n = from; n <= to; ++n)
            ids << QString("measure%1").arg(n);
        return Cells(ids);
    }
    // A photo file of the measurement, width × height, in the home's images folder.
    bool StorePhoto(int id, int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return picture.save(QDir(db.Home()).filePath(QString("images/%1%2.jpg").arg(id).arg(0)), "JPG");
    }
    // What slot n of the album shows: its picture's file, size, date and values.
    QString Slot(int n) {
        return h
            .Eval(QString("(function(){var i=document.getElementById('img%1');"
                          "var f=i.getAttribute('src')||'';f=f.replace(/^.*\\//,'').replace(/\\?.*$/,'');"
                          "return f+' '+i.width+'x'+i.height+'|'+['img%1div','chest%1','waist%1','weight%1','hips%1']"
                          ".map(function(id){return document.getElementById(id).textContent;}).join('|');})()")
                      .arg(n))
            .toString();
    }
};

TEST_F(MeasurementReports, AMeasurementInInchesAndPoundsWithTheReportsOwnBodyMassIndex) {
    ASSERT_TRUE(StoreMeasurement(3, 1, QDate(2007, 1, 8), 180, 20, 32, 40, "first one\nafter the holidays"));
    ASSERT_TRUE(StoreExtra(3, 70, 33.5, 11.25, 7));
    ASSERT_TRUE(StoreMeasurement(5, 1, QDate(2007, 1, 16), 160, 18.5, 31, 0));
    ASSERT_TRUE(StoreExtra(5, 70, 0, 0, 0));
    ASSERT_TRUE(StoreMeasurement(7, 1, QDate(2007, 1, 24), 150, 10, 30, 39));
    ASSERT_TRUE(OpenReport("MEASUREMENT_REPORT.HTM"));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(h.Frame().windowTitle(), " Measurement Report - Korvel");
    EXPECT_EQ(OptionValues("day"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Cell("date"), "Monday, January 08, 2007");
    EXPECT_EQ(Cells({"lUnit1", "rUnit1", "unit2"}), QStringList({"(inches)", "(inches)", "(lbs)"}));
    EXPECT_EQ(Measures(1, 10), QStringList({"10.500", "11.500", "12.500", "13.500", "14.500", "15.500", "40.250",
                                            "32.000", "16.500", "40.000"}));
    // Weight, fat, lean and fat mass; forearm, wrist, height, abdominals; waist to hip; 25.82.. cut to 25.8.
    EXPECT_EQ(Measures(11, 20), QStringList({"180.000", "20.000", "144.000", "36.000", "11.250", "7.000", "70.000",
                                             "33.500", "0.800", "25.800"}));
    EXPECT_EQ(Val("note"), "first one\nafter the holidays");
    EXPECT_EQ(Attribute("note", "rows"), "1"); // one line break and 27 other characters

    // 160 lb at 70 in is 22.955..: the report cuts it to 22.9 (the sheet rounds to 23.0). No hips: "0".
    h.Change("day", "2");
    EXPECT_EQ(Cell("date"), "Tuesday, January 16, 2007");
    EXPECT_EQ(Measures(19, 20), QStringList({"0", "22.900"}));
    // Without extra values: zeros, and no body mass index.
    h.Change("day", "3");
    EXPECT_EQ(Measures(15, 20), QStringList({"0.000", "0.000", "0.000", "0.000", "0.769", "0.000"}));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
}

// The note box of the measurement, vital and sleep reports has one row per line break and one per 65 other
// characters, at least one (the workout reports count theirs otherwise).
TEST_F(MeasurementReports, TheNoteBoxHasARowPerLineBreakAndPerSixtyFiveOtherCharacters) {
    const struct {
        QString note;
        QString rows;
    } notes[] = {{" ", "1"}, // an empty note, as the sheets store it
                 {"short", "1"},
                 {QString(66, 'x'), "1"},
                 {QString(194, 'x'), "2"},
                 {QString(195, 'x'), "3"},
                 {"a\nb\nc", "2"},
                 {"first line\r\nsecond line", "1"}, // the handheld's line break is one
                 {"\n\n", "2"}};
    for (int n = 0; n < int(std::size(notes)); ++n) {
        const QDate date = QDate(2007, 1, 8).addDays(n);
        const int id = n * 2 + 3;
        ASSERT_TRUE(StoreMeasurement(id, 1, date, 180, 20, 32, 40, notes[n].note));
        ASSERT_TRUE(db.Exec("insert into IrrMeasDB values (?, 1, ?, 120, 80, 60, 95, 180, 1, 2, 3, ?, 0, 32)",
                            {id, date, notes[n].note}));
        ASSERT_TRUE(db.Exec("insert into SleepDB values (?, 1, ?, '23:00:00', '06:00:00', 7, 0, 0, 0, ?, 0, 32)",
                            {id, date, notes[n].note}));
    }
    for (const char* report :
         {"MEASUREMENT_REPORT.HTM", "VITAL_MEASUREMENT_REPORT.HTM", "SLEEP_MEASUREMENT_REPORT.HTM"}) {
        ASSERT_TRUE(OpenReport(report));
        for (int n = 0; n < int(std::size(notes)); ++n) {
            h.Change("day", QString::number(n + 1));
            EXPECT_EQ(Attribute("note", "rows"), notes[n].rows) << report << " note " << n + 1;
        }
    }
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
}

TEST_F(MeasurementReports, CentimetresAndKilogramsConvertLengthsAndWeightButNotTheMasses) {
    const MeasureUnits metric{.lengthsInCm = true, .weightInKg = true};
    ASSERT_TRUE(metric.Store(2));
    ASSERT_TRUE(StoreMeasurement(4, 2, QDate(2008, 2, 29), 180, 20, 32, 40));
    ASSERT_TRUE(StoreExtra(4, 70, 33.5, 11.25, 7));
    ProcessState::SetCurrentUserId(2);
    ASSERT_TRUE(OpenReport("MEASUREMENT_REPORT.HTM"));
    EXPECT_EQ(Cells({"lUnit1", "rUnit1", "unit2"}), QStringList({"(cm)", "(cm)", "(kg)"}));
    EXPECT_EQ(Measures(1, 3), QStringList({"26.670", "29.210", "31.750"}));
    EXPECT_EQ(Measures(10, 20), QStringList({"101.600", "81.647", "20.000", "144.000", "36.000", "28.575", "17.780",
                                             "177.800", "85.090", "0.800", "25.800"}));
}

TEST_F(MeasurementReports, AUserWithoutMeasurementsIsRefusedAndTheChoiceComesBack) {
    ASSERT_TRUE(StoreMeasurement(3, 1, QDate(2007, 1, 8), 180, 20, 32, 40));
    ASSERT_TRUE(StoreMeasurement(5, 1, QDate(2007, 1, 16), 160, 18.5, 31, 0));
    ASSERT_TRUE(OpenReport("MEASUREMENT_REPORT.HTM"));
    h.Change("day", "2");
    ChooseWithoutPlan("AllUserCtrl", "2");
    EXPECT_EQ(BoxTexts(), QStringList({"Not Yet Performed"}));
    EXPECT_EQ(QStringList({Val("AllUserCtrl"), Val("day")}), QStringList({"1", "2"}));
    EXPECT_EQ(Cell("date"), "Tuesday, January 16, 2007");
    EXPECT_EQ(ProcessState::CurrentUserId(), 1);

    // A change of backup mode that leaves nothing to show says nothing.
    ASSERT_TRUE(db.Exec("delete from MeasurementDB"));
    h.Click("bk_changed");
    EXPECT_EQ(BoxTexts().size(), 1);
    // A fresh page for a user without measurements says so once.
    h.dialogs.Answer(Answer::Ok);
    ASSERT_TRUE(OpenReport("MEASUREMENT_REPORT.HTM"));
    EXPECT_EQ(BoxTexts().size(), 2);
}

// Six photos among ten measurements: four on the first page, the other two on the second with its last
// two slots empty; ">" then does nothing, and "<" goes back page by page.
TEST_F(MeasurementReports, TheAlbumPagesFourPhotosAtATimeInDateOrder) {
    // Taken on the 1st to the 10th, stored in another order; photos for the days 1, 2, 4, 5, 7 and 9.
    const int ids[10] = {21, 3, 15, 9, 11, 7, 5, 13, 17, 19};
    for (int day = 1; day <= 10; ++day) {
        ASSERT_TRUE(StoreMeasurement(ids[day - 1], 1, QDate(2007, 1, day), 150 + day, 20, 30, 40 + day));
        if (day == 1 || day == 2 || day == 4 || day == 5 || day == 7 || day == 9) {
            ASSERT_TRUE(StorePhoto(ids[day - 1], day == 1 ? 800 : 300, 600));
        }
    }
    ASSERT_TRUE(StoreMeasurement(23, 2, QDate(2007, 1, 3), 99, 20, 30, 40));
    ASSERT_TRUE(OpenReport("IMAGE_REPORT.HTM"));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(h.Frame().windowTitle(), " Photo Comparison Report - Korvel");
    // 800 x 600 fits 400 wide (350 x 800 / 600 = 466 is too wide); 300 x 600 stands 350 high.
    EXPECT_EQ(Slot(1), "210.jpg 400x300|1 Jan 2007|Chest: 40.250000|Waist: 30.000000|Weight: 151.000000|Hips: "
                       "41.000000");
    EXPECT_EQ(Slot(2), "30.jpg 175x350|2 Jan 2007|Chest: 40.250000|Waist: 30.000000|Weight: 152.000000|Hips: "
                       "42.000000");
    EXPECT_TRUE(Slot(3).startsWith("90.jpg 175x350|4 Jan 2007|")) << Slot(3).toStdString();
    EXPECT_TRUE(Slot(4).startsWith("110.jpg 175x350|5 Jan 2007|")) << Slot(4).toStdString();

    h.Click("nextPage");
    EXPECT_TRUE(Slot(1).startsWith("50.jpg 175x350|7 Jan 2007|")) << Slot(1).toStdString();
    EXPECT_TRUE(Slot(2).startsWith("170.jpg 175x350|9 Jan 2007|")) << Slot(2).toStdString();
    EXPECT_EQ(Slot(3), " 0x0|||||");
    EXPECT_EQ(Slot(4), " 0x0|||||");
    h.Click("nextPage");
    EXPECT_TRUE(Slot(1).startsWith("50.jpg")) << Slot(1).toStdString();
    EXPECT_EQ(Slot(3), " 0x0|||||");

    h.Click("prevPage");
    EXPECT_TRUE(Slot(1).startsWith("210.jpg")) << Slot(1).toStdString();
    EXPECT_TRUE(Slot(4).startsWith("110.jpg")) << Slot(4).toStdString();
    h.Click("nextPage");
    EXPECT_TRUE(Slot(2).startsWith("170.jpg")) << Slot(2).toStdString();

    // Another user's album replaces this one, also when it has no photo at all.
    h.Change("AllUserCtrl", "2");
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Slot(n), " 0x0|||||") << n;
    EXPECT_EQ(ProcessState::CurrentUserId(), 2);
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
}

TEST_F(MeasurementReports, APhotoFileThatIsNoPictureShowsThePlaceholder) {
    ASSERT_TRUE(StoreMeasurement(3, 1, QDate(2007, 1, 8), 180, 20, 32, 40));
    QFile broken(QDir(db.Home()).filePath("images/30.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const QSize placeholder = QImage(QDir(db.Home()).filePath("images/not.jpg")).size();
    ASSERT_TRUE(placeholder.isValid());
    ASSERT_TRUE(OpenReport("IMAGE_REPORT.HTM"));
    const QSize fitted = CImageReport::FitSize(placeholder.width(), placeholder.height());
    EXPECT_TRUE(Slot(1).startsWith(QString("not.jpg %1x%2|8 Jan 2007|").arg(fitted.width()).arg(fitted.height())))
        << Slot(1).toStdString();
    EXPECT_EQ(Slot(2), " 0x0|||||");
}

} // namespace
