#pragma once

#include <QString>

// The units a user sees measurements in, kept per user in the registry (values "munit1" and "munit2"
// under the user's key; 0 or missing means inches and pounds). Stored values are always inches and
// pounds; the measurement sheet and its report convert for showing and reading.
struct MeasureUnits {
    bool lengthsInCm = false;
    bool weightInKg = false;

    static constexpr double kCmToInch = 0.3937;
    static constexpr double kInchToCm = 2.54;
    static constexpr double kKgToLbs = 2.20462;

    static QString KeyOf(int user);
    static MeasureUnits Of(int user);
    // False when the registry could not be written.
    bool Store(int user) const;

    // A stored length or weight as the user sees it, and back.
    double LengthShown(double inches) const { return lengthsInCm ? inches * kInchToCm : inches; }
    double LengthStored(double shown) const { return lengthsInCm ? shown * kCmToInch : shown; }
    double WeightShown(double pounds) const { return weightInKg ? pounds / kKgToLbs : pounds; }
    double WeightStored(double shown) const { return weightInKg ? shown * kKgToLbs : shown; }
    QString LengthUnit() const { return lengthsInCm ? "cm" : "inch"; }
    QString WeightUnit() const { return weightInKg ? "kg" : "lbs"; }
};
