/*
 * Fills a home folder's database with two demo users and their workouts, meals, sleep, vitals and
 * weekly measurements with photos. The values come from seeded generators, so the same clock gives
 * the same rows. Fill writes through its own SQLite connection. Its first transaction reads
 * exercise ids, copies foods and writes a complete earlier cycle for the first user. The New Cycle
 * code then backs that cycle up, and a second transaction writes both users' current cycles up to
 * today. Filler turns a Profile into rows, Measurement reads the photos DrawPictures made, and
 * Restore undoes process-wide changes on every return.
 */
#include "DemoHome.h"

#include "CommonFunc.h"
#include "BackupFiles.h"
#include "HomeFolder.h"
#include "MeasureImage.h"
#include "NewCycle.h"
#include "PhotoFiles.h"
#include "ProcessState.h"
#include "StrengthSets.h"
#include "WorkoutCalendar.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>

#include <sqlite3.h>

namespace DemoHome {

namespace {

constexpr int kNewRow = 78; // 'N': made on the desktop, not yet on the handheld
// Base seed: each cycle and each user's daily menus use their own offset from it.
constexpr quint32 kSeed = 20061;

// What sets two people's cycles apart. Weights are WeightsDB ids (2.5 lb steps), lengths inches.
struct Profile {
    int id;
    QString name;
    QString goal;
    QDate birth;
    int salutation;
    QTime workoutStart;
    std::array<int, 5> upperWeights; // the first set of each body part in week one
    std::array<int, 4> lowerWeights;
    int aerobicsExercise; // the n-th aerobics exercise of the catalogue
    int aerobicsMinutes;  // in week one; two more every week
    // Week-one values and their change per week; Measurement adds perWeek times (week +
    // weightOffset) plus a small jitter.
    double weight, weightPerWeek, fat, fatPerWeek;
    std::array<double, 10> lengths; // left thigh .. hips, as MeasurementDB orders them
    double lengthsPerWeek;          // waist and hips follow the weight; the arms grow a little
    int height;
    std::array<QTime, 6> meals;
    QTime bedtime, wakeup;
};

// The first profile also gets the earlier cycle, its backup and today's meal reminder, and is
// drawn as the slimming figure.
const Profile kProfiles[] = {
    {2,
     "Maya Lind",
     "Lose 12 pounds and run 5 km without stopping.",
     QDate(1988, 4, 12),
     1,
     QTime(18, 15),
     {18, 10, 18, 8, 8},
     {30, 26, 22, 20},
     1,
     20,
     164.0,
     -0.55,
     29.5,
     -0.3,
     {22.4, 22.5, 11.2, 11.3, 14.6, 14.5, 36.2, 31.5, 13.1, 40.8},
     -0.12,
     65,
     {QTime(7, 0), QTime(10, 0), QTime(12, 30), QTime(15, 30), QTime(18, 0), QTime(20, 30)},
     QTime(22, 45),
     QTime(6, 30)},
    {4,
     "Tom Berg",
     "Build strength: bench press my body weight by the end of the cycle.",
     QDate(1979, 9, 3),
     0,
     QTime(7, 0),
     {58, 30, 50, 24, 22},
     {74, 62, 54, 40},
     3,
     25,
     186.0,
     0.15,
     21.0,
     -0.2,
     {24.0, 24.2, 13.8, 13.9, 15.8, 15.7, 42.0, 35.5, 15.9, 40.2},
     0.05,
     71,
     {QTime(6, 15), QTime(9, 30), QTime(12, 0), QTime(15, 0), QTime(19, 0), QTime(21, 15)},
     QTime(23, 15),
     QTime(6, 0)},
};

// Foods copied from the food table, by their names there: the regular foods, then the supplements.
const char* const kFoods[] = {
    "Cereals, oats, regular and quick, not fortified, dry",            // 0
    "Bananas, raw",                                                    // 1
    "Yogurt, plain, whole milk, 8 grams protein per 8 ounce",          // 2
    "Egg, whole, cooked, hard-boiled",                                 // 3
    "Bread, whole-wheat, commercially prepared",                       // 4
    "Oranges, raw, all commercial varieties",                          // 5
    "Apples, raw, with skin",                                          // 6
    "Nuts, almonds",                                                   // 7
    "Chicken, broilers or fryers, breast, meat only, cooked, roasted", // 8
    "Rice, brown, long-grain, cooked",                                 // 9
    "Broccoli, cooked, boiled, drained, without salt",                 // 10
    "Fish, tuna, light, canned in water, drained solids",              // 11
    "Pasta, dry, enriched",                                            // 12
    "Spinach, raw",                                                    // 13
    "Lentils, mature seeds, cooked, boiled, without salt",             // 14
    "Sweet potato, cooked, baked in skin, flesh, without salt",        // 15
    "Carrots, raw",                                                    // 16
    "Cheese, cottage, creamed, large or small curd",                   // 17
    "Peanut butter, smooth style, with salt",                          // 18
    "Fish, salmon, Atlantic, farmed, raw",                             // 19
};
const char* const kSupplements[] = {
    "Fish oil, cod liver",                  // 0
    "Beverages, Protein powder whey based", // 1
};

// The foods of each regular interval, by index into kFoods; a day takes one of each interval's menus.
const QList<QList<QList<int>>> kMenus = {
    {{0, 1, 2}, {3, 4, 5}},                   // breakfast
    {{6}, {7}},                               // morning snack
    {{8, 9, 10}, {11, 12, 13}, {14, 15, 16}}, // lunch
    {{17}, {18, 4}},                          // afternoon snack
    {{19, 15, 13}, {8, 12, 10}},              // dinner
    {{2}, {}},                                // late snack, or nothing
};

const char* const kWorkoutNotes[] = {"Felt strong today.", "Short on time, kept the rests short.",
                                     "Good session, form first.", "Tired after a long day."};

// A connection of its own straight to the file (as the seed builder's), for the bulk of the rows.
class Db {
public:
    ~Db() { Close(); }
    bool Open(const QString& file) {
        // Opens an existing file read-write without creating it, so a missing database fails here.
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return Fail("cannot open " + file);
        sqlite3_busy_timeout(m_db, 3000);
        return true;
    }
    void Close() {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    // Only SQLITE_DONE counts as success, so a statement that yields a row fails; a failed prepare
    // has already recorded its error in Prepare.
    bool Exec(const char* sql, const QVariantList& values = {}) {
        sqlite3_stmt* statement = Prepare(sql, values);
        const bool ok = statement && sqlite3_step(statement) == SQLITE_DONE;
        if (statement && !ok)
            Fail(QString("%1: %2").arg(sql, sqlite3_errmsg(m_db)));
        sqlite3_finalize(statement);
        return ok;
    }
    // Takes the first column of the first row; no row or a NULL fails with "no value", so
    // aggregates that may be NULL need coalesce.
    std::optional<qint64> Int(const char* sql, const QVariantList& values = {}) {
        sqlite3_stmt* statement = Prepare(sql, values);
        std::optional<qint64> value;
        if (statement && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            value = sqlite3_column_int64(statement, 0);
        else if (statement)
            Fail(QString("%1: no value").arg(sql));
        sqlite3_finalize(statement);
        return value;
    }
    const QString& Error() const { return m_error; }
    // Only the first error is kept, so Fill reports the first thing that went wrong; returning
    // false lets callers write "return Fail(...)".
    bool Fail(const QString& why) {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }

private:
    // Binds by position (1-based): whole numbers and bools as 64-bit integers, bytes as a blob,
    // dates as yyyy-MM-dd, times as hh:mm:ss and anything else as its string. SQLITE_TRANSIENT
    // makes SQLite copy each buffer, because the byte arrays die at the end of their case.
    sqlite3_stmt* Prepare(const char* sql, const QVariantList& values) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            Fail(QString("%1: %2").arg(sql, sqlite3_errmsg(m_db)));
            return nullptr;
        }
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                sqlite3_bind_int64(statement, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(statement, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                BindText(statement, i + 1, v.toDate().toString("yyyy-MM-dd"));
                break;
            case QMetaType::QTime:
                BindText(statement, i + 1, v.toTime().toString("hh:mm:ss"));
                break;
            default:
                BindText(statement, i + 1, v.toString());
            }
        }
        return statement;
    }
    static void BindText(sqlite3_stmt* statement, int n, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(statement, n, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

    sqlite3* m_db = nullptr;
    QString m_error;
};

// The numbers behind the data: the same seed gives the same numbers in the same order.
class Dice {
public:
    explicit Dice(quint32 seed) : m_engine(seed) {}
    // Both ends are included; the engine's output is taken modulo the width, so Between(-2, 1)
    // gives -2, -1, 0 or 1.
    int Between(int low, int high) { return low + int(m_engine() % quint32(high - low + 1)); }
    bool OneIn(int n) { return Between(1, n) == 1; }
    double Jitter(double spread) { return Between(-100, 100) * spread / 100.0; }

private:
    std::mt19937 m_engine;
};

double Round(double value, int decimals) {
    const double scale = decimals == 1 ? 10.0 : 100.0;
    return std::round(value * scale) / scale;
}

// The catalogue ids of the foods copied, by their index in kFoods, then kSupplements.
struct Catalogue {
    QList<int> foods;
    QList<int> supplements;
};

// Exercise ids of the starter catalogue: the first and second of each muscle of a group.
struct Exercises {
    // Each pair holds a muscle's first exercise and its second, or the first again when the muscle
    // has only one; upper has five muscles and lower four.
    QList<std::pair<int, int>> upper, lower;
    QList<int> aerobics;
};

// Writes one user's cycle through a shared Db. The id counters are references owned by Fill, so
// vital and sleep ids keep rising across both Fillers, each id being the previous one plus two.
class Filler {
public:
    Filler(Db& db, const Catalogue& catalogue, const Exercises& exercises, int& measurementId, int& vitalId,
           int& sleepId)
        : m_db(db), m_catalogue(catalogue), m_exercises(exercises), m_measurementId(measurementId), m_vitalId(vitalId),
          m_sleepId(sleepId) {}

    // One cycle of the profile from start: plans for every day, the days before doneBefore done.
    bool Cycle(const Profile& p, const QDate& start, int doneBefore, int strengthOffset, double weightOffset,
               const QString& pictures, quint32 seed) {
        // One generator per cycle drives every way a done row differs from its plan; the order of
        // the draws below fixes every later value, so reordering the calls changes all the data.
        Dice dice(seed);
        QList<int> missed; // three workout days skipped, none in the first week
        while (missed.size() < 3) {
            // Draws from days 8 to doneBefore - 1 until three distinct workout days come up, so
            // doneBefore must leave at least three workout days from day 8 on.
            const int day = dice.Between(8, doneBefore - 1);
            if (WorkoutCalendar::IsWorkoutType(WorkoutCalendar::DefaultDayType(quint8(day))) && !missed.contains(day))
                missed << day;
        }
        for (int day = 1; day <= WorkoutCalendar::CycleDays; ++day) {
            const QDate date = start.addDays(day - 1);
            const int week = (day - 1) / 7;
            const quint8 type = WorkoutCalendar::DefaultDayType(quint8(day));
            // Category 0 is the plan and category 1 what was done. Every day gets a plan, only
            // days before doneBefore get a done row, and a missed day keeps its plan without a
            // done workout.
            for (int category = 0; category <= 1; ++category) {
                if (category == 1 && day >= doneBefore)
                    break;
                const bool done = category == 1;
                if (WorkoutCalendar::IsWorkoutType(type) && !(done && missed.contains(day)) &&
                    !Workout(p, type, day, date, week, category, strengthOffset, dice))
                    return false;
                if (!MealDay(p, day, date, category, dice))
                    return false;
            }
            // The bound includes doneBefore itself; the earlier cycle passes CycleDays + 1, which
            // qMin holds to the last day.
            if (day <= qMin(doneBefore, int(WorkoutCalendar::CycleDays))) { // today is measured and slept
                if (!Sleep(p, date, dice))
                    return false;
                // Vitals fall on days 1, 4, 8, 11 and so on; the measurement falls on the first
                // day of each week only.
                if ((day % 7 == 1 || day % 7 == 4) && !Vitals(p, date, week, dice))
                    return false;
                if (day % 7 == 1 && !Measurement(p, date, week, weightOffset, pictures, dice))
                    return false;
            }
        }
        return true;
    }

private:
    // Writes one aerobics or strength row. A plan row takes the profile's values as they are; a
    // done row starts 10 minutes early to 15 late and may carry a note and small deviations.
    bool Workout(const Profile& p, quint8 type, int day, const QDate& date, int week, int category, int strengthOffset,
                 Dice& dice) {
        const bool done = category == 1;
        const QString note =
            done && dice.OneIn(5) ? QString(kWorkoutNotes[dice.Between(0, 3)]) : QString(" "); // blank: no note
        const QTime start = p.workoutStart.addSecs(done ? 60 * dice.Between(-10, 15) : 0);
        if (type == WorkoutCalendar::AerobicsDay) {
            // Adds two minutes a week up to an hour, so the first profile plans 32 minutes in week
            // 6; a done session then moves by -5 to +3 minutes within 10 to 60.
            int minutes = qMin(60, p.aerobicsMinutes + 2 * week);
            if (done)
                minutes = qBound(10, minutes + dice.Between(-5, 3), 60);
            QString intensities;
            // Gives one level per minute, each followed by a comma. Twenty minutes in week 0 give
            // 4,5,6, then 6 fourteen times, then 4,4,4.
            for (int n = 1; n <= minutes; ++n) {
                // Warm up, a steady middle that gets harder over the cycle, cool down.
                int level = n <= 3 ? 3 + n : (n > minutes - 3 ? 4 : qMin(9, 6 + week / 4));
                if (done)
                    level = qBound(1, level + dice.Between(-1, 1), 10);
                intensities += QString::number(level) + ",";
            }
            // Weeks 3, 7 and 11 switch to the next aerobics exercise; value() gives 0 for an index
            // past the six that were read.
            const int exercise = m_exercises.aerobics.value(p.aerobicsExercise + (week % 4 == 3 ? 1 : 0));
            return m_db.Exec("INSERT INTO DailyAerobicsDB VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                             {date, day, start, start.addSecs(60 * minutes), minutes, exercise, intensities, note,
                              category, kNewRow, p.id});
        }
        const bool upper = type == WorkoutCalendar::UpperBodyDay;
        const auto& exercises = upper ? m_exercises.upper : m_exercises.lower;
        StrengthSheet sheet(int(exercises.size()));
        // One weight id is one 2.5 lb step, and every second week adds one id, so week 5 lifts two
        // ids more than week 0 before strengthOffset.
        const int progress = week / 2 + strengthOffset;
        // Each body part gets a 12-10-8-6 pyramid at rising weight, then 12 reps at the base
        // weight and 12 reps two ids lighter. For the first profile's first upper part in week 4
        // the weights are 20, 21, 22, 23, 20 and 18.
        static constexpr int kReps[6] = {12, 10, 8, 6, 12, 12};
        static constexpr int kStep[6] = {0, 1, 2, 3, 0, -2};
        static constexpr int kRest[6] = {1, 1, 1, 1, 0, 2};
        static constexpr int kIntensity[6] = {6, 7, 8, 9, 7, 6};
        for (int b = 0; b < sheet.BodyParts(); ++b) {
            BodyPartSlot& slot = sheet.Slot(b);
            slot.exercise = exercises[b].first;
            slot.lastExercise = exercises[b].second;
            const int base = upper ? p.upperWeights[b] : p.lowerWeights[b];
            for (int s = 0; s < StrengthSheet::kSets; ++s) {
                SetEntry& set = slot.sets[s];
                set.reps = kReps[s];
                set.weight = qMax(1, base + progress + kStep[s]);
                set.rest = kRest[s];
                set.intensity = kIntensity[s];
                if (done && dice.OneIn(4)) {
                    set.reps = qMax(1, set.reps - dice.Between(1, 2)); // the last reps did not come
                    set.intensity = qMin(10, set.intensity + 1);
                }
            }
        }
        if (upper)
            sheet.Slot(sheet.BodyParts() - 1).sets[5].rest = 0; // the session ends with its last set
        const QStringList lists = sheet.Columns();
        // 50 minutes plus two per body part: 60 for the five upper parts and 58 for the four
        // lower.
        const QTime end = start.addSecs(60 * (50 + 2 * sheet.BodyParts()));
        const char* sql = upper ? "INSERT INTO DailyUpperBodyDB VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"
                                : "INSERT INTO DailyLowerBodyDB VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)";
        return m_db.Exec(sql, {day, date, start, end, lists[0], lists[1], lists[2], lists[3], lists[4], lists[5],
                               category, note, kNewRow, p.id});
    }

    // Writes one day's meal row, its two food lists and its portions. The menu generator is seeded
    // from user and day alone, so plan and done rows pick the same menus and values. Only the
    // cycle's dice, used on done rows, drop foods and lower the first count.
    bool MealDay(const Profile& p, int day, const QDate& date, int category, Dice& dice) {
        // The day's menu is the plan's; what was eaten now and then differs from it.
        Dice menu(kSeed + quint32(p.id * 1000 + day));
        std::array<QString, 6> lists;
        for (int n = 0; n < 6; ++n) {
            // A done row drops an interval's last food one time in six; an empty interval stays
            // empty.
            QList<int> foods = kMenus[n][menu.Between(0, int(kMenus[n].size()) - 1)];
            if (category == 1 && !foods.isEmpty() && dice.OneIn(6))
                foods.removeLast();
            // Catalogue ids are joined with a trailing comma, so the first breakfast gives
            // "2,4,6,".
            for (int food : foods)
                lists[n] += QString::number(m_catalogue.foods[food]) + ",";
        }
        // Fish oil with breakfast; a protein shake half an hour after training on strength days.
        std::array<QString, 6> supplementLists;
        std::array<QTime, 6> supplementTimes{};
        supplementLists[0] = QString::number(m_catalogue.supplements[0]) + ",";
        supplementTimes[0] = p.meals[0];
        const quint8 type = WorkoutCalendar::DefaultDayType(quint8(day));
        if (type == WorkoutCalendar::UpperBodyDay || type == WorkoutCalendar::LowerBodyDay) {
            supplementLists[1] = QString::number(m_catalogue.supplements[1]) + ",";
            supplementTimes[1] = p.workoutStart.addSecs(90 * 60);
        }
        std::array<QTime, 6> times = p.meals;
        // Only the reminder user's planned row for the reminder day is changed; the default user 0
        // matches no profile, so an unset Filler writes no reminder.
        if (category == 0 && day == m_reminderDay && p.id == m_reminderUser)
            times = WithReminder(times, m_reminderTime);

        // The row holds day and date, then a value of 6 to 9 from the menu (up to 2 less on a done
        // row, kept within 4 to 12). Six meal and six supplement triples follow, then category, a
        // blank note, 0, the row marker and the user.
        QVariantList row{day, date, qBound(4, 8 + menu.Between(-2, 1) - (category ? dice.Between(0, 2) : 0), 12)};
        for (int n = 0; n < 6; ++n)
            row << -1 << times[n] << 0; // an interval left empty keeps its time, as the sheet keeps it
        for (int n = 0; n < 6; ++n)
            row << -1 << (supplementLists[n].isEmpty() ? QTime(0, 0) : supplementTimes[n]) << 0;
        row << category << QString(" ") << 0 << kNewRow << p.id;
        QString placeholders;
        // Placeholders are counted from the row (44 here), so the statement always matches what
        // was built.
        for (int n = 0; n < row.size(); ++n)
            placeholders += n ? ", ?" : "?";
        const QByteArray insert = ("INSERT INTO DailyMealsDB VALUES (" + placeholders + ")").toUtf8();
        if (!m_db.Exec(insert.constData(), row))
            return false;
        // Two list rows, regular foods as kind 0 and supplements as kind 1, each keyed by
        // CommonFunc::MealListId.
        for (int kind = 0; kind <= 1; ++kind) {
            const auto& l = kind == 0 ? lists : supplementLists;
            if (!m_db.Exec(
                    "INSERT INTO MealExtDB VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)",
                    {CommonFunc::MealListId(p.id, day, category, kind), l[0], l[1], l[2], l[3], l[4], l[5], kNewRow}))
                return false;
        }
        return m_db.Exec("INSERT INTO MealPortionsDB VALUES (?, ?, ?, ?, 0, 0, 0, ?)",
                         {CommonFunc::MealPortionsId(p.id, day, category), menu.Between(4, 6), menu.Between(3, 5),
                          menu.Between(3, 5), kNewRow});
    }

    // Writes one weekly measurement, its extra values and its photo under the next even id. Values
    // follow the trend at week + weightOffset. The earlier cycle passes -13, so its week 0 weight
    // is 164 + 0.55 × 13, about 171.2 before jitter. The photo comes from pictures/<user>-<week +
    // 1>.jpg, and a missing file fails the whole fill.
    bool Measurement(const Profile& p, const QDate& date, int week, double weightOffset, const QString& pictures,
                     Dice& dice) {
        m_measurementId += 2;
        const int id = m_measurementId;
        QVariantList row{date};
        for (int n = 0; n < 10; ++n) {
            // Arms (2, 3) and calves grow a little with training; waist and hips (7, 9) follow the weight.
            const double trend = (n == 7 || n == 9) ? p.lengthsPerWeek * 2 : (n < 6 ? 0.02 : p.lengthsPerWeek / 2);
            row << Round(p.lengths[n] + trend * (week + weightOffset) + dice.Jitter(0.1), 1);
        }
        row << Round(p.weight + p.weightPerWeek * (week + weightOffset) + dice.Jitter(0.6), 1)
            << Round(p.fat + p.fatPerWeek * (week + weightOffset) + dice.Jitter(0.2), 1)
            << (week == 0 ? QString("Start of the cycle.") : QString(" ")) << 0 << kNewRow << id << p.id;
        if (!m_db.Exec("INSERT INTO MeasurementDB VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", row))
            return false;
        // These values are derived without jitter or weightOffset: index 7 less 1.5 on the waist
        // trend, index 2 less 1.2, and index 8 divided by 2.2.
        if (!m_db.Exec("INSERT INTO MeasExtDB VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?)",
                       {id, p.height, Round(p.lengths[7] - 1.5 + p.lengthsPerWeek * 2 * week, 1),
                        Round(p.lengths[2] - 1.2, 1), Round(p.lengths[8] / 2.2, 1), kNewRow}))
            return false;
        const QString source = QString("%1/%2-%3.jpg").arg(pictures).arg(p.id).arg(week + 1);
        QImage picture;
        if (MeasureImage::Load(source, picture) != MeasureImage::LoadResult::Loaded)
            return m_db.Fail("cannot read the picture " + source);
        const std::optional<MeasureImage::GreyBitmap> bitmap = MeasureImage::HandheldBitmap(picture);
        if (!bitmap || !MeasureImage::CopyFile(source, PhotoFiles::PhotoPath(id)))
            return m_db.Fail("cannot make the photo of measurement " + QString::number(id));
        return m_db.Exec("INSERT INTO MeasBitmapDB VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                         {id, PhotoFiles::PhotoKind, bitmap->height, bitmap->width, bitmap->rowBytes, bitmap->planes,
                          bitmap->bitsPerPixel, bitmap->pixels, MeasureImage::GreyPaletteText(), kNewRow,
                          bitmap->DataSize()});
    }

    // Writes five readings; fitter grows 0.4 a week. In week 10 it is 4, so the first and third
    // ranges drop by 4 and the second by 2, while the last two stay fixed.
    bool Vitals(const Profile& p, const QDate& date, int week, Dice& dice) {
        m_vitalId += 2;
        const double fitter = week * 0.4; // resting pulse and pressure ease over the cycle
        return m_db.Exec("INSERT INTO IrrMeasDB VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 0, ?)",
                         {m_vitalId, p.id, date, double(dice.Between(116, 128) - int(fitter)),
                          double(dice.Between(72, 82) - int(fitter / 2)), double(dice.Between(60, 70) - int(fitter)),
                          double(dice.Between(84, 99)), double(dice.Between(168, 192)), QString(" "), kNewRow});
    }

    // Writes one night, with bedtime moved by -30 to +45 minutes and wake-up by -15 to +20, in
    // 5-minute steps. 22:45 to 6:30 gives -975 minutes, plus a day 465 minutes, which is 7.75
    // hours and quality 2.
    bool Sleep(const Profile& p, const QDate& date, Dice& dice) {
        m_sleepId += 2;
        const QTime bed = p.bedtime.addSecs(60 * 5 * dice.Between(-6, 9));
        const QTime up = p.wakeup.addSecs(60 * 5 * dice.Between(-3, 4));
        int minutes = (QTime(0, 0).secsTo(up) - QTime(0, 0).secsTo(bed)) / 60;
        if (minutes < 0)
            minutes += 24 * 60;
        const double hours = Round(minutes / 60.0, 2);
        const int quality = hours < 6.5 ? 3 : (hours < 7.0 ? 0 : (hours < 7.75 ? 1 : 2));
        return m_db.Exec("INSERT INTO SleepDB VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, ?)",
                         {m_sleepId, p.id, date, bed, up, hours, quality, QString(" "), kNewRow});
    }

    // The plan's times with the interval nearest to the reminder moved onto it, still in order.
    static std::array<QTime, 6> WithReminder(std::array<QTime, 6> times, const QTime& reminder) {
        // Distance is measured within the day, since secsTo does not wrap at midnight, and ties
        // keep the earlier interval; with meals from 7:00 to 20:30, a 12:40 reminder replaces the
        // 12:30 lunch.
        int nearest = 0;
        for (int n = 1; n < 6; ++n)
            if (qAbs(times[n].secsTo(reminder)) < qAbs(times[nearest].secsTo(reminder)))
                nearest = n;
        times[nearest] = reminder;
        std::sort(times.begin(), times.end());
        // After sorting, a time equal to or before the previous one is moved to one minute after
        // it, keeping the six times strictly increasing.
        for (int n = 1; n < 6; ++n)
            if (times[n] <= times[n - 1])
                times[n] = times[n - 1].addSecs(60);
        return times;
    }

public:
    int m_reminderUser = 0;
    int m_reminderDay = 0;
    QTime m_reminderTime;

private:
    Db& m_db;
    const Catalogue& m_catalogue;
    const Exercises& m_exercises;
    int& m_measurementId;
    int& m_vitalId;
    int& m_sleepId;
};

// Copies each named food from USDADB into MealsSetupDB and marks the source row as added. Foods
// become kind 0 with ids 2 to 40 in kFoods order, and the two supplements become kind 1 with ids
// 42 and 44. A name the table lacks stops the copy.
bool CopyFoods(Db& db, Catalogue& catalogue) {
    int id = 0;
    const auto copy = [&](const char* name, int kind, QList<int>& into) {
        const std::optional<qint64> food = db.Int("select ID from USDADB where MEAL = ?", {QString(name)});
        if (!food)
            return db.Fail(QString("the food table has no \"%1\"").arg(name));
        id += 2; // ids made on the desktop are even
        if (!db.Exec("INSERT INTO MealsSetupDB SELECT ?, MEAL, calories, total_fat, saturated_fat, sugar, "
                     "cholesterol, dietary_fiber, potassium, sodium, total_carbs, protein, ' ', ?, 0, ?, 1 "
                     "FROM USDADB WHERE ID = ?",
                     {id, kind, kNewRow, *food}) ||
            !db.Exec("update usdadb set isAdded = 1 where id = ?", {*food}))
            return false;
        into << id;
        return true;
    };
    for (const char* name : kFoods)
        if (!copy(name, 0, catalogue.foods))
            return false;
    for (const char* name : kSupplements)
        if (!copy(name, 1, catalogue.supplements))
            return false;
    return true;
}

// For group 0 muscles 0 to 4 and group 1 muscles 0 to 3, takes the lowest id and the next one; for
// group 2 it takes the six lowest ids. A muscle with no exercise, or fewer than six in group 2,
// fails.
bool ReadExercises(Db& db, Exercises& exercises) {
    const auto pair = [&](int group, int muscle) -> std::optional<std::pair<int, int>> {
        const std::optional<qint64> first =
            db.Int("select min(ID) from ExSetupDB where ExGroup = ? and ExMuscle = ?", {group, muscle});
        if (!first)
            return std::nullopt;
        const std::optional<qint64> second =
            db.Int("select coalesce(min(ID), ?) from ExSetupDB where ExGroup = ? and ExMuscle = ? and ID > ?",
                   {*first, group, muscle, *first});
        return std::pair<int, int>(int(*first), int(second.value_or(*first)));
    };
    for (int muscle = 0; muscle < 5; ++muscle)
        if (const auto p = pair(0, muscle))
            exercises.upper << *p;
        else
            return false;
    for (int muscle = 0; muscle < 4; ++muscle)
        if (const auto p = pair(1, muscle))
            exercises.lower << *p;
        else
            return false;
    for (int n = 0; n < 6; ++n) {
        const std::optional<qint64> id =
            db.Int("select ID from ExSetupDB where ExGroup = 2 order by ID limit 1 offset ?", {n});
        if (!id)
            return false;
        exercises.aerobics << int(*id);
    }
    return true;
}

// The working directory, ODBCINI and the process's database state as they were, whatever Fill does.
class Restore {
public:
    // Fill makes this first, so the destructor runs on every return path and after both Db
    // objects, which are declared later, have closed.
    Restore() : m_cwd(QDir::currentPath()), m_hadIni(qEnvironmentVariableIsSet("ODBCINI")), m_ini(qgetenv("ODBCINI")) {}
    ~Restore() {
        QDir::setCurrent(m_cwd);
        if (m_hadIni)
            qputenv("ODBCINI", m_ini);
        else
            qunsetenv("ODBCINI");
        ProcessState::Reset();
    }

private:
    QString m_cwd;
    bool m_hadIni;
    QByteArray m_ini;
};

// The earlier cycle goes into a backup exactly as the New Cycle page puts one away.
bool KeepEarlierCycle(const Profile& p, const QDate& madeOn, QString* error) {
    // ODBCINI points at odbc.ini in this scratch folder during the backup; the folder and its
    // contents are removed when the function returns.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return (*error = "cannot make a temporary folder"), false;
    qputenv("ODBCINI", QFile::encodeName(scratch.filePath("odbc.ini")));
    ProcessState::Reset();
    CNewCycle newCycle;
    // StartCycle returns a message only on failure; the backup is named from the user's name, id
    // and the current cycle's start.
    if (const std::optional<QString> failure = newCycle.StartCycle(p.id, BackupFiles::Name(p.name, p.id, madeOn))) {
        *error = *failure;
        return false;
    }
    return true;
}

} // namespace

QList<User> Users() {
    QList<User> users;
    for (const Profile& p : kProfiles)
        users << User{p.id, p.name};
    return users;
}

// Makes today cycle day TodayDay: start plus TodayDay - 1 days is today.
QDate CycleStart(const QDate& today) {
    return today.addDays(1 - TodayDay);
}

// Gives the first whole minute at least 15 seconds after now: 10:04:50 gives 10:06, and 10:04:45
// gives 10:05.
QTime ReminderTime(const QDateTime& now) {
    const QTime soon = now.time().addSecs(15);
    QTime minute(soon.hour(), soon.minute());
    if (minute < soon)
        minute = minute.addSecs(60);
    return minute;
}

// Writes PicturesPerUser JPEGs per user, named <id>-<n>.jpg as Measurement reads them, and stops
// at the first one that cannot be saved.
bool DrawPictures(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder))
        return (*error = "cannot make " + folder), false;
    for (const Profile& p : kProfiles) {
        for (int n = 1; n <= PicturesPerUser; ++n) {
            // A figure without a face on a plain backdrop, a little slimmer (first user) or broader (second
            // user) every week, like a weekly photo against the same wall.
            QImage image(240, 320, QImage::Format_RGB32);
            const bool first = p.id == kProfiles[0].id;
            image.fill(first ? QColor(0xdd, 0xe6, 0xee) : QColor(0xe8, 0xe4, 0xda));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xc9, 0xd3, 0xdc).darker(first ? 100 : 110));
            painter.drawRect(0, 250, 240, 70); // the floor
            // The first user's fifth picture has a waist of 58 - 4.4 = 53.6 px with unchanged
            // shoulders; the other user's shoulders widen by 0.8 of their change.
            const double change = (n - 1) * (first ? -1.1 : 0.9);
            const double waist = (first ? 58 : 66) + change;
            const double shoulders = (first ? 70 : 86) + (first ? 0 : change * 0.8);
            const QColor body = first ? QColor(0x3f, 0x6e, 0x9a) : QColor(0x8a, 0x55, 0x3c);
            painter.setBrush(QColor(0xd9, 0xb3, 0x93));
            painter.drawEllipse(QPointF(120, 52), 20, 24); // head
            painter.setBrush(body);
            QPolygonF torso;
            torso << QPointF(120 - shoulders / 2, 92) << QPointF(120 + shoulders / 2, 92)
                  << QPointF(120 + waist / 2, 170) << QPointF(120 - waist / 2, 170);
            painter.drawPolygon(torso);
            painter.drawRoundedRect(QRectF(120 - shoulders / 2 - 14, 94, 14, 80), 7, 7); // arms
            painter.drawRoundedRect(QRectF(120 + shoulders / 2, 94, 14, 80), 7, 7);
            painter.setBrush(body.darker(140));
            painter.drawRoundedRect(QRectF(120 - waist / 2, 168, waist / 2 - 3, 104), 8, 8); // legs
            painter.drawRoundedRect(QRectF(123, 168, waist / 2 - 3, 104), 8, 8);
            painter.end();
            const QString file = QString("%1/%2-%3.jpg").arg(folder).arg(p.id).arg(n);
            if (!image.save(file, "JPEG", 80))
                return (*error = "cannot write " + file), false;
        }
    }
    return true;
}

QString PictureFolder() {
    const QString templateDir = HomeFolder::TemplateDir();
    return templateDir.isEmpty() ? QString() : templateDir + "/demo";
}

// Works on home/res/LumoraDB.mdb. On failure, error gets the connection's first recorded error,
// and COMMIT is never reached for that transaction.
bool Fill(const QString& home, const QDateTime& now, const QString& pictures, QString* error) {
    const Restore restore;
    if (!QDir::setCurrent(home))
        return (*error = "cannot enter " + home), false;
    const QString file = QDir(home).absoluteFilePath("res/LumoraDB.mdb");
    const QDate today = now.date();
    const QDate start = CycleStart(today);
    int measurementId = 0, vitalId = 0, sleepId = 0;
    Catalogue catalogue;
    Exercises exercises;
    {
        Db db;
        // Each step runs only if every earlier one succeeded, so the exercises and foods are in
        // place before any cycle uses them.
        bool ok = db.Open(file) && db.Exec("BEGIN") && ReadExercises(db, exercises) && CopyFoods(db, catalogue);
        for (const Profile& p : kProfiles)
            ok = ok && db.Exec("INSERT INTO UserDB VALUES (?, ?, ?, 0, ?)", {p.id, p.name, p.goal, kNewRow});
        // The first user's earlier cycle, a week before this one, done all through.
        const Profile& earlier = kProfiles[0];
        // Earlier measurements start at id 102; the current ones restart at 2, while vital and
        // sleep ids keep counting.
        measurementId = 100;
        Filler filler(db, catalogue, exercises, measurementId, vitalId, sleepId);
        // Starts 91 days (13 weeks) before this cycle, hence weightOffset -13; strengthOffset -6
        // keeps its weights from six ids below the profile's to one below. doneBefore past the
        // last day marks every day done.
        ok = ok && filler.Cycle(earlier, start.addDays(-WorkoutCalendar::CycleDays - 7), WorkoutCalendar::CycleDays + 1,
                                -6, -13, pictures, kSeed + 7);
        ok = ok && db.Exec("COMMIT");
        if (!ok)
            return (*error = db.Error()), false;
    }
    // The block above committed and closed the first connection before the backup runs.
    if (!KeepEarlierCycle(kProfiles[0], start, error))
        return false;
    Db db;
    bool ok = db.Open(file) && db.Exec("BEGIN");
    measurementId = 0;
    Filler filler(db, catalogue, exercises, measurementId, vitalId, sleepId);
    filler.m_reminderUser = kProfiles[0].id;
    filler.m_reminderDay = TodayDay;
    filler.m_reminderTime = ReminderTime(now);
    for (const Profile& p : kProfiles) {
        ok = ok && db.Exec("INSERT INTO UserMoreInfoDB VALUES (?, ?, ?, 0, ?)", {p.id, p.birth, p.salutation, kNewRow});
        // Each user's current cycle is done up to before today, uses its own seed kSeed + id and
        // has no offsets.
        ok = ok && filler.Cycle(p, start, TodayDay, 0, 0, pictures, kSeed + quint32(p.id));
    }
    ok = ok && db.Exec("COMMIT");
    if (!ok)
        return (*error = db.Error()), false;
    return true;
}

} // namespace DemoHome
