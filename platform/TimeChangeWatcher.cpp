#include "TimeChangeWatcher.h"

#include <QDateTime>
#include <QSocketNotifier>

#include <cstdlib>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <climits>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace {
// How far the wall clock may drift from the running time before it counts as a jump, and how often
// that is looked at: a sleep or a set clock is noticed within this check's period.
constexpr qint64 kDriftMs = 2000;
constexpr int kDriftCheckMs = 10000;
} // namespace

TimeChangeWatcher::TimeChangeWatcher(QObject* parent) : QObject(parent) {
#ifdef Q_OS_LINUX
    // The kernel cancels an absolute timer of the real-time clock when that clock is set, which is the
    // system's own "time changed" notice.
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        ArmClockSetNotice();
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &TimeChangeWatcher::OnClockSet);
    }
#endif
    StartDriftBase();
    m_driftCheck.setInterval(kDriftCheckMs);
    connect(&m_driftCheck, &QTimer::timeout, this, &TimeChangeWatcher::CheckDrift);
    m_driftCheck.start();
}

TimeChangeWatcher::~TimeChangeWatcher() {
#ifdef Q_OS_LINUX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

void TimeChangeWatcher::ArmClockSetNotice() {
#ifdef Q_OS_LINUX
    itimerspec far{};
    far.it_value.tv_sec = INT_MAX; // never reached; only the cancellation matters
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
#endif
}

void TimeChangeWatcher::OnClockSet() {
#ifdef Q_OS_LINUX
    quint64 expirations = 0;
    if (::read(m_fd, &expirations, sizeof expirations) >= 0 || errno != ECANCELED)
        return;
    ArmClockSetNotice();
    StartDriftBase();
    emit changed();
#endif
}

void TimeChangeWatcher::StartDriftBase() {
    m_running.start();
    m_wallAtStart = QDateTime::currentMSecsSinceEpoch();
}

void TimeChangeWatcher::CheckDrift() {
    // Measured over one period only, so the clock's slow corrections never add up to a jump.
    const qint64 drift = (QDateTime::currentMSecsSinceEpoch() - m_wallAtStart) - m_running.elapsed();
    StartDriftBase();
    if (std::llabs(drift) >= kDriftMs)
        emit changed();
}
