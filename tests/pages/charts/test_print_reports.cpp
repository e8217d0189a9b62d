// The graph pages and the entry reports printed to PDF through the host's print flow, as the other
// reports are: the printout carries the page's values, not its menu, and the bars in their colours.
#include "PrintCheck.h"
#include "ReportFixture.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

class PrintReports : public ReportFixture {
protected:
    // Prints the shown page to a PDF file; empty when it did not print.
    QString PrintToPdf() {
        const QString pdf = m_out.filePath(QString("report%1.pdf").arg(++m_printed));
        if (!PrintShownPageToPdf(h, pdf))
            return {};
        return pdf;
    }
    // How many pixels of the first page, rendered, have the colour.
    int PixelsOf(const QString& pdf, QRgb colour) {
        const QString prefix = m_out.filePath("page");
        QProcess::execute("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
        const QImage page(prefix + ".png");
        int count = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                count += page.pixel(x, y) == colour;
        return count;
    }

    QTemporaryDir m_out;
    int m_printed = 0;
};

TEST_F(PrintReports, ALargeGraphPrintsWithItsScaleDatesLegendAndRedBars) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AddVital(5, 1, "2024-02-29", 120, 80));
    ASSERT_TRUE(AddVital(7, 1, "2024-03-01", 130, 82));
    ASSERT_TRUE(OpenPage("VITAL_CHART_REPORT.HTM", "document.querySelectorAll('.graph_caption').length > 0"));
    h.Click("graphCHEST");

    const QString pdf = PrintToPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = ProgramOutput("pdftotext", {"-layout", pdf, "-"});
    for (const char* expected : {"Vital Measurement Report", "Systolic BP", "2/29", "3/1", "Date", "125", "0"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Progress Reports")) << "the menu bar is not printed";
    EXPECT_GT(PixelsOf(pdf, qRgb(0xd0, 0x30, 0x30)), 1000) << "the bars print in red";
}

TEST_F(PrintReports, AReportPrintsItsRecordWithoutTheChoiceOfNumber) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(AddNight(3, 1, "2024-03-01", "23:05:00", "06:30:00", 7.416, 3));
    ASSERT_TRUE(OpenPage("SLEEP_MEASUREMENT_REPORT.HTM", "document.getElementById('date').innerText !== ''"));

    const QString pdf = PrintToPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = ProgramOutput("pdftotext", {"-layout", pdf, "-"});
    for (const char* expected :
         {"Daily Sleep Report", "Friday, March 01, 2024", "11:05 PM", "06:30 AM", "7.416", "In-Sufficient", "slept"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Print...")) << "the menu bar is not printed";
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

} // namespace
