// A report page printed to a PDF file through the host's print flow, with the stored page set-up.
#include "PrintCheck.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Printing, AReportPrintsToOnePdfPageWithoutHeaderOrMenu) {
    PageHarness h;
    QTemporaryDir out;
    const QString pdf = out.filePath("report.pdf");
    ASSERT_TRUE(h.Open("TEST_REPORT.HTM"));

    ASSERT_TRUE(PrintShownPageToPdf(h, pdf));
    EXPECT_EQ(h.dialogs.PrintDialogsShown(), 1);

    const QString info = ProgramOutput("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:.*\\(A4\\)"))) << info.toStdString();
    const QString text = ProgramOutput("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("Bench press 3 x 10 at 60 kg")) << text.toStdString();
    EXPECT_TRUE(text.contains("Day 7")) << text.toStdString();
    EXPECT_FALSE(text.contains("MENUBARTEXT")) << "the menu bar is not printed";
    EXPECT_FALSE(text.contains("A report to print")) << "no header with the title";
    EXPECT_FALSE(text.contains("res://")) << "no footer with the address";
    // After printing, the page shows its menu again.
    EXPECT_EQ(h.Eval("document.getElementById('MenuBarTD').style.visibility").toString(), "visible");

    // Cancelled: nothing printed, nothing left waiting; the menu is hidden only while the dialog is open.
    QString whileOpen;
    h.dialogs.ChoosePrintTo({}, [&] {
        whileOpen = h.View().EvaluateInPage("document.getElementById('MenuBarTD').style.visibility").toString();
    });
    h.Eval("print_report()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.dialogs.PrintDialogsShown() == 2; }, 15000));
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_FALSE(h.View().Printing());
    EXPECT_EQ(whileOpen, QString("hidden"));
    EXPECT_EQ(h.Eval("document.getElementById('MenuBarTD').style.visibility").toString(), "visible");
}

} // namespace
