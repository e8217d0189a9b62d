#pragma once

#include "ExSetupSink.h"

#include <QMainWindow>

class CExSetupView;

// The program's one window. It has no menu bar; its only view is the page host.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kWindowClass = "ClsLumora";
    static constexpr int kExitCommand = 32772;

    explicit CMainFrame(CExSetupSink::Targets targets);

    CExSetupView* View() const { return m_view; }

    // Window messages forwarded from other processes; answers the message's result.
    long OnMessage(int message, long wparam);
    // Menu commands (the notification-area menu, the uninstaller's exit).
    void OnCommand(int command);
    // Brings the window, or the dialog open over it, to the front.
    void Activate();
    // "hidden", "minimized", "maximized" or "normal".
    QString StateWord() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Exit();

    CExSetupView* m_view;
    bool m_exiting = false;
};
