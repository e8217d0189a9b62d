// What the report tests share: a seeded home shown through the real host with the program's own
// controllers, two users, and readers for the report's cells.
#pragma once

#include "SheetFixture.h"

#include "ProcessState.h"

#include <gtest/gtest.h>

// "from, from + step, ..." for count items.
inline QString Numbers(int from, int count, int step = 1) {
    QStringList items;
    for (int n = 0; n < count; ++n)
        items << QString::number(from + n * step);
    return items.join(',');
}

class ReportFixture : public SheetFixture {
public:
    // Users 1 "Al" and 2 "Bea".
    bool AddUsers() {
        return db.Exec("insert into UserDB values (1, 'Al', 'goal', 0, 78)") &&
               db.Exec("insert into UserDB values (2, 'Bea', 'goal', 0, 78)");
    }
    // An upper-body row: repetitions 1..30 and intensities 101..130 by set cell, weight ids 2..31 (2.50 to
    // 75.00 kg), rests k mod 5.
    bool StoreUpper(int user, int day, int category, const QDate& date, const QString& start, const QString& end,
                    const QString& first, const QString& last, const QString& note) {
        QStringList rests;
        for (int k = 1; k <= 30; ++k)
            rests << QString::number(k % 5);
        return db.Exec("insert into DailyUpperBodyDB values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 32, ?)",
                       {day, date, start, end, first, last, Numbers(1, 30), Numbers(2, 30), rests.join(','),
                        Numbers(101, 30), category, note, user});
    }
    bool StoreAerobics(int user, int day, int category, int minutes, int exercise, const QString& intensities,
                       const QString& note = " ") {
        return db.Exec("insert into DailyAerobicsDB values ('2007-01-09', ?, '07:00:00', '07:30:00', ?, ?, ?, ?, ?, "
                       "0, 32, ?)",
                       {day, minutes, exercise, intensities, note, category, user});
    }
    // A day row: regular intervals 1 to 3 with the given meal IDs (-1: from the day's list) and times,
    // the others without foods; supplement 1 from its list at 21:00.
    bool StoreMealDay(int user, int day, int category, const QDate& date, int water, const QString& note,
                      const QList<int>& meals, const QStringList& times) {
        return db.Exec(
            "insert into DailyMealsDB (day, date, Water, Meal1, MealTime1, Meal2, MealTime2, Meal3, "
            "MealTime3, Meal4, MealTime4, Meal5, MealTime5, Meal6, MealTime6, Supp1, SuppTime1, category, "
            "Note, ID, Attribute, UserID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '15:00:00', 0, "
            "'17:00:00', 0, '19:00:00', -1, '21:00:00', ?, ?, 0, 32, ?)",
            {day, date, water, meals[0], times[0], meals[1], times[1], meals[2], times[2], category, note, user});
    }
    bool StoreMealLists(int user, int day, int category, int kind, const QStringList& lists) {
        QList<SqlValue> values{user * 1024 + day * 4 + category * 2 + kind};
        for (int n = 0; n < 6; ++n)
            values << (n < lists.size() ? lists[n] : QString());
        return db.Exec("insert into MealExtDB values (?, ?, ?, ?, ?, ?, ?, 0, 32)", values);
    }
    bool StoreMealPortions(int user, int day, int category, int protein, int carbs) {
        return db.Exec("insert into MealPortionsDB values (?, ?, ?, 1, 0, 0, 0, 32)",
                       {user * 512 + day * 2 + category, protein, carbs});
    }
    // Shows a report page; its load has run (and answered its boxes) when this returns.
    bool OpenReport(const QString& page) {
        if (!db.IsReady() || !h.Open(page))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (h.ShownPage() != page || Val("AllUserCtrl") == "<none>" ||
               h.Eval("document.getElementsByName('AllUserCtrl')[0].options.length").toInt() == 0) {
            if (waited.elapsed() > 15000)
                return false;
            QTest::qWait(20);
        }
        return h.WaitIdle();
    }
    // A cell's text exactly as written (a single blank stays one).
    QString Cell(const QString& id) {
        return h
            .Eval(
                QString("(function(){var e=document.getElementById('%1');return e?e.textContent:'<none>';})()").arg(id))
            .toString();
    }
    QStringList Cells(const QStringList& ids) {
        QStringList texts;
        for (const QString& id : ids)
            texts << Cell(id);
        return texts;
    }
    QString Attribute(const QString& name, const QString& attribute) {
        return h.Document().GetAttribute(name, attribute).value_or("<none>");
    }
    QStringList BoxTexts() { return h.dialogs.Texts(); }
    // Chooses an option as the user would, expecting the one "Not Yet Performed" box.
    void ChooseWithoutPlan(const QString& select, const QString& value) {
        h.dialogs.Answer(Dialogs::Answer::Ok);
        h.Change(select, value);
    }
};
