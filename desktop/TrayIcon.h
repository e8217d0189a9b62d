#pragma once

// desktop/: Korvel's presence on the desktop outside its pages, which keeps running while the window is
// hidden: this icon in the notification area and its menu, the meal reminders (ReminderData reads the day,
// ReminderPlan picks the next alarm, MealReminders arms it) with their Meal Alarm dialog, the tip of the day
// and the start splash. The main frame (app/) owns them; they use data/, pagekit/ and platform/ only. The
// dialogs over the program's own pages (about, utilities) are in app/, beside the other Qt dialogs.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class CMealReminders;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// The program's icon in the notification area and its menu: "&Show"/Hide, "&Users List" (the reminder
// sound of each user), "Mute &All", "Ti&p of the Day...", "E&xit". Every item is a command of the main
// window, which handles them all (the uninstaller's Exit arrives the same way).
class CTrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int kShowCommand = 32771;
    static constexpr int kExitCommand = 32772;
    static constexpr int kMuteAllCommand = 32784;
    static constexpr int kTipCommand = 32786;
    // The five entries of Users List, in menu order.
    static constexpr std::array<int, 5> kUserCommands{32780, 32781, 32782, 32783, 32775};

    struct UserSlot {
        int id = 0; // 0: no user
        QString name;
        bool checked = false;      // the user's alarms sound
        bool savedChecked = false; // kept while Mute All is on
    };

    CTrayIcon(CMealReminders& reminders, QWidget* window);
    ~CTrayIcon() override;

    // The menu's commands.
    std::function<void(int command)> onCommand;
    // A left click on the icon.
    std::function<void()> onClick;

    // Shows the icon; false where the desktop has no notification area to show it in.
    bool Show();
    void Hide();
    // The icon is in a notification area now.
    bool Shown() const;

    // Reads the users again before the menu is shown: each entry shows its user, checked as the user's
    // sound is; a user added since is checked, an entry without a user is empty and disabled.
    void RebuildUserSlots();
    // A Users List entry was chosen (0 to 4).
    void ToggleUserSlot(int index);
    void ToggleMuteAll();
    bool MuteAll() const { return m_muteAll; }
    const std::array<UserSlot, 5>& Slots() const { return m_slots; }
    int SlotOfCommand(int command) const;

    // Right clicks show no menu while blocked (the first minute after midnight).
    void SetMenuBlocked(bool blocked);
    bool MenuBlocked() const { return m_menuBlocked; }
    // "Ti&p of the Day..." can be chosen once something shows the tip.
    void EnableTip(bool enabled);

    QSystemTrayIcon* Icon() const { return m_icon; }
    QMenu* Menu() const { return m_menu; }
    QAction* Action(int command) const;

private:
    void PrepareMenu();
    void ShowSlots();

    CMealReminders& m_reminders;
    QWidget* m_window;
    QSystemTrayIcon* m_icon;
    QMenu* m_menu;
    QMenu* m_usersMenu;
    QAction* m_show;
    std::array<QAction*, 5> m_userActions{};
    QAction* m_muteAllAction;
    QAction* m_tip;
    QAction* m_exit;
    std::array<UserSlot, 5> m_slots;
    bool m_muteAll = false;
    bool m_menuBuiltOnce = false;
    bool m_menuBlocked = false;
};
