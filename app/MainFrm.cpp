#include "MainFrm.h"

#include "Clock.h"
#include "Dialogs.h"
#include "ExSetupApp.h"
#include "ExSetupView.h"
#include "Ipc.h"
#include "MealReminders.h"
#include "Messages.h"
#include "SplashDlg.h"
#include "TimeChangeWatcher.h"
#include "TipDlg.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <utility>

CMainFrame::CMainFrame(CExSetupSink::Targets targets)
    : m_view(new CExSetupView(std::move(targets), this)), m_reminders(new CMealReminders(this)),
      m_tray(new CTrayIcon(*m_reminders, this)), m_timeChanges(new TimeChangeWatcher(this)) {
    endProgram = [] { QApplication::quit(); };
    setObjectName(kWindowClass);
    setWindowTitle(" Lumora");
    setWindowIcon(QIcon(":/korvel/IMAGE/ICON.PNG"));
    setMenuBar(nullptr);
    menuBar()->hide();
    setCentralWidget(m_view);
    move(0, 0);
    resize(600, 575);
    // The program goes on in the notification area when its last window is closed or hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    m_view->onOutsideChange = [this] { m_reminders->Refresh(); };
    m_view->onMealDayStored = [this] { m_reminders->MealDayStored(); };
    m_reminders->bringToFront = [this] {
        if (isVisible()) {
            raise();
            activateWindow();
        }
    };
    // The alarm waits its turn behind the page operation that may be running (or asking something).
    m_reminders->showAlarm = [this](const QString& text) {
        m_view->RunWhenIdle([this, text] { Dialogs::Current().MealAlarm(this, text); });
    };
    connect(m_reminders, &CMealReminders::midnightMinuteChanged, this, &CMainFrame::UpdateMenuBlock);

    m_tray->onCommand = [this](int command) { OnCommand(command); };
    m_tray->onClick = [this] { ShowAllWindows(); };
    // The tray brings the tip back whenever it is asked for, also once it no longer shows at start.
    SetTipOfTheDay([this] { CTipDlg::ShowTipOfTheDay(this); });
    m_tray->Show();

    m_midnightMenu.setSingleShot(true);
    connect(&m_midnightMenu, &QTimer::timeout, this, [this] {
        m_midnightMenu.stop();
        m_midnightMinute = false;
        UpdateMenuBlock();
    });
    connect(m_timeChanges, &TimeChangeWatcher::changed, this, &CMainFrame::OnTimeChange);

    CSplashDlg::Start(CExSetupApp::Version());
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

CMainFrame::~CMainFrame() = default;

long CMainFrame::OnMessage(int message, long wparam) {
    if (message == Ipc::kRefreshMessage)
        return m_view->OnRefreshMessage(wparam);
    return 0;
}

void CMainFrame::OnCommand(int command) {
    switch (command) {
    case CTrayIcon::kShowCommand:
        ToggleWindows();
        return;
    case CTrayIcon::kExitCommand:
        Exit();
        return;
    case CTrayIcon::kMuteAllCommand:
        m_tray->ToggleMuteAll();
        return;
    case CTrayIcon::kTipCommand:
        if (m_showTip)
            m_showTip();
        return;
    default:
        m_tray->ToggleUserSlot(m_tray->SlotOfCommand(command));
    }
}

void CMainFrame::SetTipOfTheDay(std::function<void()> show) {
    m_showTip = std::move(show);
    m_tray->EnableTip(bool(m_showTip));
}

void CMainFrame::ToggleWindows() {
    if (isVisible())
        HideAllWindows();
    else
        ShowAllWindows();
}

void CMainFrame::Exit() {
    if (m_exitRequested)
        return;
    m_exitRequested = true;
    // The shown page may still have edits to offer for saving: it asks with the window up.
    if (!isVisible())
        ShowAllWindows();
    m_view->Leave([this] {
        HideAllWindows();
        m_tray->Hide();
        endProgram();
    });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Closing only hides: the reminders need the program running. The exit itself ends the event loop.
    event->ignore();
    if (m_exitRequested)
        return;
    if (!m_tray->Shown())
        SayHowToComeBack();
    ToggleWindows();
}

void CMainFrame::SayHowToComeBack() {
    if (m_toldHowToComeBack)
        return;
    m_toldHowToComeBack = true;
    Dialogs::Current().Message(
        this,
        "Korvel keeps running when its window is closed, so that it can remind you of your meals.\n"
        "This desktop has no notification area for its icon: start Korvel again to bring the window back.\n"
        "To end Korvel, run \"korvel --command 32772\".",
        "Korvel", Dialogs::Icon::Information, Dialogs::Buttons::Ok);
}

void CMainFrame::HideAllWindows() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == this || !top->isVisible() || top->windowTitle().isEmpty())
            continue;
        // Through its window, not the widget: hiding a dialog widget would end the dialog as if it had
        // been cancelled, and a question open over a page would lose its answer.
        if (QWindow* window = top->windowHandle())
            window->hide();
        else
            top->hide();
        m_hidden.append(top);
    }
    hide();
}

void CMainFrame::ShowMaximizedWindow() {
    static constexpr QSize kPageSize(1024, 768);
    if (const QScreen* shown = screen()) {
        const QRect available = shown->availableGeometry();
        setGeometry(QRect(available.topLeft(), kPageSize.expandedTo(size()).boundedTo(available.size())));
    }
    showMaximized();
}

void CMainFrame::ShowAllWindows() {
    ShowMaximizedWindow();
    raise();
    activateWindow();
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hidden, {});
    for (const QPointer<QWidget>& top : hidden) {
        if (!top)
            continue;
        if (QWindow* window = top->windowHandle())
            window->show();
        else
            top->show();
        top->raise();
    }
}

void CMainFrame::Activate() {
    if (!isVisible())
        ShowAllWindows();
    else if (isMinimized())
        showNormal();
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

void CMainFrame::OnTimeChange() {
    const QTime now = Clock::Now().time();
    if (now.hour() == 0 && now.minute() == 0) {
        m_midnightMenu.start(60000 - now.second() * 1000);
        m_midnightMinute = true;
        UpdateMenuBlock();
    }
    m_reminders->TimeChanged();
}

void CMainFrame::UpdateMenuBlock() {
    m_tray->SetMenuBlocked(m_midnightMinute || m_reminders->MidnightMinute());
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
