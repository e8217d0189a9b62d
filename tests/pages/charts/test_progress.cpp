// Progress Across Cycles on a home where New Cycle has closed three cycles of a user and a fourth is running:
// each cycle's values checked against its own file's rows, read here straight with SQLite; the backups left
// byte for byte as they were; a backup that cannot be read listed with the reason while the others show.
#include "BackupFiles.h"
#include "Clock.h"
#include "CycleFixture.h"
#include "MeasureUnits.h"
#include "PageHarness.h"
#include "PrintCheck.h"
#include "ProcessState.h"
#include "TempDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using CycleFixture::Cycle;

constexpr int kCycles = 4; // three closed, one running
const double kPoundsPerKilo = 2.20462;
constexpr int kDaysApart = 90;
const char* const kDatedTables[] = {"DailyUpperBodyDB", "DailyLowerBodyDB", "DailyAerobicsDB", "DailyMealsDB",
                                    "MeasurementDB",    "IrrMeasDB",        "SleepDB"};
const QDate kFirstStart(2006, 1, 1); // where CycleFixture dates a cycle

QDate StartOf(int cycle) {
    return kFirstStart.addDays(kDaysApart * cycle);
}
// New Cycle closes cycle k on its 85th day.
QDate ClosedOn(int cycle) {
    return StartOf(cycle).addDays(84);
}

QByteArray Digest(const QString& file) {
    return QCryptographicHash::hash(TempDatabase::ReadFile(file), QCryptographicHash::Sha256);
}

// A measure and how the test reads it from a cycle's file: the rows of user 2 as (date, stored value), the
// days of the cycle they fall on, and the value shown (the user sees kilograms).
struct MeasureCase {
    const char* value;
    const char* sql; // date, value; workout rows give their date as the cycle's start plus day - 1
    std::function<double(double)> shown = [](double v) { return v; };
};

class ProgressPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(h.Open("START.HTM")); // the default user, 1
        ASSERT_TRUE(db.Exec("INSERT INTO WeightsDB VALUES (901, 20, 0, 32), (902, 25, 0, 32), (903, 30, 0, 32), "
                            "(904, 35, 0, 32)"));
        ASSERT_TRUE(MeasureUnits{.weightInKg = true}.Store(2));
        ASSERT_TRUE(db.Exec("INSERT OR REPLACE INTO ExSetupDB VALUES (1, 0, 0, 'Bench Press', ' ', 0, 32, 0)"));
        for (int k = 0; k < kCycles; ++k) {
            QMap<QString, qint64> arranged; // the last row of each table before the cycle is arranged
            for (const char* table : kDatedTables)
                arranged.insert(table,
                                db.QueryInt(QString("select coalesce(max(rowid), 0) from %1").arg(table)).value_or(0));
            ASSERT_EQ(CycleFixture::Arrange(db, anna), "");
            ASSERT_TRUE(Vary(k, arranged));
            if (k == kCycles - 1)
                break;
            Clock::Fix(QDateTime(ClosedOn(k), QTime(9, 30)));
            ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
            h.Change("AllUserCtrl", "2");
            h.dialogs.Answer(Dialogs::Answer::Yes);
            h.Click("CreateNewCycle");
            ASSERT_TRUE(QFile::exists(FileOf(k))) << h.dialogs.Texts().join('|').toStdString();
            Clock::Release();
        }
        ASSERT_EQ(h.dialogs.Boxes().size(), kCycles - 1); // only the questions: every cycle was closed
    }
    void TearDown() override { Clock::Release(); }

    // The arranged cycle moved to its own dates, with values of its own, so that no two cycles look alike.
    // Vitals and sleep outlive a cycle: only the rows just arranged move.
    bool Vary(int k, const QMap<QString, qint64>& arranged) {
        bool ok = true;
        for (const char* table : kDatedTables)
            ok = ok && db.Exec(QString("update %1 set date = date(date, '+%2 days') where rowid > ?")
                                   .arg(table)
                                   .arg(kDaysApart * k),
                               {arranged.value(table)});
        const QString from = StartOf(k).toString(Qt::ISODate);
        return ok &&
               db.Exec("update MeasurementDB set weight = weight - ? * (julianday(date) - julianday(?)) / 7 - ?, "
                       "waist = 34 - ?, fat = 20 - ? where UserID = 2",
                       {0.5 * k, from, 3 * k, k, k}) &&
               db.Exec("update MeasExtDB set Forearm = 11 + ? where MeasurementID in "
                       "(select ID from MeasurementDB where UserID = 2)",
                       {k}) &&
               db.Exec("update IrrMeasDB set SysBP = 130 - ? - (julianday(date) - julianday(?)) / 14, HR = 70 - ? "
                       "where UserID = 2 and date >= ?",
                       {2 * k, from, k, from}) &&
               db.Exec("update SleepDB set Hours = 6.5 + ? / 4.0, Quality = ? where UserID = 2 and date >= ?",
                       {k, k % 4, from}) &&
               // Exercise 1 in sets 1 and 2 of the chest (ExList1 '1,3,'), heavier each cycle; the actual
               // rows as planned but for the second set's weight.
               db.Exec("update DailyUpperBodyDB set SetWeights = ? || ',' || ? || ',' where UserID = 2",
                       {QString::number(901 + k), QString::number(901 + k)}) &&
               db.Exec("update DailyUpperBodyDB set SetWeights = ? || ',901,', Reps = '8,12,' "
                       "where UserID = 2 and category = 1 and day % 2 = 0",
                       {QString::number(901 + k)});
    }

    QString BackupName(int k) const { return BackupFiles::Name(anna.name, anna.user, ClosedOn(k)); }
    QString FileOf(int k) const { return db.Home() + '/' + BackupFiles::FileOf(BackupName(k)); }
    // The file of cycle k: a backup, or the live database for the running one.
    QString CycleFile(int k) const { return k < kCycles - 1 ? FileOf(k) : db.DatabaseFile(); }

    // The page's fields, one entry per cycle.
    QStringList Names() { return h.Value("pNames").value_or("").split('\n'); }
    QStringList Problems() { return h.Value("pProblems").value_or("").split('\n'); }
    QStringList Days() { return h.Value("pDays").value_or("").split(';'); }
    QStringList Values() { return h.Value("pValues").value_or("").split(';'); }
    // The table under the graph, row by row, cell texts joined by "|".
    QStringList TableRows() {
        return h
            .Eval("Array.from(document.querySelectorAll('#progressTable tbody tr')).map(r => "
                  "Array.from(r.cells).map(c => c.innerText.trim()).join('|'))")
            .toStringList();
    }
    int Lines() { return h.Eval("document.querySelectorAll('#progressGraph polyline').length").toInt(); }

    // What the page must show for a measure: each cycle's days and values from its own file's rows.
    void ExpectCycles(const MeasureCase& c) {
        SCOPED_TRACE(c.value);
        h.Change("measure", c.value);
        if (QString(c.value).startsWith("heaviest") || QString(c.value).startsWith("volume"))
            h.Change("exercise", "1");
        const QStringList days = Days(), values = Values();
        ASSERT_EQ(days.size(), kCycles);
        ASSERT_EQ(values.size(), kCycles);
        double bestGain = -1e9;
        int best = -1;
        QStringList expectedRows;
        for (int k = 0; k < kCycles; ++k) {
            QMap<int, double> expected; // the last row of a day wins
            for (const auto& [date, stored] : CycleFixture::DatedValuesIn(CycleFile(k), c.sql)) {
                const int day = int(StartOf(k).daysTo(date)) + 1;
                if (day >= 1 && day <= 84)
                    expected.insert(day, c.shown(stored));
            }
            ASSERT_FALSE(expected.isEmpty()) << "cycle " << k;
            QStringList shownDays = days[k].split(','), shownValues = values[k].split(',');
            ASSERT_EQ(shownDays.size(), expected.size()) << "cycle " << k;
            int n = 0;
            for (auto it = expected.cbegin(); it != expected.cend(); ++it, ++n) {
                EXPECT_EQ(shownDays[n].toInt(), it.key()) << "cycle " << k;
                EXPECT_NEAR(shownValues[n].toDouble(), it.value(), 1e-6) << "cycle " << k << " day " << it.key();
            }
            const double first = expected.first(), last = expected.last();
            const double change = std::round((last - first) * 100) / 100;
            expectedRows << QString("%1|%2|%3|%4|%5")
                                .arg(expected.firstKey())
                                .arg(expected.lastKey())
                                .arg(first, 0, 'f', 2)
                                .arg(last, 0, 'f', 2)
                                .arg((change > 0 ? "+" : "") + QString::number(change, 'f', 2));
            const double gain =
                (last - first) * (QString(c.value).startsWith("sleep") || QString(c.value).startsWith("heaviest") ||
                                          QString(c.value).startsWith("volume") || QString(c.value) == "forearm"
                                      ? 1
                                      : -1);
            if (gain > bestGain + 1e-9) {
                bestGain = gain;
                best = k;
            }
        }
        const QStringList rows = TableRows();
        ASSERT_EQ(rows.size(), kCycles);
        for (int k = 0; k < kCycles; ++k) {
            QStringList cells = rows[k].split('|');
            ASSERT_EQ(cells.size(), 7) << rows[k].toStdString();
            EXPECT_EQ(cells.mid(1, 5).join('|'), expectedRows[k]) << "cycle " << k;
            EXPECT_EQ(cells[6], k == best ? "★ Best cycle" : "") << "cycle " << k;
        }
        EXPECT_EQ(Lines(), kCycles);
    }

    TempDatabase db;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
    Cycle anna{.user = 2, .name = "Anna"};
};

TEST_F(ProgressPage, EachCycleShowsItsOwnRowsOnTheDaysOfItsCycle) {
    ProcessState::SetCurrentUserId(2);
    ASSERT_TRUE(h.Open("PROGRESS_REPORT.HTM"));
    EXPECT_EQ(Names(), QStringList({"Cycle closed 3/26/2006", "Cycle closed 6/24/2006", "Cycle closed 9/22/2006",
                                    "Current cycle"}));
    EXPECT_EQ(Problems(), QStringList(kCycles, ""));
    EXPECT_EQ(h.Value("pLabel"), "Body weight (kg)");

    const MeasureCase cases[] = {
        {"weight", "select date, weight from MeasurementDB where UserID = 2 order by date, ID",
         [](double pounds) { return pounds / kPoundsPerKilo; }},
        {"waist", "select date, waist from MeasurementDB where UserID = 2 order by date, ID"},
        {"fat", "select date, fat from MeasurementDB where UserID = 2 order by date, ID"},
        {"forearm", "select m.date, e.Forearm from MeasurementDB m join MeasExtDB e on e.MeasurementID = m.ID "
                    "where m.UserID = 2 order by m.date, m.ID"},
        // The index as the measurement report shows it: 703 w / h^2 with its tenth cut.
        {"bmi",
         "select m.date, m.weight * 703.0 / (e.Height * e.Height) from MeasurementDB m join MeasExtDB e "
         "on e.MeasurementID = m.ID where m.UserID = 2 order by m.date, m.ID",
         [](double index) { return std::floor(index * 10) / 10; }},
        // Vitals and sleep outlive a cycle: each file holds the cycles before it too.
        {"sysbp", "select date, SysBP from IrrMeasDB where UserID = 2 order by date, ID"},
        {"hr", "select date, HR from IrrMeasDB where UserID = 2 order by date, ID"},
        {"sleephours", "select date, Hours from SleepDB where UserID = 2 order by date, ID"},
        {"heaviest1", "select date, max(w.Weights) from DailyUpperBodyDB u join WeightsDB w on w.ID in "
                      "(cast(substr(u.SetWeights, 1, 3) as integer), cast(substr(u.SetWeights, 5, 3) as integer)) "
                      "where UserID = 2 and category = 1 group by u.rowid order by day"},
        {"volume1", "select date, "
                    "(select Weights from WeightsDB where ID = cast(substr(u.SetWeights, 1, 3) as integer)) * "
                    "cast(substr(u.Reps, 1, instr(u.Reps, ',') - 1) as integer) + "
                    "(select Weights from WeightsDB where ID = cast(substr(u.SetWeights, 5, 3) as integer)) * "
                    "cast(substr(u.Reps, instr(u.Reps, ',') + 1, length(u.Reps) - instr(u.Reps, ',') - 1) as integer) "
                    "from DailyUpperBodyDB u where UserID = 2 and category = 1 order by day"},
    };
    for (const MeasureCase& c : cases)
        ExpectCycles(c);
}

TEST_F(ProgressPage, ThePagePrintsItsGraphAndTableWithoutTheMenu) {
    ProcessState::SetCurrentUserId(2);
    ASSERT_TRUE(h.Open("PROGRESS_REPORT.HTM"));
    QTemporaryDir out;
    const QString pdf = out.filePath("progress.pdf");
    ASSERT_TRUE(PrintShownPageToPdf(h, pdf));
    const QString text = ProgramOutput("pdftotext", {"-layout", pdf, "-"});
    for (const char* expected : {"Progress Across Cycles", "(kg)", "Day of the cycle", "Cycle closed 3/26/2006",
                                 "Current cycle", "Best cycle"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Progress Reports")) << "the menu bar is not printed";
}

TEST_F(ProgressPage, InBackupModeTheBackupOnViewAndTheHomeDatabaseKeepTheirPlaces) {
    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    h.Change("backup", BackupName(1));
    h.dialogs.Answer(Dialogs::Answer::Ok);
    h.Click("View");
    ASSERT_TRUE(ProcessState::InBackupMode()) << h.dialogs.Texts().join('|').toStdString();

    ASSERT_TRUE(h.Open("PROGRESS_REPORT.HTM"));
    EXPECT_EQ(Names(), QStringList({"Cycle closed 3/26/2006", "Cycle closed 6/24/2006", "Cycle closed 9/22/2006",
                                    "Current cycle"}));
    EXPECT_EQ(Problems(), QStringList(kCycles, ""));
    ExpectCycles({"weight", "select date, weight from MeasurementDB where UserID = 2 order by date, ID",
                  [](double pounds) { return pounds / kPoundsPerKilo; }});

    ASSERT_TRUE(h.Open("NEWCYCLE.HTM"));
    h.Click("View"); // Restore
    EXPECT_FALSE(ProcessState::InBackupMode());
}

TEST_F(ProgressPage, TheBackupsAreOnlyReadNeverWritten) {
    // The second backup as a run ended while it was on view leaves it: its last change only in SQLite's log.
    ASSERT_TRUE(CycleFixture::LeaveInLog(
        FileOf(1),
        QString("update MeasurementDB set weight = 300 where date = '%1'").arg(StartOf(1).toString(Qt::ISODate))));
    ASSERT_GT(QFileInfo(FileOf(1) + "-wal").size(), 0);
    QMap<QString, QByteArray> before;
    for (int k = 0; k < kCycles - 1; ++k)
        before.insert(BackupName(k), Digest(FileOf(k)));
    const QByteArray log = Digest(FileOf(1) + "-wal");
    const QStringList filesBefore = QDir(db.Home() + "/res").entryList(QDir::Files);

    ProcessState::SetCurrentUserId(2);
    ASSERT_TRUE(h.Open("PROGRESS_REPORT.HTM"));
    for (const char* measure : {"bmi", "sysbp", "sleepquality", "volume0", "weight"})
        h.Change("measure", measure);
    // The change in the log is part of that cycle.
    EXPECT_NEAR(Values()[1].section(',', 0, 0).toDouble(), 300 / kPoundsPerKilo, 1e-5);
    ASSERT_TRUE(h.Open("START.HTM"));

    for (int k = 0; k < kCycles - 1; ++k)
        EXPECT_EQ(Digest(FileOf(k)), before.value(BackupName(k))) << BackupName(k).toStdString();
    // The log is not played into the file, and no other backup gets a log or its index beside it.
    EXPECT_EQ(Digest(FileOf(1) + "-wal"), log);
    EXPECT_EQ(QDir(db.Home() + "/res").entryList(QDir::Files), filesBefore);
}

TEST_F(ProgressPage, ABackupThatCannotBeReadIsListedWithTheReasonAndTheOthersShow) {
    // One backup whose header is overwritten, and one that is no database at all.
    QByteArray damaged = TempDatabase::ReadFile(FileOf(1));
    ASSERT_GT(damaged.size(), 8192);
    damaged.replace(0, 16, QByteArray(16, 'x'));
    ASSERT_TRUE(TempDatabase::WriteFile(FileOf(1), damaged));
    const QString notADatabase = db.Home() + "/res/" + BackupFiles::Name("Anna", 2, QDate(2005, 6, 1)) + ".mdb";
    ASSERT_TRUE(TempDatabase::WriteFile(notADatabase, "this is not a database"));

    ProcessState::SetCurrentUserId(2);
    ASSERT_TRUE(h.Open("PROGRESS_REPORT.HTM"));
    const QStringList problems = Problems();
    ASSERT_EQ(problems.size(), kCycles + 1);
    EXPECT_TRUE(problems[0].startsWith("The backup LumxBKAnna_2_1_6_2005.mdb could not be read: "))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[2].startsWith("The backup " + BackupName(1) + ".mdb could not be read: "))
        << problems[2].toStdString();
    for (int k : {1, 3, 4}) {
        EXPECT_EQ(problems[k], "") << k;
        EXPECT_EQ(Days()[k].split(',').size(), 12) << k; // a measurement a week
    }
    const QStringList rows = TableRows();
    ASSERT_EQ(rows.size(), kCycles + 1);
    EXPECT_EQ(rows[2].section('|', 1), problems[2]);
    EXPECT_EQ(Lines(), kCycles - 1);
    EXPECT_TRUE(h.dialogs.Boxes().size() == kCycles - 1) << "no box for a backup that cannot be read";
}

} // namespace
