#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

// Tells when the wall clock jumps: someone set the system time, or the machine woke from sleep (the
// program's timers count running time only, so after a sleep they would all be late).
class TimeChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit TimeChangeWatcher(QObject* parent = nullptr);
    ~TimeChangeWatcher() override;

signals:
    void changed();

private:
    void ArmClockSetNotice();
    void OnClockSet();
    void CheckDrift();
    void StartDriftBase();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_driftCheck;
    QElapsedTimer m_running;
    qint64 m_wallAtStart = 0;
};
