// The demo home as the generator makes it: the same clock gives the same home, it holds the cycles, the
// backup and the reminder the demo promises, and every record passes the checks its page applies.
#include "BackupFiles.h"
#include "CycleFixture.h"
#include "DemoHome.h"
#include "HomeFolder.h"
#include "PageHarness.h"
#include "ProcessState.h"
#include "ReminderData.h"
#include "ReminderPlan.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

const QDateTime kNow(QDate(2026, 3, 18), QTime(12, 0, 10));

struct Home {
    QTemporaryDir dir;
    QString path = dir.filePath("home");
    QString error;
    bool made = HomeFolder::Seed(path, &error) && DemoHome::Fill(path, kNow, DemoHome::PictureFolder(), &error);
    QString Database() const { return path + "/res/LumoraDB.mdb"; }
};

// Every row of every table of a database file, as text, with the binary columns hashed.
QStringList Rows(const QString& file) {
    QStringList rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto query = [&](const QString& sql, const std::function<void(sqlite3_stmt*)>& each) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            each(s);
        sqlite3_finalize(s);
    };
    QStringList tables;
    query("select name from sqlite_master where type = 'table' order by name", [&](sqlite3_stmt* s) {
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    });
    for (const QString& table : tables)
        query("select * from " + table + " order by rowid", [&](sqlite3_stmt* s) {
            QString row = table;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                row += '|' + (sqlite3_column_type(s, c) == SQLITE_BLOB
                                  ? QString(QCryptographicHash::hash(
                                                QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)),
                                                           sqlite3_column_bytes(s, c)),
                                                QCryptographicHash::Md5)
                                                .toHex())
                                  : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
            rows << row;
        });
    sqlite3_close(db);
    return rows;
}

qint64 Count(const QString& file, const QString& sql) {
    return CycleFixture::CountIn(file, sql).value_or(-1);
}

} // namespace

TEST(DemoHome, TheSameClockGivesTheSameHomeRowForRowAndPhotoForPhoto) {
    Home a, b;
    ASSERT_TRUE(a.made) << qPrintable(a.error);
    ASSERT_TRUE(b.made) << qPrintable(b.error);
    const QStringList rows = Rows(a.Database());
    EXPECT_GT(rows.size(), 1000);
    EXPECT_EQ(rows, Rows(b.Database()));
    EXPECT_EQ(CycleFixture::FolderFiles(a.path + "/images"), CycleFixture::FolderFiles(b.path + "/images"));
    EXPECT_EQ(QDir(a.path + "/res").entryList(QDir::Files), QDir(b.path + "/res").entryList(QDir::Files));
}

TEST(DemoHome, EachUserHasAWholeCycleAndTheFirstAnEarlierOneKeptAsTheNewCyclePageKeepsIt) {
    Home home;
    ASSERT_TRUE(home.made) << qPrintable(home.error);
    const QString db = home.Database();
    const QDate start = DemoHome::CycleStart(kNow.date());
    ASSERT_EQ(DemoHome::Users().size(), 2);
    for (const DemoHome::User& user : DemoHome::Users()) {
        const QString u = QString::number(user.id);
        SCOPED_TRACE(user.name.toStdString());
        // 84 planned days, done until yesterday; 72 workout days of the pattern, three of the past ones missed.
        EXPECT_EQ(Count(db, "select count(*) from DailyMealsDB where category = 0 and UserID = " + u), 84);
        EXPECT_EQ(Count(db, "select count(*) from DailyMealsDB where category = 1 and UserID = " + u), 77);
        const QString workouts = "(select UserID, category, day from DailyUpperBodyDB union all select UserID, "
                                 "category, day from DailyLowerBodyDB union all select UserID, category, day from "
                                 "DailyAerobicsDB)";
        EXPECT_EQ(Count(db, "select count(*) from " + workouts + " where category = 0 and UserID = " + u), 72);
        EXPECT_EQ(Count(db, "select count(*) from " + workouts + " where category = 1 and UserID = " + u), 66 - 3);
        EXPECT_EQ(Count(db, "select count(*) from " + workouts + " where category = 1 and day >= 78 and UserID = " + u),
                  0);
        EXPECT_EQ(Count(db, QString("select count(*) from DailyMealsDB where date < '%1' and UserID = %2")
                                .arg(start.toString(Qt::ISODate), u)),
                  0);
        EXPECT_EQ(Count(db, "select count(*) from MeasurementDB where UserID = " + u), DemoHome::MeasurementsPerUser);
        EXPECT_EQ(Count(db, "select count(*) from MeasBitmapDB b join MeasurementDB m on b.id = m.ID where "
                            "b.DataSize > 0 and m.UserID = " +
                                u),
                  DemoHome::MeasurementsPerUser);
        EXPECT_GT(Count(db, "select count(*) from IrrMeasDB where UserID = " + u), 20);
        EXPECT_GE(Count(db, "select count(*) from SleepDB where UserID = " + u), 78);
        EXPECT_EQ(Count(db, "select count(*) from UserMoreInfoDB where UserID = " + u), 1);
    }
    // A photo file for every measurement, the pictures the build drew.
    for (const QString& id : QStringList{"2", "24", "48"})
        EXPECT_TRUE(QFile::exists(home.path + "/images/" + id + "0.jpg")) << id.toStdString();
    // The foods come from the food table and are marked as taken from it.
    EXPECT_EQ(Count(db, "select count(*) from MealsSetupDB m join USDADB u on u.MEAL = m.meal and u.isAdded = 1"),
              Count(db, "select count(*) from MealsSetupDB"));
    EXPECT_GT(Count(db, "select count(*) from MealsSetupDB where category = 1"), 0);

    // The earlier cycle: one backup, listed by the page, holding that user alone with the whole cycle.
    const QStringList backups = QDir(home.path + "/res").entryList({"LumxBK*.mdb"});
    ASSERT_EQ(backups.size(), 1);
    const std::optional<BackupFiles::Listed> listed = BackupFiles::Parse(backups[0]);
    ASSERT_TRUE(listed);
    const DemoHome::User first = DemoHome::Users()[0];
    EXPECT_EQ(listed->value, BackupFiles::Name(first.name, first.id, start));
    const QString backup = home.path + "/res/" + backups[0];
    EXPECT_EQ(Count(backup, "select count(*) from UserDB"), 1);
    EXPECT_EQ(Count(backup, "select ID from UserDB"), first.id);
    EXPECT_EQ(Count(backup, "select count(*) from DailyMealsDB where category = 1"), 84);
    EXPECT_EQ(
        Count(backup, QString("select count(*) from DailyMealsDB where date >= '%1'").arg(start.toString(Qt::ISODate))),
        0);
    EXPECT_EQ(Count(backup, "select count(*) from MeasurementDB"), DemoHome::MeasurementsPerUser);
    EXPECT_EQ(QDir(home.path + '/' + listed->value).entryList({"*0.jpg"}).size(), DemoHome::MeasurementsPerUser);
}

TEST(DemoHome, TheRemindersPlanAMealOfTheFirstUserWithinAMinuteOfTheClockTheHomeWasMadeAt) {
    Home home;
    ASSERT_TRUE(home.made) << qPrintable(home.error);
    // The program's own reading of today's plans and its own choice of the next reminder.
    ProcessState::SetDatabaseFile(home.Database());
    CReminderData data;
    ASSERT_TRUE(data.IsConnected());
    const QList<MealDayRow> plans = data.Plans(kNow.date());
    ASSERT_EQ(plans.size(), 2);
    bool midnightFired = false;
    const ReminderPlan::Choice next = ReminderPlan::ChooseNext(plans, kNow.time(), midnightFired);
    ASSERT_TRUE(next.found());
    EXPECT_GT(next.seconds, 0);
    EXPECT_LE(next.seconds, 60);
    EXPECT_EQ(next.time, DemoHome::ReminderTime(kNow));
    QList<ReminderPlan::Item> items = ReminderPlan::CollectItems(plans, next.time);
    ReminderPlan::DescribeItems(items, data.Users(), data.MealNames());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].name, DemoHome::Users()[0].name);
    EXPECT_FALSE(items[0].text.trimmed().isEmpty());
    ProcessState::Reset();
}

TEST(DemoHome, TheReminderMinuteIsTheFirstWholeMinuteFifteenSecondsAhead) {
    const QDate d(2026, 3, 18);
    EXPECT_EQ(DemoHome::ReminderTime(QDateTime(d, QTime(12, 0, 10))), QTime(12, 1));
    EXPECT_EQ(DemoHome::ReminderTime(QDateTime(d, QTime(12, 0, 45))), QTime(12, 1));
    EXPECT_EQ(DemoHome::ReminderTime(QDateTime(d, QTime(12, 0, 46))), QTime(12, 2));
    EXPECT_EQ(DemoHome::ReminderTime(QDateTime(d, QTime(12, 0, 0))), QTime(12, 1));
}

// Every record of every sheet, shown by the program's own controllers, passes the page's own checks: each
// field's check as leaving it runs it, and the check before saving. A check that fails shows its message,
// which no test answers.
namespace {

struct Sheet {
    const char* page;
    const char* table;    // where the records are
    const char* selector; // the select that shows a record
    const char* check;    // the page's check before saving
    bool categories;      // a plan and an actual of each day
    const char* plan = "Plan";
    const char* actual = "Actual";
};

const Sheet kSheets[] = {
    {"DAILYEXEC1.HTM", "DailyUpperBodyDB", "day", "before_saving_dailyexec1", true},
    {"DAILYEXEC2.HTM", "DailyLowerBodyDB", "day", "before_saving_dailyexec2", true},
    {"DAILYAERO.HTM", "DailyAerobicsDB", "day", "before_saving_dailyaero", true},
    {"DAILYMEAL.HTM", "DailyMealsDB", "day", "before_saving_dailymeal", true, "0", "1"},
    {"MEASUREMENTS.HTM", "MeasurementDB", "MeasureNo", "before_saving_measurements", false},
    {"OPTMEASUREMENTS.HTM", "IrrMeasDB", "MeasureNo", nullptr, false},
    {"SLEEP.HTM", "SleepDB", "MeasureNo", nullptr, false},
};

const char* const kRunChecks = R"(
(function () {
    var fields = document.querySelectorAll('input, select, textarea');
    for (var i = 0; i < fields.length; i++)
        if (typeof fields[i].onblur === 'function')
            fields[i].onblur();
    var check = window['%1'];
    var passed = typeof check === 'function' ? check() !== false : true;
    var found = document.getElementsByName('error_found')[0];
    var error = found ? String(found.value) : '0';
    korvel_set('save_move', '0');
    return passed && error === '0' ? 'ok' : 'failed, error_found ' + error;
})())";

// The key column of the rows, in order.
QStringList Keys(const QString& file, const QString& key, const QString& table, const QString& where) {
    QStringList keys;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QString("select %1 from %2 where %3 order by %1").arg(key, table, where).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW)
        keys << QString::number(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return keys;
}

class DemoSheets : public ::testing::TestWithParam<Sheet> {};

} // namespace

TEST_P(DemoSheets, EveryRecordPassesThePagesChecks) {
    const Sheet sheet = GetParam();
    static Home* home = nullptr; // one home for every sheet: making it is the slow part
    if (!home)
        home = new Home;
    ASSERT_TRUE(home->made) << qPrintable(home->error);
    PageHarness h({.programControllers = true, .home = home->path});
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_TRUE(h.Open(sheet.page));
    int records = 0;
    for (const DemoHome::User& user : DemoHome::Users()) {
        // A plan is shown without a question; an actual only once the day shown has one (a missed day's
        // actual offers to perform the earliest missed day first, as it should).
        if (sheet.categories)
            h.Change("category", sheet.plan);
        h.Change("AllUserCtrl", QString::number(user.id));
        for (int category = 0; category <= (sheet.categories ? 1 : 0); ++category) {
            const QString where = QString("UserID = %1%2")
                                      .arg(user.id)
                                      .arg(sheet.categories ? QString(" and category = %1").arg(category) : QString());
            const QStringList keys = Keys(home->Database(), sheet.categories ? "day" : "ID", sheet.table, where);
            ASSERT_FALSE(keys.isEmpty()) << sheet.table << " user " << user.id << " category " << category;
            if (sheet.categories) {
                h.Change("day", keys[0]);
                h.Change("category", category ? sheet.actual : sheet.plan);
            }
            for (int n = 0; n < keys.size(); ++n) {
                // Days are chosen by their number; entries by their place in the list (1 is the first).
                const QString value = sheet.categories ? keys[n] : QString::number(n + 1);
                h.Change(sheet.selector, value);
                ASSERT_TRUE(h.WaitIdle());
                ASSERT_EQ(h.Value(sheet.selector).value_or(""), value) << sheet.page << " user " << user.id;
                const QVariant result = h.Eval(QString(kRunChecks).arg(sheet.check ? sheet.check : ""));
                ASSERT_TRUE(h.WaitIdle());
                EXPECT_EQ(result.toString(), "ok") << sheet.page << " user " << user.id << " category " << category
                                                   << " record " << value.toStdString();
                ASSERT_TRUE(h.dialogs.Boxes().empty()) << sheet.page << " record " << value.toStdString() << ": "
                                                       << h.dialogs.Boxes()[0].text.toStdString();
                ++records;
            }
        }
    }
    EXPECT_GT(records, 20);
}

INSTANTIATE_TEST_SUITE_P(Pages, DemoSheets, ::testing::ValuesIn(kSheets),
                         [](const ::testing::TestParamInfo<Sheet>& info) {
                             return QString(info.param.page).section('.', 0, 0).toStdString();
                         });
