/*
 * Now gives the real local time unless a time has been set: Fix freezes it, RunFrom lets it
 * advance by an elapsed timer, and Release returns to real time. Today is taken from Now.
 */
#include "Clock.h"

#include <QElapsedTimer>

#include <optional>

namespace {
std::optional<QDateTime> g_fixed;
QElapsedTimer g_running; // valid while the fixed time runs on
} // namespace

namespace Clock {

QDate Today() {
    return Now().date();
}

QDateTime Now() {
    if (!g_fixed)
        return QDateTime::currentDateTime();
    return g_running.isValid() ? g_fixed->addMSecs(g_running.elapsed()) : *g_fixed;
}

void Fix(const QDateTime& now) {
    g_fixed = now;
    g_running.invalidate();
}

void RunFrom(const QDateTime& start) {
    g_fixed = start;
    g_running.start();
}

void Release() {
    g_fixed.reset();
    g_running.invalidate();
}

} // namespace Clock
