// What the report tests share: a seeded home shown through the real host with the program's own
// controllers, two users, and readers for the report's cells.
#pragma once

#include "SheetFixture.h"

#include "ProcessState.h"

#include <gtest/gtest.h>

class ReportFixture : public SheetFixture {
public:
    // Users 1 "Al" and 2 "Bea".
    bool AddUsers() {
        return db.Exec("insert into UserDB values (1, 'Al', 'goal', 0, 78)") &&
               db.Exec("insert into UserDB values (2, 'Bea', 'goal', 0, 78)");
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
