#include "Clock.h"

#include <optional>

namespace {
std::optional<QDateTime> g_fixed;
}

namespace Clock {

QDate Today() {
    return Now().date();
}

QDateTime Now() {
    return g_fixed ? *g_fixed : QDateTime::currentDateTime();
}

void Fix(const QDateTime& now) {
    g_fixed = now;
}

void Release() {
    g_fixed.reset();
}

} // namespace Clock
