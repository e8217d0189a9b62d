/*
 * Wraps the notification-area icon and its context menu. Every menu item only passes its command
 * number to onCommand; the owner acts on it and calls back ToggleUserSlot or ToggleMuteAll. Those
 * change m_slots and the reminders' sound settings, then redraw the checks through ShowSlots. Each
 * time the menu is about to open, PrepareMenu reloads the users into the five slots, so the Users
 * List follows the database as it is at that moment.
 */
#include "TrayIcon.h"

#include "MealReminders.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {
// A name is menu text: an ampersand in it is a letter, not the mark of a shortcut key.
QString MenuText(const QString& name) {
    // Example: "Ann & Bob" becomes "Ann && Bob", which the menu displays as "Ann & Bob" with no
    // underlined key.
    QString text = name;
    return text.replace('&', "&&");
}
} // namespace

CTrayIcon::CTrayIcon(CMealReminders& reminders, QWidget* window)
    : QObject(window), m_reminders(reminders), m_window(window), m_icon(new QSystemTrayIcon(this)), m_menu(new QMenu) {
    m_menu->setTitle("Korvel ");
    m_show = m_menu->addAction("&Show", this, [this] { onCommand(kShowCommand); });
    m_usersMenu = m_menu->addMenu("&Users List");
    // The five entries exist from the start, empty and disabled. RebuildUserSlots only changes
    // their text, enabled state and checks.
    for (int i = 0; i < 5; ++i) {
        m_userActions[i] = m_usersMenu->addAction(QString(), this, [this, i] { onCommand(kUserCommands[i]); });
        m_userActions[i]->setCheckable(true);
        m_userActions[i]->setEnabled(false);
    }
    m_muteAllAction = m_menu->addAction("Mute &All", this, [this] { onCommand(kMuteAllCommand); });
    m_muteAllAction->setCheckable(true);
    m_tip = m_menu->addAction("Ti&p of the Day...", this, [this] { onCommand(kTipCommand); });
    m_tip->setEnabled(false);
    m_menu->addSeparator();
    m_exit = m_menu->addAction("E&xit", this, [this] { onCommand(kExitCommand); });
    connect(m_menu, &QMenu::aboutToShow, this, &CTrayIcon::PrepareMenu);

    m_icon->setIcon(QIcon(":/korvel/IMAGE/ICON.PNG"));
    m_icon->setToolTip("Korvel");
    m_icon->setContextMenu(m_menu);
    // Only a plain click (Trigger) reaches onClick; double and middle clicks call nothing.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && onClick)
            onClick();
    });
}

CTrayIcon::~CTrayIcon() {
    m_icon->hide();
    // The menu is detached before it is deleted, so the icon is left holding no pointer to it.
    m_icon->setContextMenu(nullptr);
    delete m_menu;
}

bool CTrayIcon::Show() {
    m_icon->show();
    return Shown();
}

void CTrayIcon::Hide() {
    m_icon->hide();
}

bool CTrayIcon::Shown() const {
    // The availability check makes Show return false on desktops without a notification area, even
    // after show().
    return m_icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

QAction* CTrayIcon::Action(int command) const {
    switch (command) {
    case kShowCommand:
        return m_show;
    case kMuteAllCommand:
        return m_muteAllAction;
    case kTipCommand:
        return m_tip;
    case kExitCommand:
        return m_exit;
    default: {
        const int slot = SlotOfCommand(command);
        // Any number that is neither a fixed command nor one of kUserCommands yields null.
        return slot >= 0 ? m_userActions[slot] : nullptr;
    }
    }
}

int CTrayIcon::SlotOfCommand(int command) const {
    for (int i = 0; i < 5; ++i)
        if (kUserCommands[i] == command)
            return i;
    return -1;
}

void CTrayIcon::PrepareMenu() {
    RebuildUserSlots();
    m_show->setText(m_window->isVisible() ? "Hide" : "Show");
}

void CTrayIcon::RebuildUserSlots() {
    const QList<ReminderUser>& users = m_reminders.ReloadUsers();
    // A copy is needed because m_slots is overwritten slot by slot below. previous must still find
    // every old check, including the check of a user who has moved to an earlier slot.
    const std::array<UserSlot, 5> before = m_slots;
    auto previous = [&before](int id) -> const UserSlot* {
        for (const UserSlot& slot : before)
            if (slot.id == id)
                return &slot;
        return nullptr;
    };
    for (int i = 0; i < 5; ++i) {
        UserSlot slot;
        // Users past the fifth get no entry. A slot without a user is reset to id 0, no name and
        // unchecked.
        if (i < users.size()) {
            slot.id = users[i].id;
            slot.name = users[i].name;
            // A check belongs to its user, not to the place in the list: when a user before him is
            // deleted, the one who moves up keeps his own.
            if (const UserSlot* was = previous(slot.id); was && m_menuBuiltOnce) {
                slot.checked = was->checked;
                slot.savedChecked = was->savedChecked;
            } else {
                slot.checked = slot.savedChecked = true;
                m_reminders.SetUserSound(slot.id, true);
            }
        }
        m_slots[i] = slot;
    }
    m_menuBuiltOnce = true;
    ShowSlots();
}

void CTrayIcon::ToggleUserSlot(int index) {
    if (index < 0 || index >= 5 || m_slots[index].id == 0)
        return;
    UserSlot& slot = m_slots[index];
    // Example: Mute All is on, and Ann and Bob were checked. Checking Ann turns Mute All off and
    // makes Ann sound. Bob stays unchecked and his saved check is cleared, so toggling Mute All on
    // and off later leaves him unchecked.
    slot.checked = !slot.checked;
    slot.savedChecked = slot.checked;
    if (slot.checked && m_muteAll) {
        m_muteAll = false;
        m_reminders.SetMuteAll(false);
        // The others stay unchecked in the menu, so they stay silent too: what the menu shows is what
        // sounds.
        for (UserSlot& other : m_slots) {
            if (&other == &slot || other.id == 0)
                continue;
            other.savedChecked = false;
            m_reminders.SetUserSound(other.id, false);
        }
    }
    m_reminders.SetUserSound(slot.id, slot.checked);
    ShowSlots();
}

void CTrayIcon::ToggleMuteAll() {
    m_muteAll = !m_muteAll;
    m_reminders.SetMuteAll(m_muteAll);
    // The reminders keep each user's setting meanwhile; the menu shows everyone unchecked.
    for (UserSlot& slot : m_slots) {
        if (m_muteAll) {
            // Turning Mute All on saves each check and then clears it; turning it off restores the
            // saved checks. Empty slots go through the same steps and stay unchecked.
            slot.savedChecked = slot.checked;
            slot.checked = false;
        } else {
            slot.checked = slot.savedChecked;
        }
    }
    ShowSlots();
}

void CTrayIcon::ShowSlots() {
    for (int i = 0; i < 5; ++i) {
        m_userActions[i]->setText(MenuText(m_slots[i].name));
        m_userActions[i]->setEnabled(m_slots[i].id != 0);
        m_userActions[i]->setChecked(m_slots[i].checked);
    }
    m_muteAllAction->setChecked(m_muteAll);
}

void CTrayIcon::SetMenuBlocked(bool blocked) {
    // Skipped when nothing changes, so the menu is swapped only on a real change.
    if (m_menuBlocked == blocked)
        return;
    m_menuBlocked = blocked;
    // Removing the menu from the icon does not delete it; unblocking hands the same menu back.
    m_icon->setContextMenu(blocked ? nullptr : m_menu);
}

void CTrayIcon::EnableTip(bool enabled) {
    m_tip->setEnabled(enabled);
}
