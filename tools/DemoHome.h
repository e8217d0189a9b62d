#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

// The demo home: a home filled with what two people would have after most of a twelve-week cycle, so that
// every page, report and graph has something to show. Everything comes from a fixed seed and the clock
// given, so the same clock gives the same home, row for row:
//  - two users, each on day TodayDay of a cycle: every day planned, the past days done (with a few missed
//    days), weights rising every two weeks; meals of foods copied from the food table, weekly measurements
//    with a photo each, vitals twice a week and sleep every night;
//  - for the first user an earlier cycle, kept as the New Cycle page keeps one (a backup with its photos);
//  - today's meal plan of the first user with a meal at ReminderTime(now), so that a reminder comes soon
//    after the program starts.
// The photos are pictures drawn at build time (DrawPictures), figures without a face: no real person.
namespace DemoHome {

struct User {
    int id;
    QString name;
};
// The users, in id order.
QList<User> Users();

// The cycle day that is today (the days after it are planned only).
inline constexpr int TodayDay = 78;
inline constexpr int MeasurementsPerUser = 12;
// Pictures per user that DrawPictures makes: one for each weekly measurement of a cycle.
inline constexpr int PicturesPerUser = 13;

// The first day of the users' current cycle.
QDate CycleStart(const QDate& today);
// The meal time of today's plan that the reminder is for: the first whole minute at least 15 seconds after
// now, so that a program started at once reminds within about a minute. Just before midnight the minute
// falls on the next day, and the reminder does not come.
QTime ReminderTime(const QDateTime& now);

// Draws the pictures into folder (made if missing): "<user id>-<n>.jpg", n from 1 to PicturesPerUser.
bool DrawPictures(const QString& folder, QString* error);
// The folder of the pictures the build drew, beside the template of a new home.
QString PictureFolder();

// Fills home, which holds a seeded database with no user (HomeFolder::Seed), from pictures. The earlier
// cycle is put away by the program's own New Cycle, which registers the data source as every first cursor
// does: that happens in a data-source file of its own, never in the user's. Leaves the working directory and
// the process's database state as it found them. False with a reason on any failure.
bool Fill(const QString& home, const QDateTime& now, const QString& pictures, QString* error);

} // namespace DemoHome
