#include "IrrMeasurement.h"

namespace {

using Kind = SheetField::Kind;

// The page lists cholesterol before blood sugar; the table keeps blood sugar first. Each element names
// its own column.
const SheetField kFields[] = {
    {"sysBP", Kind::Measure, 4, "SysBP", "0"},
    {"diaBP", Kind::Measure, 5, "DiaBP", "0"},
    {"heartRate", Kind::Measure, 6, "HR", "0"},
    {"cholesterol", Kind::Measure, 8, "Cholesterol", "0"},
    {"bloodSugar", Kind::Measure, 7, "Sugar", "0"},
    {"other1", Kind::Measure, 9, "Oth1", "0"},
    {"other2", Kind::Measure, 10, "Oth2", "0"},
    {"other3", Kind::Measure, 11, "Oth3", "0"},
};

const EntrySheetTraits kTraits{
    .table = "IrrMeasDB",
    .title = "Vital Measurements - Korvel",
    .what = "The vital measurement",
    .fields = kFields,
    .zeroColumns = {},
    .noteColumn = 12,
};

} // namespace

CIrrMeasurementSheet::CIrrMeasurementSheet() : CEntrySheet(kTraits) {}
