#pragma once

#include "ExSetupSink.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>

class CExSetupView;
class CMealReminders;
class CTrayIcon;
class TimeChangeWatcher;

// The program's one window. It has no menu bar; its only view is the page host. It lives on in the
// notification area: closing it only hides it (with every other window of the program), and only the
// icon menu's Exit ends the program. It also owns the meal reminders.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kWindowClass = "ClsLumora";
    static constexpr int kExitCommand = 32772;
    // Ends the first minute after midnight, during which the icon shows no menu.
    static constexpr int kMidnightMenuTimer = 299;

    explicit CMainFrame(CExSetupSink::Targets targets);
    ~CMainFrame() override;

    CExSetupView* View() const { return m_view; }
    CMealReminders& Reminders() const { return *m_reminders; }
    CTrayIcon& Tray() const { return *m_tray; }

    // Window messages forwarded from other processes; answers the message's result.
    long OnMessage(int message, long wparam);
    // Menu commands (the notification-area menu, the uninstaller's exit).
    void OnCommand(int command);
    // Brings the window, or the dialog open over it, to the front.
    void Activate();
    // "hidden", "minimized", "maximized" or "normal".
    QString StateWord() const;

    // Every window of the program that has a title: hidden, or shown again with this one maximised.
    void HideAllWindows();
    void ShowAllWindows();
    // Shows the window maximised. Where nothing maximises it (a desktop without a window manager), it
    // shows at the size the pages are laid out for, 1024 × 768, or the whole screen where that is smaller.
    void ShowMaximizedWindow();
    // The system time was set (or the machine woke up).
    void OnTimeChange();
    bool MidnightMinute() const { return m_midnightMinute; }
    bool IsArmed(int timer) const { return timer == kMidnightMenuTimer && m_midnightMenu.isActive(); }

    // What "Ti&p of the Day..." opens; the item is disabled while nothing is set.
    void SetTipOfTheDay(std::function<void()> show);
    // What ends the program once the shown page has been left (the application's quit; tests watch it).
    std::function<void()> endProgram;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Exit();
    void ToggleWindows();
    void SayHowToComeBack();
    void UpdateMenuBlock();

    CExSetupView* m_view;
    CMealReminders* m_reminders;
    CTrayIcon* m_tray;
    TimeChangeWatcher* m_timeChanges;
    QTimer m_midnightMenu;
    std::function<void()> m_showTip;
    QList<QPointer<QWidget>> m_hidden; // what HideAllWindows hid, besides this window
    bool m_exitRequested = false;
    bool m_midnightMinute = false;
    bool m_toldHowToComeBack = false;
};
