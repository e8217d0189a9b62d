/*
 * Implements the program's dialogs with Qt widgets: message boxes mapped from the program's icon
 * and button kinds, a file picker, an outside viewer process, the about and utilities dialogs
 * shown over a resource page, and the choice between printing and saving a PDF. Each modal dialog
 * runs with the arrow cursor set, and each result is turned back into the Dialogs types its
 * callers read.
 */
#include "QtDialogs.h"

#include "ExSetupApp.h"
#include "PageHost.h"
#include "ResourceScheme.h"
#include "ScopedCursor.h"
#include "Utilities.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

Dialogs::Answer QtDialogs::Message(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                                   Buttons buttons) {
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    ScopedCursor cursor(Qt::ArrowCursor);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Ok, and any result not matched above, become Ok for boxes that offer Ok and become Cancel
    // otherwise; a YesNo box, for example, answers Cancel here.
    default:
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Cancel;
    }
}

QString QtDialogs::OpenFile(QWidget* owner, const QString& caption, const QString& filter) {
    ScopedCursor cursor(Qt::ArrowCursor);
    return QFileDialog::getOpenFileName(owner, caption, QString(), filter);
}

bool QtDialogs::StartViewer(const QString& path) {
    // An environment variable can replace the viewer, which is xdg-open by default. The viewer is
    // started detached, so the program does not wait on it, and false comes back only when it
    // cannot be started.
    const QString viewer = qEnvironmentVariable("KORVEL_VIEWER", "xdg-open");
    return QProcess::startDetached(viewer, {path});
}

std::unique_ptr<CUtilities> QtDialogs::PageDialog(QWidget* owner, Modal which) {
    PageHost* host = PageHost::ActiveView();
    // Without an active page host there is no resource URL to build, so no dialog is made and
    // RunModal shows nothing.
    if (!host)
        return nullptr;
    // The about page shows the version this build carries.
    const QString page =
        which == Modal::About ? QString("ABOUT.HTM?version=%1").arg(CExSetupApp::Version()) : QString("UTILITIES.HTM");
    return std::make_unique<CUtilities>(owner, which, QUrl(host->ResourceUrl(page)), new ResourceScheme);
}

void QtDialogs::RunModal(QWidget* owner, Modal which) {
    const std::unique_ptr<CUtilities> dialog = PageDialog(owner, which);
    if (!dialog)
        return;
    ScopedCursor cursor(Qt::ArrowCursor);
    dialog->exec();
}

Dialogs::PrintChoice QtDialogs::ChoosePrint(QWidget* owner) {
    QDialog dialog(owner);
    dialog.setWindowTitle("Print - Korvel");
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* printers = new QComboBox(&dialog);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    printers->addItems(names);
    const QString preferred = QPrinterInfo::defaultPrinterName();
    // setCurrentText selects only a name that is in the list, so a default printer not listed
    // leaves the first printer chosen.
    if (!preferred.isEmpty())
        printers->setCurrentText(preferred);
    form->addRow("Printer:", printers);
    layout->addLayout(form);
    if (names.isEmpty())
        layout->addWidget(
            new QLabel("No printer is set up on this computer; the report can be saved as a PDF file.", &dialog));

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* print = buttons->addButton("Print", QDialogButtonBox::AcceptRole);
    QPushButton* pdf = buttons->addButton("Save as PDF...", QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    // With no printer the Print button is disabled, which leaves only PDF and Cancel.
    print->setEnabled(!names.isEmpty());
    layout->addWidget(buttons);

    // Only the two button handlers change choice, so Cancel or closing the dialog returns it as
    // constructed. The handlers' by-reference captures stay valid because they run inside exec.
    PrintChoice choice;
    QObject::connect(print, &QPushButton::clicked, &dialog, [&] {
        choice.target = PrintChoice::Target::Printer;
        choice.printer = printers->currentText();
        dialog.accept();
    });
    QObject::connect(pdf, &QPushButton::clicked, &dialog, [&] {
        const QString file =
            QFileDialog::getSaveFileName(&dialog, "Save the report as PDF", "report.pdf", "PDF files (*.pdf)");
        // Cancelling the file picker keeps the print dialog open for another choice.
        if (file.isEmpty())
            return;
        choice.target = PrintChoice::Target::Pdf;
        // The extension is added only when missing: "report" becomes "report.pdf", while
        // "Report.PDF" is kept as it is.
        choice.pdfFile = file.endsWith(".pdf", Qt::CaseInsensitive) ? file : file + ".pdf";
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    ScopedCursor cursor(Qt::ArrowCursor);
    dialog.exec();
    return choice;
}
