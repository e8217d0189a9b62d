#pragma once

#include <QDate>
#include <QDateTime>

// Today and now, in local time. Tests fix both so that calendar rules give the same answer every day.
namespace Clock {

QDate Today();
QDateTime Now();

// Now stands still at this time.
void Fix(const QDateTime& now);
// Now starts at this time and runs on as real time does (for timers, which wait in real time).
void RunFrom(const QDateTime& start);
void Release();

} // namespace Clock
