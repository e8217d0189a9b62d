// What the measurement sheet tests share: a seeded temporary home shown through the real host with the
// program's own controllers, a fixed today, a temporary folder of its own, and readers for the page
// and the tables.
#pragma once

#include "PageHarness.h"
#include "TempDatabase.h"

#include "Clock.h"
#include "MeasureUnits.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

inline const QDate kToday(2024, 3, 4);

class MeasurementSheet : public ::testing::Test {
protected:
    MeasurementSheet() {
        Clock::Fix(QDateTime(kToday, QTime(9, 0)));
        // The picture chosen but not stored waits in the temporary folder: this test's own.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QDir(db.Home()).filePath("tmp").toLocal8Bit());
        QDir().mkpath(db.Home() + "/tmp");
    }
    ~MeasurementSheet() override {
        Clock::Release();
        qputenv("TMPDIR", m_oldTmp);
    }
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(h.Open("START.HTM")); // the default user
    }

    // Shows the sheet and waits until its load has shown a measurement.
    bool OpenSheet() {
        if (!h.Open("MEASUREMENTS.HTM"))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (Val("tot_meas") == "0" || Val("tot_meas") == "<none>") {
            if (waited.elapsed() > 15000)
                return false;
            QTest::qWait(20);
        }
        return h.WaitIdle();
    }
    // Leaves the sheet for the start page, answering the save question if one is asked.
    void Leave() { ASSERT_TRUE(h.Open("START.HTM")); }

    QString Val(const QString& name) { return h.Value(name).value_or("<none>"); }
    double Stored(const QString& column, const QString& where = "ID = 2") {
        return db.QueryText("select " + column + " from MeasurementDB where " + where).value_or("nan").toDouble();
    }
    qint64 Count(const QString& table, const QString& where = "") {
        return db.QueryInt("select count(*) from " + table + (where.isEmpty() ? "" : " where " + where)).value_or(-1);
    }
    QStringList Boxes() { return h.dialogs.Texts(); }
    QString Thumbnail() { return h.Eval("document.getElementsByName('thumbimage')[0].src").toString(); }
    void SetUnits(int user, bool cm, bool kg) { MeasureUnits{cm, kg}.Store(user); }
    // Types a value into a field and leaves it, as a person would.
    void Type(const QString& name, const QString& value) { h.Change(name, value); }

    TempDatabase db{TempDatabase::Content::Seeded};
    PageHarness h{{.programControllers = true, .home = db.Home()}};

private:
    QByteArray m_oldTmp;
};
