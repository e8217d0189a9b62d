#pragma once

#include "SafetyCopy.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <thread>

// The daily safety copy at the first start of a day. It runs on a worker thread with connections of its own,
// so the window and its first page never wait for it; its outcome comes back to the thread that started it,
// where a failure is said once, in plain words, through the message boxes. The object waits for the worker
// when it goes (the program's end), so a copy is never cut off by the program tearing down.
class CStartupCopy {
public:
    CStartupCopy() = default;
    ~CStartupCopy();
    CStartupCopy(const CStartupCopy&) = delete;
    CStartupCopy& operator=(const CStartupCopy&) = delete;

    // Starts the copy of home's database unless one was made today. `receiver` is the object on the
    // starting thread that the outcome is delivered through (the main frame); `done`, when given, is called
    // there after the failure (if any) was said.
    void Start(const QString& home, QObject* receiver, std::function<void(const SafetyCopy::Outcome&)> done = {});
    // Waits for the worker (tests, the program's end).
    void Wait();

    // The sentence the user reads when the copy failed.
    static QString FailureText(const QString& reason);

private:
    std::thread m_worker;
};
