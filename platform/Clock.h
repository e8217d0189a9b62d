#pragma once

#include <QDate>
#include <QDateTime>

// Today and now, in local time. Tests fix both so that calendar rules give the same answer every day.
namespace Clock {

QDate Today();
QDateTime Now();

void Fix(const QDateTime& now);
void Release();

} // namespace Clock
