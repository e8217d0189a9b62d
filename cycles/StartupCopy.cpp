/*
 * Runs the daily safety copy on a worker thread and hands its outcome back to the receiver's
 * thread through a queued call, where a failure is shown and then `done` runs. Start and the
 * destructor both join the previous worker first, so at most one copy is in flight.
 */
#include "StartupCopy.h"

#include "Messages.h"

#include <QMetaObject>

CStartupCopy::~CStartupCopy() {
    Wait();
}

void CStartupCopy::Start(const QString& home, QObject* receiver, std::function<void(const SafetyCopy::Outcome&)> done) {
    // This join has to come first: move-assigning a new thread onto a still-joinable std::thread
    // calls std::terminate.
    Wait();
    QPointer<QObject> target(receiver);
    m_worker = std::thread([home, target, done = std::move(done)] {
        const SafetyCopy::Outcome outcome = SafetyCopy::KeepDailyCopy(home);
        // The receiver may be destroyed while the copy runs; QPointer then reads null and the
        // outcome is dropped, failure text and `done` included.
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target.data(),
            [outcome, done] {
                if (!outcome.ok)
                    Messages::Refuse(FailureText(outcome.reason));
                if (done)
                    done(outcome);
            },
            Qt::QueuedConnection);
    });
}

void CStartupCopy::Wait() {
    if (m_worker.joinable())
        m_worker.join();
}

QString CStartupCopy::FailureText(const QString& reason) {
    return "Korvel could not keep today's safety copy of your database in the backups folder.\n" + reason +
           "\nYour data itself was not changed. Korvel tries again at its next start.";
}
