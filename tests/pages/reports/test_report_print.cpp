// Every report printed to a PDF file through the print dialog, as a person prints it: the paper of the
// page set-up, no header or footer, the report's values, its colours, rows never cut by a page break;
// and a print that cannot be made is said.
#include "ReportFixture.h"

#include "PrintSetup.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using Answer = Dialogs::Answer;

QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The share of a page's pixels that have the colour (give or take a little for the rendering).
double ShareOf(const QImage& page, QRgb colour) {
    qint64 matching = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(colour)) <= 4 && qAbs(qGreen(pixel) - qGreen(colour)) <= 4 &&
                qAbs(qBlue(pixel) - qBlue(colour)) <= 4)
                ++matching;
        }
    return page.isNull() ? 0 : double(matching) / (double(page.width()) * page.height());
}

struct PrintCase {
    const char* page;
    const char* day;          // the day chosen before printing (none: the page has no day list)
    const char* dayPrinted;   // how the printout shows it, written into DayDiv
    QStringList texts;        // what the printout must hold
    const char* lastColumnOf; // a value of the report's right-most column: the page is not cut
};

void PrintTo(const PrintCase& c, std::ostream* out) {
    *out << c.page;
}

class ReportPrint : public ReportFixture {
public:
    void StoreEveryReportsDay() {
        ASSERT_TRUE(AddUsers());
        ASSERT_TRUE(StoreUpper(1, 1, 0, QDate(2007, 1, 8), "06:00:00", "06:46:00", "1,9,17,25,33", "3,11,19,27,35",
                               "bench first"));
        ASSERT_TRUE(
            StoreUpper(1, 1, 1, QDate(2007, 1, 8), "06:05:00", "06:58:00", "1,9,17,25,33", "3,11,19,27,35", " "));
        ASSERT_TRUE(db.Exec("insert into DailyLowerBodyDB values (3, '2007-01-10', '17:00:00', '17:42:00', "
                            "'41,49,57,63', '43,51,59,65', ?, ?, ?, ?, 0, ' ', 0, 32, 1)",
                            {Numbers(1, 24), Numbers(2, 24), Numbers(0, 24, 0), Numbers(201, 24)}));
        ASSERT_TRUE(StoreAerobics(1, 2, 0, 60, 73, Numbers(1, 60) + ","));
        ASSERT_TRUE(StoreAerobics(1, 2, 1, 45, 75, Numbers(11, 45) + ","));
        // Meals: six intervals of ten foods each, so that the report runs onto a second page.
        QStringList lists;
        for (int interval = 1; interval <= 6; ++interval) {
            QString list;
            for (int n = 0; n < 10; ++n) {
                const int id = interval * 100 + n;
                ASSERT_TRUE(db.Exec("insert into MealsSetupDB values (?, ?, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, ' ', 0, 0, "
                                    "78, 1)",
                                    {id, QString("Dish %1").arg(id)}));
                list += QString::number(id) + ",";
            }
            lists << list;
        }
        ASSERT_TRUE(StoreMealDay(1, 1, 0, QDate(2007, 1, 10), 9, "more greens", {-1, -1, -1},
                                 {"07:15:00", "12:00:00", "13:05:00"}));
        ASSERT_TRUE(db.Exec("update DailyMealsDB set Meal4 = -1, Meal5 = -1, Meal6 = -1"));
        ASSERT_TRUE(StoreMealLists(1, 1, 0, 0, lists));
        ASSERT_TRUE(StoreMealPortions(1, 1, 0, 3, 4));
        // Two measurements, the second with a photo.
        for (int id : {3, 5}) {
            ASSERT_TRUE(db.Exec("insert into MeasurementDB values (?, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5, 40.25, 32, "
                                "16.5, 40, 180, 20, 'after the holidays', 0, 32, ?, 1)",
                                {QDate(2007, 1, id), id}));
            ASSERT_TRUE(db.Exec("insert into MeasExtDB values (?, 70, 33.5, 11.25, 7, 0, 0, 0, 32)", {id}));
        }
        QImage photo(300, 600, QImage::Format_RGB32);
        photo.fill(QColor(0x99, 0x33, 0x33));
        ASSERT_TRUE(photo.save(QDir(db.Home()).filePath("images/50.jpg"), "JPG"));
    }

    // Prints the shown report to the file as a person does: the page's Print button, then the dialog
    // (`whileOpen` runs while the dialog is open).
    bool PrintToPdf(const QString& file, std::function<void()> whileOpen = {}) {
        Dialogs::PrintChoice choice;
        choice.target = Dialogs::PrintChoice::Target::Pdf;
        choice.pdfFile = file;
        return Print(choice, std::move(whileOpen));
    }
    bool Print(const Dialogs::PrintChoice& choice, std::function<void()> whileOpen = {}) {
        h.dialogs.ChoosePrintTo(choice, std::move(whileOpen));
        QSignalSpy done(&h.View(), &CExSetupView::printDone);
        h.Eval("document.getElementById('print_button').click()");
        if (done.isEmpty() && !done.wait(30000))
            return false;
        h.WaitIdle();
        return done.first().first().toBool();
    }
    // What printing changes on the page: the menu bar's and the day select's visibility ("none" where the
    // page has no such element) and the text of DayDiv. Read while the print dialog is open, too.
    QStringList PrintState() {
        return h.View()
            .EvaluateInPage("(function(){function v(id){var e=document.getElementById(id);"
                            "return e?(e.style.visibility||'visible'):'none';}"
                            "var d=document.getElementById('DayDiv');"
                            "return [v('MenuBarTD'),v('DaySelectBox'),d?d.innerText:'none'];})()")
            .toStringList();
    }
    static QString PageText(const QString& pdf, int page) {
        const QString number = QString::number(page);
        return Output("pdftotext", {"-layout", "-f", number, "-l", number, pdf, "-"});
    }
    static int Pages(const QString& pdf) {
        const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(Output("pdfinfo", {pdf}));
        return pages.hasMatch() ? pages.captured(1).toInt() : 0;
    }
    QImage Rendered(const QString& pdf, int page) {
        const QString number = QString::number(page), prefix = out.filePath("page" + number);
        Output("pdftoppm", {"-png", "-r", "30", "-f", number, "-l", number, "-singlefile", pdf, prefix});
        return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir out;
};

class EveryReportPrints : public ::testing::TestWithParam<PrintCase>, public ReportPrint {};
class ReportPrinting : public ::testing::Test, public ReportPrint {};

TEST_P(EveryReportPrints, OnTheConfiguredPaperWithoutHeaderFooterOrMenuInItsOwnColours) {
    const PrintCase& c = GetParam();
    StoreEveryReportsDay();
    ASSERT_TRUE(OpenReport(c.page));
    if (c.day)
        h.Change("day", c.day);
    ASSERT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    const QString title = h.Frame().windowTitle();

    const QString pdf = out.filePath("report.pdf");
    QStringList whileOpen;
    ASSERT_TRUE(PrintToPdf(pdf, [&] { whileOpen = PrintState(); }));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
    // While the print dialog is open the menu bar and the day select are hidden and DayDiv has the day;
    // afterwards the page is as it was.
    EXPECT_EQ(whileOpen, QStringList({"hidden", c.day ? "hidden" : "none", c.day ? c.day : "none"}));
    EXPECT_EQ(PrintState(), QStringList({"visible", c.day ? "visible" : "none", c.day ? "" : "none"}));

    const QString info = Output("pdfinfo", {pdf});
    const bool a4 = PrintSetup::PageLayout(PrintSetup::Read()).pageSize().id() == QPageSize::A4;
    EXPECT_TRUE(info.contains(QRegularExpression(a4 ? "Page size:.*\\(A4\\)" : "Page size:.*\\(letter\\)")))
        << info.toStdString();
    QString text;
    for (int page = 1; page <= Pages(pdf); ++page)
        text += PageText(pdf, page);
    for (const QString& wanted : c.texts)
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(c.dayPrinted))) << "the day in DayDiv";
    EXPECT_TRUE(text.contains(c.lastColumnOf)) << "the right-most column fits the paper";
    // No header (title, date) or footer (address, page numbers), and none of the menu bar.
    for (const QString& unwanted : {title.trimmed(), QString("res://"), QString("korvel.exe"),
                                    QString("Progress Reports"), QString("Print..."), QString("1/")})
        EXPECT_FALSE(text.contains(unwanted, Qt::CaseInsensitive)) << unwanted.toStdString();

    // The page's background and the heads' blue are printed as on the screen.
    const QImage first = Rendered(pdf, 1);
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(ShareOf(first, qRgb(0xe9, 0xef, 0xf6)), 0.05);
    if (c.day) { // the album has no table heads
        EXPECT_GT(ShareOf(first, qRgb(0x33, 0x66, 0x99)), 0.005);
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, EveryReportPrints,
                         ::testing::Values(PrintCase{"ULREPORT.HTM",
                                                     "1",
                                                     "Day 1 of 84",
                                                     {"Upper Body Workout", "Monday, January 08, 2007", "6:00 AM",
                                                      "Lateral Raise", "75.00", "Plan:", "bench first"},
                                                     "130"},
                                           PrintCase{"LOREPORT.HTM",
                                                     "3",
                                                     "Day 3 of 84",
                                                     {"Lower Body Workout", "5:00 PM", "Leg Press", "Plank", "60.00"},
                                                     "224"},
                                           PrintCase{"AREPORT.HTM",
                                                     "2",
                                                     "Day 2 of 84",
                                                     {"Aerobic Workout", "Running", "Cycling", "High", "Point", "60"},
                                                     "55"},
                                           PrintCase{"MEALREPORT.HTM",
                                                     "1",
                                                     "Day 1 of 84",
                                                     {"Meals", "7:15 AM", "Dish 100", "Dish 609", "more greens"},
                                                     "Dish 609"},
                                           PrintCase{"MEASUREMENT_REPORT.HTM",
                                                     "2",
                                                     "Measurement 2",
                                                     {"Physical Measurement", "Friday, January 05, 2007", "40.250",
                                                      "Body mass index", "25.800", "after the holidays"},
                                                     "144.000"},
                                           PrintCase{"IMAGE_REPORT.HTM",
                                                     nullptr,
                                                     "Photo Album",
                                                     {"5 Jan 2007", "Chest: 40.250000", "Weight: 180.000000"},
                                                     "Hips: 40.000000"}));

// A page break falls between the rows of a report, never through one: every interval of the meal
// report, with its ten foods, lies whole on one page.
TEST_F(ReportPrinting, ALongReportBreaksBetweenRows) {
    StoreEveryReportsDay();
    ASSERT_TRUE(OpenReport("MEALREPORT.HTM"));
    const QString pdf = out.filePath("meals.pdf");
    ASSERT_TRUE(PrintToPdf(pdf));
    ASSERT_GE(Pages(pdf), 2);
    const QStringList times{"7:15 AM", "12:00 PM", "1:05 PM", "3:00 PM", "5:00 PM", "7:00 PM"};
    for (int interval = 1; interval <= 6; ++interval) {
        // The pages that hold the interval's time, its first and its last food.
        QList<int> pages{0, 0, 0};
        for (int page = 1; page <= Pages(pdf); ++page) {
            const QString text = PageText(pdf, page);
            const QStringList parts{times[interval - 1], QString("Dish %1").arg(interval * 100),
                                    QString("Dish %1").arg(interval * 100 + 9)};
            for (int n = 0; n < 3; ++n)
                if (text.contains(parts[n]))
                    pages[n] = page;
        }
        EXPECT_NE(pages[0], 0) << interval;
        EXPECT_EQ(pages, QList<int>(3, pages[0])) << "interval " << interval << " is cut by a page break";
    }
}

// Cancelled: the menu bar and the day select stay hidden for as long as the dialog is open and come back
// once it has closed; nothing is printed.
TEST_F(ReportPrinting, ACancelledPrintShowsThePageAgainOnceTheDialogHasClosed) {
    StoreEveryReportsDay();
    ASSERT_TRUE(OpenReport("MEASUREMENT_REPORT.HTM"));
    h.Change("day", "2");
    QStringList whileOpen;
    h.dialogs.ChoosePrintTo({}, [&] { whileOpen = PrintState(); });
    QSignalSpy done(&h.View(), &CExSetupView::printDone);
    h.Eval("document.getElementById('print_button').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.dialogs.PrintDialogsShown() == 1; }, 15000));
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(whileOpen, QStringList({"hidden", "hidden", "2"}));
    EXPECT_EQ(PrintState(), QStringList({"visible", "visible", ""}));
    EXPECT_TRUE(done.isEmpty());
    EXPECT_FALSE(h.View().Printing());
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
}

// A print that cannot be made says so: a folder that cannot be written, a printer that is not there.
TEST_F(ReportPrinting, APrintThatFailsIsSaid) {
    StoreEveryReportsDay();
    ASSERT_TRUE(OpenReport("MEALREPORT.HTM"));
    h.dialogs.Answer(Answer::Ok);
    EXPECT_FALSE(PrintToPdf("/proc/no-such-folder/report.pdf"));
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(h.dialogs.Boxes()[0].text.startsWith("The report was not printed"));
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(h.dialogs.Boxes()[0].caption, "Korvel");

    Dialogs::PrintChoice printer;
    printer.target = Dialogs::PrintChoice::Target::Printer;
    printer.printer = "No Such Printer";
    h.dialogs.Answer(Answer::Ok);
    EXPECT_FALSE(Print(printer));
    EXPECT_EQ(h.dialogs.Boxes().size(), 2u);
    EXPECT_FALSE(h.View().Printing());
}

} // namespace
