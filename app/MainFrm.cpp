#include "MainFrm.h"

#include "ExSetupView.h"
#include "Ipc.h"
#include "Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

CMainFrame::CMainFrame(CExSetupSink::Targets targets) : m_view(new CExSetupView(std::move(targets), this)) {
    setObjectName(kWindowClass);
    setWindowTitle(" Lumora");
    setMenuBar(nullptr);
    menuBar()->hide();
    setCentralWidget(m_view);
    resize(1024, 768);
    // A report that did not reach the printer or its PDF file is said, never passed over in silence.
    connect(
        m_view, &CExSetupView::printDone, this,
        [](bool ok) {
            if (!ok)
                Messages::Refuse("The report was not printed: the printer could not be used, or the PDF file could "
                                 "not be written there. Please choose another printer or folder.");
        },
        Qt::QueuedConnection);
}

long CMainFrame::OnMessage(int message, long wparam) {
    if (message == Ipc::kRefreshMessage)
        return m_view->OnRefreshMessage(wparam);
    return 0;
}

void CMainFrame::OnCommand(int command) {
    if (command == kExitCommand)
        Exit();
}

void CMainFrame::Exit() {
    if (m_exiting)
        return;
    m_exiting = true;
    // The shown page may still have edits to offer for saving.
    m_view->Leave([] { QApplication::quit(); });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_exiting) {
        event->ignore();
        Exit();
        return;
    }
    event->accept();
}

void CMainFrame::Activate() {
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        showMaximized();
    raise();
    activateWindow();
    // A dialog open in this instance comes to the front over the window.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != this && top->isVisible() && !top->windowTitle().isEmpty())
                top->raise();
        modal->raise();
        modal->activateWindow();
    }
}

QString CMainFrame::StateWord() const {
    if (!isVisible())
        return "hidden";
    if (isMinimized())
        return "minimized";
    if (isMaximized())
        return "maximized";
    return "normal";
}
