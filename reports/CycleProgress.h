#pragma once

#include "MeasureUnits.h"
#include "Odbc.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <span>

// What the cross-cycle report reads from one cycle's database (the live one or a backup New Cycle left): one
// measure of one user, day by day over the cycle's 84 days. Every read is a plain select, so it runs as well on
// a connection that was opened read-only.
namespace CycleProgress {

// Where a measure's number comes from.
enum class Source {
    Length,         // a MeasurementDB length, inches shown in the user's length unit
    Weight,         // MeasurementDB weight, pounds shown in the user's weight unit
    Percent,        // MeasurementDB fat, as stored
    BodyMassIndex,  // from the weight and the height of MeasExtDB, as the measurement report computes it
    ExtraLength,    // a MeasExtDB length, in the user's length unit
    Vital,          // an IrrMeasDB value, as stored
    SleepHours,     // SleepDB Hours
    SleepQuality,   // SleepDB Quality in order of worth, as the sleep graph draws it
    HeaviestWeight, // the heaviest weight of an exercise's sets on a day (plan or actual)
    VolumeWeight,   // weight x repetitions summed over an exercise's sets on a day
};

struct Measure {
    const char* value; // the option's value on the page
    const char* label;
    Source source;
    const char* column; // the stored column, where the source has one
    int better;         // +1 when a rise is progress, -1 when a fall is
    int category = 0;   // exercise measures: 0 plan, 1 actual
};

// Every measure the page offers, in the order of its list.
std::span<const Measure> Measures();
const Measure* FindMeasure(const QString& value);
bool IsExerciseMeasure(const Measure& measure);
// The unit the measure is shown in for those settings ("" for none).
QString UnitOf(const Measure& measure, const MeasureUnits& units);

// A cycle's values: day d of the cycle (1 to 84) and its value, days rising, one value a day (the last one
// stored that day).
struct Series {
    QList<int> days;
    QList<double> values;
};

// The first day of the user's cycle in that database: day 1 as the workout rows date it, else the first
// measurement, else the first vital or sleep record on or after notBefore (those tables outlive a cycle).
// No value when the database holds nothing of the user's cycle; `error` is set when a read failed.
std::optional<QDate> CycleStart(SQLHDBC connection, quint8 user, const QDate& notBefore, QString* error);

// The measure over the 84 days from start; for exercise measures, of that exercise. No value, with `error`,
// when a read failed.
std::optional<Series> Read(SQLHDBC connection, quint8 user, const Measure& measure, int exercise,
                           const MeasureUnits& units, const QDate& start, QString* error);

} // namespace CycleProgress
