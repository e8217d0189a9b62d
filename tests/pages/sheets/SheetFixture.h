// What the workout sheet tests share: a seeded temporary home shown through the real host with the
// program's own controllers, a fixed today, and readers for the page and the tables.
#pragma once

#include "PageHarness.h"
#include "TempDatabase.h"

#include "Clock.h"

#include <QElapsedTimer>
#include <QTest>

inline const QDate kToday(2024, 3, 4);

class SheetFixture {
public:
    SheetFixture() { Clock::Fix(QDateTime(kToday, QTime(9, 0))); }
    ~SheetFixture() { Clock::Release(); }

    bool Open(const char* page) { return db.IsReady() && h.Open("START.HTM") && OpenSheet(page); }
    bool OpenSheet(const QString& page) { return h.Open(page) && WaitForSheet(page); }
    // The harness may come back before a heavy page's own onload has run, and with it the sheet's load;
    // the sheet is shown once its load has filled the status select (the page itself leaves it empty).
    bool WaitForSheet(const QString& page) {
        QElapsedTimer waited;
        waited.start();
        while (h.ShownPage() != page || h.Eval("document.getElementsByName('status')[0].options.length").toInt() == 0) {
            if (waited.elapsed() > 15000)
                return false;
            QTest::qWait(20);
        }
        return h.WaitIdle();
    }
    QString Val(const QString& name) { return h.Value(name).value_or("<none>"); }
    QString Text(const QString& selectName) {
        return h
            .Eval(QString("(function(){var s=document.getElementsByName('%1')[0];"
                          "return s.selectedIndex<0?'':s.options[s.selectedIndex].text;})()")
                      .arg(selectName))
            .toString();
    }
    QStringList OptionValues(const QString& selectName) {
        return h
            .Eval(QString("Array.from(document.getElementsByName('%1')[0].options).map(o => o.value)").arg(selectName))
            .toStringList();
    }
    QString Html(const QString& id) {
        return h.Eval(QString("document.getElementById('%1').innerText").arg(id)).toString();
    }
    qint64 Count(const QString& table, const QString& where = "") {
        return db.QueryInt("select count(*) from " + table + (where.isEmpty() ? "" : " where " + where)).value_or(-1);
    }
    QString Column(const QString& table, const QString& column, const QString& where) {
        return db.QueryText("select " + column + " from " + table + " where " + where).value_or("<none>");
    }
    QStringList Items(const QString& table, const QString& column, const QString& where) {
        return Column(table, column, where).split(',');
    }
    QString LastBox() { return h.dialogs.Boxes().empty() ? QString() : h.dialogs.Boxes().back().text; }

    TempDatabase db{TempDatabase::Content::Seeded};
    PageHarness h{{.programControllers = true, .home = db.Home()}};
};
