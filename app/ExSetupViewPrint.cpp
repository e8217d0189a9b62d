// The page host's printing: the print dialog, the print itself and the page's return after it.
#include "ExSetupView.h"

#include "Dialogs.h"
#include "PrintSetup.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

void CExSetupView::Print() {
    if (m_printing)
        return; // the page comes back when the print under way is done
    m_printGeneration = m_generation;
    const Dialogs::PrintChoice choice = Dialogs::Current().ChoosePrint(MainWindow());
    if (choice.target == Dialogs::PrintChoice::Target::Cancel) {
        PrintEnded();
        return;
    }
    const PrintSetup::Values setup = PrintSetup::Read();
    QWebEnginePage* page = m_web->page(); // the host page, seen as the engine's page
    page->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, setup.printBackground);
    m_printing = true;
    if (choice.target == Dialogs::PrintChoice::Target::Pdf) {
        page->printToPdf(choice.pdfFile, PrintSetup::PageLayout(setup));
        return;
    }
    m_printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(choice.printer), QPrinter::HighResolution);
    m_printer->setPageLayout(PrintSetup::PageLayout(setup));
    m_web->print(m_printer.get());
}

void CExSetupView::PrintEnded() {
    // The report page hid its menu bar and day select for the dialog; it shows them again on this click.
    // A page that has been left since has nothing to show again.
    Post([this, generation = m_printGeneration] {
        if (generation == m_generation)
            m_document.Click("print_done");
    });
}
