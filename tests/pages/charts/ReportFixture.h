// What the report and graph page tests share: a home with the default user and a second one, shown
// through the real host with the program's own controllers, and readers for the page.
#pragma once

#include "PageHarness.h"
#include "TempDatabase.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

class ReportFixture : public ::testing::Test {
protected:
    // The start page makes the default user (ID 1); a second user, Bea, has ID 2.
    bool Start() {
        return db.IsReady() && h.Open("START.HTM") && db.Exec("insert into UserDB values (2, 'Bea', 'g', 0, 78)");
    }
    // Shows the page and waits until `ready` (a script) holds: the page's own load has run by then.
    bool OpenPage(const QString& page, const QString& ready) {
        if (!h.Open(page))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (h.ShownPage() != page || !h.Eval(ready).toBool()) {
            if (waited.elapsed() > 15000)
                return false;
            QTest::qWait(20);
        }
        return h.WaitIdle();
    }
    QString Val(const QString& name) { return h.Value(name).value_or("<none>"); }
    QString Cell(const QString& id) {
        return h.Eval(QString("document.getElementById('%1').innerText").arg(id)).toString();
    }
    QStringList Cells(const QStringList& ids) {
        QStringList texts;
        for (const QString& id : ids)
            texts << Cell(id);
        return texts;
    }
    QStringList Options(const QString& select) {
        return h.Eval(QString("Array.from(document.getElementsByName('%1')[0].options).map(o => o.value)").arg(select))
            .toStringList();
    }
    QStringList Boxes() { return h.dialogs.Texts(); }

    bool AddVital(int id, int user, const QString& date, double sys, double dia, const QString& note = " ") {
        return db.Exec("insert into IrrMeasDB values (?, ?, ?, ?, ?, 60, 95.5, 180, 1, 2, 3.25, ?, 0, 32)",
                       {id, user, date, sys, dia, note});
    }
    bool AddNight(int id, int user, const QString& date, const QString& sleep, const QString& wake, double hours,
                  int quality) {
        return db.Exec("insert into SleepDB values (?, ?, ?, ?, ?, ?, ?, 0, 0, 'slept', 0, 32)",
                       {id, user, date, sleep, wake, hours, quality});
    }

    // A body measurement: the paired values (left, right) of thighs, arms and calves, then chest, waist,
    // neck, hips, weight and fat.
    bool AddMeasurement(int id, int user, const QString& date, const QList<double>& values) {
        QList<SqlValue> parameters{date};
        for (double value : values)
            parameters << value;
        parameters << id << user;
        return db.Exec("insert into MeasurementDB values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', 0, 32, ?, ?)",
                       parameters);
    }

    TempDatabase db;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
};
