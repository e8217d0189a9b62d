// Printing a report page to PDF through the host's print flow, and reading what was printed.
#pragma once

#include "PageHarness.h"

#include <QProcess>
#include <QSignalSpy>

// Runs the page's print_report(), as its "Print..." button does, with the print dialog answering "PDF into
// `pdf`". False when nothing was printed.
inline bool PrintShownPageToPdf(PageHarness& h, const QString& pdf) {
    Dialogs::PrintChoice choice;
    choice.target = Dialogs::PrintChoice::Target::Pdf;
    choice.pdfFile = pdf;
    h.dialogs.ChoosePrintTo(choice);
    QSignalSpy done(&h.View(), &CExSetupView::printDone);
    h.Eval("print_report()");
    return (done.wait(30000) || done.count() == 1) && done.first().first().toBool();
}

// What a tool (pdftotext, pdfinfo) writes to its standard output.
inline QString ProgramOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
