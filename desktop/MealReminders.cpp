/*
 * Drives today's meal reminders with five single-shot precise timers, all wired in the constructor
 * to member handlers. Every replan goes through Plan, which reloads the users and starts the
 * settle timer; only when that second is over does PlanNow read the day's rows and arm the
 * reminder timer for what ReminderPlan::ChooseNext picks. OnReminder lists what is due at the
 * armed minute, sounds and shows it, and plans again, while OnMidnight re-arms itself for the next
 * midnight and replans the new day. m_midnightFired is shared between them: ArmMidnight clears it
 * and ChooseNext sets it once a 00:00 interval has been taken.
 */
#include "MealReminders.h"

#include "Clock.h"
#include "ReminderPlan.h"
#include "Tones.h"

#include <cstdio>

namespace {

// The alarm: twenty tones of 100 ms, 900 and 600 Hz in turn.
Tones::Sequence AlarmTones() {
    // Even indices get 900 Hz and odd ones 600 Hz, so the two seconds of tones start high and end
    // low.
    Tones::Sequence tones;
    for (int i = 0; i < 20; ++i)
        tones.append({i % 2 == 0 ? 900 : 600, 100});
    return tones;
}

void Trace(const char* line) {
    std::fprintf(stderr, "%s\n", line);
}

// Every timer is single-shot: each handler decides for itself whether and when its timer runs
// again.
void SetUpTimer(QTimer& timer, CMealReminders* reminders, void (CMealReminders::*handler)()) {
    timer.setSingleShot(true);
    // A coarse timer may fire a little early, and an alarm that fires before its minute would be planned
    // and sounded a second time.
    timer.setTimerType(Qt::PreciseTimer);
    // The reminders are the context object, so the connection goes away with them; the handler may
    // be any member function that takes no arguments.
    QObject::connect(&timer, &QTimer::timeout, reminders, [reminders, handler] { (reminders->*handler)(); });
}

} // namespace

CMealReminders::CMealReminders(QObject* parent) : QObject(parent) {
    SetUpTimer(m_reminder, this, &CMealReminders::OnReminder);
    SetUpTimer(m_midnight, this, &CMealReminders::OnMidnight);
    SetUpTimer(m_midnightMinuteTimer, this, &CMealReminders::OnMidnightMinuteOver);
    // m_settle runs PlanNow, but m_storedWait runs Plan, which starts m_settle again: after a
    // stored meal day the rows are read about two seconds later, not one.
    SetUpTimer(m_settle, this, &CMealReminders::PlanNow);
    SetUpTimer(m_storedWait, this, &CMealReminders::Plan);
    m_settle.setInterval(kSettleMs);
    m_storedWait.setInterval(kSettleMs);
    ArmMidnight();
    Plan();
}

CMealReminders::~CMealReminders() = default;

// Only these three ids have a timer; the settle and stored-wait timers, like any other id, give
// false from IsArmed and -1 from ArmedFor.
const QTimer* CMealReminders::Timer(int id) const {
    switch (id) {
    case kReminderTimer:
        return &m_reminder;
    case kMidnightTimer:
        return &m_midnight;
    case kMidnightMinuteTimer:
        return &m_midnightMinuteTimer;
    default:
        return nullptr;
    }
}

bool CMealReminders::IsArmed(int timer) const {
    const QTimer* t = Timer(timer);
    return t && t->isActive();
}

int CMealReminders::ArmedFor(int timer) const {
    const QTimer* t = Timer(timer);
    return t ? t->interval() : -1;
}

const QList<ReminderUser>& CMealReminders::ReloadUsers() {
    m_users = m_data.Users();
    // A user added since is heard; a user deleted takes his setting along, so an id given again to a new
    // user starts heard too.
    QHash<int, bool> sound;
    for (const ReminderUser& user : m_users)
        sound.insert(user.id, m_sound.value(user.id, true));
    m_sound = sound;
    return m_users;
}

void CMealReminders::SetUserSound(int userId, bool enabled) {
    m_sound.insert(userId, enabled);
}

void CMealReminders::Refresh() {
    // Only the reminder timer stops; midnight keeps its arming, and a plan already waiting is
    // simply restarted by Plan.
    CancelPending();
    Plan();
}

void CMealReminders::TimeChanged() {
    CancelPending();
    ArmMidnight();
    Plan();
}

void CMealReminders::MealDayStored() {
    CancelPending();
    m_storedWait.start();
}

void CMealReminders::CancelPending() {
    m_reminder.stop();
}

void CMealReminders::ArmMidnight() {
    const QTime now = Clock::Now().time();
    // Counts to the next 00:00:00. At 22:15:30 it is ((23 - 22) * 60 + (60 - 15)) * 60 - 30 = 6270
    // s; at exactly 00:00:00 it is a full 86400 s, still within an int of milliseconds.
    m_midnight.start((((23 - now.hour()) * 60 + (60 - now.minute())) * 60 - now.second()) * 1000);
    m_midnightFired = false;
}

void CMealReminders::Plan() {
    ReloadUsers();
    m_settle.start();
}

void CMealReminders::PlanNow() {
    const QDateTime now = Clock::Now();
    // The date and time are taken when the settle second ends, not when the plan was asked for.
    const QList<MealDayRow> rows = m_data.Plans(now.date());
    if (rows.isEmpty()) {
        emit planned(); // a reminder already armed stays armed
        return;
    }
    // ChooseNext may set m_midnightFired, which stays set until the next ArmMidnight, so a 00:00
    // interval is taken once a day.
    const ReminderPlan::Choice choice = ReminderPlan::ChooseNext(rows, now.time(), m_midnightFired);
    if (choice.found()) {
        m_alarmHour = choice.time.hour();
        m_alarmMinute = choice.time.minute();
        // ChooseNext only accepts non-negative waits of at most a day, so the milliseconds fit in
        // an int.
        m_reminder.start(int(choice.seconds * 1000));
    }
    emit planned();
}

void CMealReminders::OnReminder() {
    Trace("daily alarm");
    m_reminder.stop();
    if (m_alarmHour < 0 || m_alarmHour > 24 || m_alarmMinute < 0 || m_alarmMinute > 59)
        return;
    // The rows are read again rather than kept from the plan that armed the timer, so edits made
    // meanwhile count.
    QList<ReminderPlan::Item> items =
        ReminderPlan::CollectItems(m_data.Plans(Clock::Today()), QTime(m_alarmHour % 24, m_alarmMinute));
    if (items.isEmpty()) {
        // The plan changed since the timer was armed and nothing is due any more: no empty alarm.
        Plan();
        return;
    }
    // ReloadUsers also refreshes m_users and the sound settings before the names go into the
    // items.
    ReminderPlan::DescribeItems(items, ReloadUsers(), m_data.MealNames());
    const QString text = ReminderPlan::AlarmText(items, m_alarmHour, m_alarmMinute);
    // The tones are left out when everything is muted, or when all items belong to one user whose
    // sound is off; with two or more users the alarm sounds even if each of them is silenced.
    const bool onlyUserSilenced = ReminderPlan::DistinctUsers(items) == 1 && !UserSound(items.front().userId);
    if (!m_muteAll && !onlyUserSilenced)
        Tones::Play(AlarmTones());
    if (bringToFront)
        bringToFront();
    m_alarmText = text;
    Plan();
    if (showAlarm)
        showAlarm(text);
}

void CMealReminders::OnMidnight() {
    const QTime now = Clock::Now().time();
    // The midnight timer may land after 00:00; only a landing inside that minute starts the
    // midnight minute.
    const bool atMidnight = now.hour() == 0 && now.minute() == 0;
    if (atMidnight)
        Trace("alarm at 12");
    Trace("Killed Next day alarm");
    m_midnight.stop();
    CancelPending();
    ArmMidnight();
    Plan();
    if (atMidnight) {
        // Ends with the current minute: at 00:00:12 it waits 48 s.
        m_midnightMinuteTimer.start(60000 - now.second() * 1000);
        SetMidnightMinute(true);
    }
}

void CMealReminders::OnMidnightMinuteOver() {
    m_midnightMinuteTimer.stop();
    SetMidnightMinute(false);
}

// midnightMinuteChanged is emitted only when the value actually changes.
void CMealReminders::SetMidnightMinute(bool on) {
    if (m_midnightMinute == on)
        return;
    m_midnightMinute = on;
    emit midnightMinuteChanged(on);
}
