#pragma once

#include "ReminderData.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Today's meal reminders. They keep their own connection, find the earliest planned meal or supplement
// still ahead, arm one timer for it and, when it fires, sound the alarm tones (unless muted), bring the
// window forward and have the Meal Alarm dialog list every user's meals due at that time. They plan
// again after every alarm, at midnight, when the system time changes, when another program changed the
// database and when the daily meal sheet stored a day.
//
// No wait blocks the window: the second that planning waits before it reads the day is a single-shot
// timer, and a second request while one waits only restarts it. That second also keeps an alarm from
// coming twice: the plan after an alarm reads the clock past the alarm's minute.
class CMealReminders : public QObject {
    Q_OBJECT
public:
    // The timers, by the ids the program has always given them.
    static constexpr int kReminderTimer = 1;         // the next reminder
    static constexpr int kMidnightTimer = 999;       // the next 24:00: plan the new day
    static constexpr int kMidnightMinuteTimer = 100; // the end of the first minute after midnight
    static constexpr int kSettleMs = 1000;

    // Opens the connection, arms the midnight timer and plans today's reminders.
    explicit CMealReminders(QObject* parent = nullptr);
    ~CMealReminders() override;

    // --- The tray menu ---
    // Reads the user list again (the tray menu's Users List shows it).
    const QList<ReminderUser>& ReloadUsers();
    const QList<ReminderUser>& Users() const { return m_users; }
    // Whether an alarm of this user alone sounds; every user sounds until told otherwise.
    void SetUserSound(int userId, bool enabled);
    bool UserSound(int userId) const { return m_sound.value(userId, true); }
    void SetMuteAll(bool on) { m_muteAll = on; }
    bool MuteAll() const { return m_muteAll; }
    // On from midnight until the minute after it is over; the tray menu is not shown meanwhile.
    bool MidnightMinute() const { return m_midnightMinute; }

    // --- Planning again ---
    // Another program changed the database (the refresh message 0xBEC4 with 2 or 3).
    void Refresh();
    // The system time was set.
    void TimeChanged();
    // The daily meal sheet stored a day: the pending reminder is dropped at once, and the plan is made
    // again a second later, so a changed plan takes effect.
    void MealDayStored();

    // --- What an alarm does besides its tones (the window sets these) ---
    std::function<void()> bringToFront;
    std::function<void(const QString& alarmText)> showAlarm;

    // --- State, for tests and the benchmark ---
    bool IsArmed(int timer) const;
    // The time the timer was last armed for, in milliseconds.
    int ArmedFor(int timer) const;
    int AlarmHour() const { return m_alarmHour; }
    int AlarmMinute() const { return m_alarmMinute; }
    const QString& AlarmText() const { return m_alarmText; }
    bool PlanWaiting() const { return m_settle.isActive() || m_storedWait.isActive(); }

signals:
    // A plan has read the day and armed what it found (nothing, when nothing lies ahead).
    void planned();
    void midnightMinuteChanged(bool on);

private:
    const QTimer* Timer(int id) const;
    void Plan();
    void PlanNow();
    void CancelPending();
    void ArmMidnight();
    void OnReminder();
    void OnMidnight();
    void OnMidnightMinuteOver();
    void SetMidnightMinute(bool on);

    CReminderData m_data;
    QList<ReminderUser> m_users;
    QHash<int, bool> m_sound;
    bool m_muteAll = false;
    bool m_midnightFired = false;
    bool m_midnightMinute = false;
    int m_alarmHour = -1;
    int m_alarmMinute = -1;
    QString m_alarmText;
    QTimer m_reminder;
    QTimer m_midnight;
    QTimer m_midnightMinuteTimer;
    QTimer m_settle;     // the second before a plan reads the day
    QTimer m_storedWait; // the second after the meal sheet stored a day
};
