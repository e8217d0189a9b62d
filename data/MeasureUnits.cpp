#include "MeasureUnits.h"

#include "Registry.h"

QString MeasureUnits::KeyOf(int user) {
    return QString("Software\\Microsoft\\windows\\CurrentVersion\\LumxInfo1\\%1").arg(user);
}

MeasureUnits MeasureUnits::Of(int user) {
    // A user who never chose sees inches and pounds, here and on the report alike.
    MeasureUnits units;
    units.lengthsInCm = Registry::GetInt(KeyOf(user), "munit1").value_or(0) != 0;
    units.weightInKg = Registry::GetInt(KeyOf(user), "munit2").value_or(0) != 0;
    return units;
}

bool MeasureUnits::Store(int user) const {
    return Registry::SetInt(KeyOf(user), "munit1", lengthsInCm ? 1 : 0) &&
           Registry::SetInt(KeyOf(user), "munit2", weightInKg ? 1 : 0);
}
