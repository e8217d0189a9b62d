/*
 * Reads one measure of one user over one cycle from the given connection. kMeasures maps each page
 * option to a Source, and Read branches on that Source. Dated tables go through ReadDated over the
 * cycle window; exercise measures go through ReadStrength, which scans the strength tables by
 * their own day column. Both paths fill a Days map that keeps one value per cycle day and becomes
 * the Series. CycleStart finds the cycle's first day by trying workout rows, then measurements,
 * then vitals and sleep, in that order. Each failed statement goes through Failed, which copies
 * its status text into `error`.
 */
#include "CycleProgress.h"

#include "GraphReport.h"
#include "MeasReport.h"
#include "Statement.h"
#include "StrengthSets.h"
#include "WorkoutCalendar.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <functional>
#include <utility>

namespace CycleProgress {

namespace {

// FindMeasure returns the first match, so each value must be unique. BMI has no column because it
// reads weight and height together; exercise measures carry 0 (plan) or 1 (actual) as the category
// they select.
const Measure kMeasures[] = {
    {"weight", "Body weight", Source::Weight, "weight", -1},
    {"bmi", "Body-mass index", Source::BodyMassIndex, nullptr, -1},
    {"fat", "Body fat", Source::Percent, "fat", -1},
    {"chest", "Chest", Source::Length, "chest", +1},
    {"waist", "Waist", Source::Length, "waist", -1},
    {"hips", "Hips", Source::Length, "hips", -1},
    {"neck", "Neck", Source::Length, "neck", +1},
    {"l_arms", "Left arm", Source::Length, "l_arms", +1},
    {"r_arms", "Right arm", Source::Length, "r_arms", +1},
    {"l_thigh", "Left thigh", Source::Length, "l_thigh", +1},
    {"r_thigh", "Right thigh", Source::Length, "r_thigh", +1},
    {"l_calf", "Left calf", Source::Length, "l_calf", +1},
    {"r_calf", "Right calf", Source::Length, "r_calf", +1},
    {"forearm", "Forearm", Source::ExtraLength, "Forearm", +1},
    {"wrist", "Wrist", Source::ExtraLength, "Wrist", +1},
    {"abdominals", "Abdominals", Source::ExtraLength, "Abdominals", -1},
    {"hr", "Resting heart rate", Source::Vital, "HR", -1},
    {"sysbp", "Blood pressure, systolic", Source::Vital, "SysBP", -1},
    {"diabp", "Blood pressure, diastolic", Source::Vital, "DiaBP", -1},
    {"sugar", "Blood sugar", Source::Vital, "Sugar", -1},
    {"sleephours", "Sleep hours", Source::SleepHours, "Hours", +1},
    {"sleepquality", "Sleep quality", Source::SleepQuality, "Quality", +1},
    {"heaviest0", "Exercise: heaviest weight, planned", Source::HeaviestWeight, nullptr, +1, 0},
    {"heaviest1", "Exercise: heaviest weight, actual", Source::HeaviestWeight, nullptr, +1, 1},
    {"volume0", "Exercise: total volume (weight x reps), planned", Source::VolumeWeight, nullptr, +1, 0},
    {"volume1", "Exercise: total volume (weight x reps), actual", Source::VolumeWeight, nullptr, +1, 1},
};

// The strength tables and their body parts (the lower body has four).
struct StrengthTable {
    const char* table;
    int bodyParts;
};
// The count is handed to StrengthSheet, so it must match the table's layout.
const StrengthTable kStrengthTables[] = {{"DailyUpperBodyDB", 5}, {"DailyLowerBodyDB", 4}};

// The day-by-day values, the last stored value of a day winning.
class Days {
public:
    // Days outside 1..CycleDays are dropped, including rows dated before start, which get day 0 or
    // less. insert overwrites, so when rows arrive in date and ID order the last one of a day
    // stays: 150 then 148 on day 3 keeps 148.
    void Add(int day, double value) {
        if (day >= 1 && day <= WorkoutCalendar::CycleDays)
            m_values.insert(day, value);
    }
    // QMap iterates keys in ascending order, so days rise, and days[i] pairs with values[i].
    Series Take() const {
        Series series;
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
            series.days << it.key();
            series.values << it.value();
        }
        return series;
    }

private:
    QMap<int, double> m_values;
};

// Always returns false, so a caller can return its result directly; error may be null.
bool Failed(const CStatement& statement, QString* error) {
    if (error)
        *error = statement.LastStatus().Text();
    return false;
}

QString Iso(const QDate& date) {
    return date.toString(Qt::ISODate);
}

// Rows of a dated table within the cycle; the value is column 2.
bool ReadDated(SQLHDBC connection, const QString& sql, quint8 user, const QDate& start, Days& days,
               const std::function<double(const CRow&)>& value, QString* error) {
    // The SQL must take three parameters in this order: user, first day, last day of the window. A
    // row dated on start becomes day 1, and one dated a day later becomes day 2.
    CStatement read = CStatement::OpenOn(connection);
    if (!read.Execute(sql, {int(user), Iso(start), Iso(start.addDays(WorkoutCalendar::CycleDays - 1))}))
        return Failed(read, error);
    while (read.Fetch()) {
        const CRow row = read.ReadRow();
        days.Add(int(start.daysTo(row.Date(1))) + 1, value(row));
    }
    return true;
}

// Set weights are IDs into WeightsDB, so the whole list is read first; an unknown ID weighs 0.0.
// Rows are not limited by date: the cycle day comes from each row's day column, and Days::Add
// drops any day outside the cycle.
bool ReadStrength(SQLHDBC connection, quint8 user, const Measure& measure, int exercise, Days& days, QString* error) {
    QHash<qint64, double> weights;
    CStatement weightList = CStatement::OpenOn(connection);
    if (!weightList.Execute("select ID, Weights from WeightsDB"))
        return Failed(weightList, error);
    while (weightList.Fetch()) {
        const CRow row = weightList.ReadRow();
        weights.insert(row.Int(1), row.Real(2));
    }
    QMap<int, double> heaviest, volume;
    for (const StrengthTable& table : kStrengthTables) {
        CStatement read = CStatement::OpenOn(connection);
        if (!read.Execute(QString("select day, ExList1, ExList2, Reps, SetWeights, Rests, Intensities from %1 "
                                  "where UserID = ? and category = ? order by day")
                              .arg(QLatin1String(table.table)),
                          {int(user), measure.category}))
            return Failed(read, error);
        while (read.Fetch()) {
            const CRow row = read.ReadRow();
            QStringList lists;
            // The six lists, ExList1 through Intensities, are columns 2 to 7.
            for (int n = 0; n < 6; ++n)
                lists << row.Text(2 + n);
            StrengthSheet sheet(table.bodyParts);
            sheet.Read(lists); // as the sheets read them, short lists of the handheld included
            const int day = int(row.Int(1));
            for (int b = 0; b < sheet.BodyParts(); ++b) {
                const BodyPartSlot& slot = sheet.Slot(b);
                for (int s = 0; s < StrengthSheet::kSets; ++s) {
                    // Sets 1 to 5 are one exercise, set 6 the other; a set of no repetitions was not done.
                    const int setExercise = s < StrengthSheet::kSets - 1 ? slot.exercise : slot.lastExercise;
                    const SetEntry& set = slot.sets[s];
                    if (setExercise != exercise || set.reps <= 0)
                        continue;
                    const double weight = weights.value(set.weight);
                    // For example, sets of 100 x 10 and 120 x 8 on day 5 give a heaviest of 120
                    // and a volume of 1000 + 960 = 1960.
                    heaviest[day] = std::max(heaviest.value(day), weight);
                    volume[day] += weight * set.reps;
                }
            }
        }
    }
    // Both maps are filled on every pass; only the one this measure asks for is kept.
    const QMap<int, double>& values = measure.source == Source::HeaviestWeight ? heaviest : volume;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        days.Add(it.key(), it.value());
    return true;
}

} // namespace

std::span<const Measure> Measures() {
    return kMeasures;
}

// Compares the page's option value with each entry; nullptr when none matches.
const Measure* FindMeasure(const QString& value) {
    for (const Measure& measure : kMeasures)
        if (value == QLatin1String(measure.value))
            return &measure;
    return nullptr;
}

bool IsExerciseMeasure(const Measure& measure) {
    return measure.source == Source::HeaviestWeight || measure.source == Source::VolumeWeight;
}

// Vital, body-mass index and exercise measures fall to the default and get an empty unit.
QString UnitOf(const Measure& measure, const MeasureUnits& units) {
    switch (measure.source) {
    case Source::Length:
    case Source::ExtraLength:
        return units.LengthUnit();
    case Source::Weight:
        return units.WeightUnit();
    case Source::Percent:
        return "%";
    case Source::SleepHours:
        return "hours";
    case Source::SleepQuality:
        return "1 insufficient to 4 excellent";
    default:
        return "";
    }
}

// An invalid notBefore becomes "0000-00-00", which sorts before any ISO date and so puts no lower
// bound on the third query. The queries are tried in order, and the first that yields a valid date
// decides: a row with day d dated D gives a start of D − (d − 1). For example, the lowest workout
// row being day 3 gives a start two days before it. A measurement or vital date counts as day 1
// and is itself the start.
std::optional<QDate> CycleStart(SQLHDBC connection, quint8 user, const QDate& notBefore, QString* error) {
    const int u = user;
    const QString from = notBefore.isValid() ? Iso(notBefore) : QString("0000-00-00");
    // Each answers one row: a day number (1 where the rows are dated only) and its date.
    const std::pair<const char*, QList<SqlValue>> queries[] = {
        {"select day, date from DailyUpperBodyDB where UserID = ? and day >= 1 "
         "union all select day, date from DailyLowerBodyDB where UserID = ? and day >= 1 "
         "union all select day, date from DailyAerobicsDB where UserID = ? and day >= 1 "
         "order by 1, 2 limit 1",
         {u, u, u}},
        {"select 1, min(date) from MeasurementDB where UserID = ?", {u}},
        {"select 1, min(date) from (select date from IrrMeasDB where UserID = ? and date >= ? "
         "union all select date from SleepDB where UserID = ? and date >= ?)",
         {u, from, u, from}},
    };
    // A failed statement stops the search with no value, even when a later query could have
    // answered.
    for (const auto& [sql, parameters] : queries) {
        CStatement read = CStatement::OpenOn(connection);
        if (!read.Execute(sql, parameters)) {
            Failed(read, error);
            return std::nullopt;
        }
        if (!read.Fetch())
            continue;
        const CRow row = read.ReadRow();
        // min() answers one row even over no rows; its null date is invalid, so the next query is
        // tried.
        if (row.Date(2).isValid())
            return row.Date(2).addDays(1 - row.Int(1));
    }
    return std::nullopt;
}

// The measurement template left-joins MeasExtDB as e, so a column can come from m or from e. A
// measure without a column gets "" here, and only sources that ignore `column` have none.
std::optional<Series> Read(SQLHDBC connection, quint8 user, const Measure& measure, int exercise,
                           const MeasureUnits& units, const QDate& start, QString* error) {
    Days days;
    const QString column = QLatin1String(measure.column ? measure.column : "");
    const QString measurements = "select m.date, %1 from MeasurementDB m left join MeasExtDB e on e.MeasurementID "
                                 "= m.ID where m.UserID = ? and m.date between ? and ? order by m.date, m.ID";
    bool ok = true;
    switch (measure.source) {
    case Source::Length:
        ok = ReadDated(
            connection, measurements.arg("m." + column), user, start, days,
            [&](const CRow& row) { return units.LengthShown(row.Real(2)); }, error);
        break;
    case Source::ExtraLength:
        ok = ReadDated(
            connection, measurements.arg("e." + column), user, start, days,
            [&](const CRow& row) { return units.LengthShown(row.Real(2)); }, error);
        break;
    case Source::Weight:
        ok = ReadDated(
            connection, measurements.arg("m.weight"), user, start, days,
            [&](const CRow& row) { return units.WeightShown(row.Real(2)); }, error);
        break;
    case Source::Percent:
        ok = ReadDated(
            connection, measurements.arg("m.fat"), user, start, days, [](const CRow& row) { return row.Real(2); },
            error);
        break;
    case Source::BodyMassIndex:
        // Height is read as an integer from MeasExtDB; a measurement without an extension row gets
        // whatever Real and Int give for null.
        ok = ReadDated(
            connection, measurements.arg("m.weight, e.Height"), user, start, days,
            [](const CRow& row) { return CDailyMeasReport::BodyMassIndex(row.Real(2), int(row.Int(3))); }, error);
        break;
    case Source::Vital:
    case Source::SleepHours:
    // Vitals come from IrrMeasDB and sleep from SleepDB. Quality is read as a SleepGrade through
    // the graph report's ShownValue, so it orders as the sleep graph draws it.
    case Source::SleepQuality: {
        const char* table = measure.source == Source::Vital ? "IrrMeasDB" : "SleepDB";
        const GraphValue kind = measure.source == Source::SleepQuality ? GraphValue::SleepGrade : GraphValue::Number;
        ok = ReadDated(
            connection,
            QString("select date, %1 from %2 where UserID = ? and date between ? and ? order by date, ID")
                .arg(column, QLatin1String(table)),
            user, start, days, [&](const CRow& row) { return CGraphReport::ShownValue(kind, row, 2); }, error);
        break;
    }
    case Source::HeaviestWeight:
    case Source::VolumeWeight:
        ok = ReadStrength(connection, user, measure, exercise, days, error);
        break;
    }
    // Any failed read discards the days gathered so far.
    if (!ok)
        return std::nullopt;
    return days.Take();
}

} // namespace CycleProgress
