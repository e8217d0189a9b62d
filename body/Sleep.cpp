#include "Sleep.h"

namespace {

using Kind = SheetField::Kind;

// A new night runs from 11:00 PM to 6:00 AM, seven hours of sufficient sleep.
const SheetField kFields[] = {
    {"start_hours", Kind::Hour, 4, "SleepTime", "11"},
    {"start_minutes", Kind::Minute, 4, "SleepTime", "0"},
    {"start_amorpm", Kind::AmPm, 4, "SleepTime", "PM"},
    {"end_hours", Kind::Hour, 5, "WakeupTime", "6"},
    {"end_minutes", Kind::Minute, 5, "WakeupTime", "0"},
    {"end_amorpm", Kind::AmPm, 5, "WakeupTime", "AM"},
    {"totalSleep", Kind::Measure, 6, "Hours", "7.0"},
    {"sleepQuality", Kind::Choice, 7, "Quality", "0"},
};

// Two values the handheld keeps beside each night; the desktop neither shows nor keeps them.
const char* const kSpareColumns[] = {"Extra1", "Extra2"};

const EntrySheetTraits kTraits{
    .table = "SleepDB",
    .title = "Sleep - Korvel",
    .what = "The sleep record",
    .fields = kFields,
    .zeroColumns = kSpareColumns,
    .noteColumn = 10,
};

} // namespace

CSleepSheet::CSleepSheet() : CEntrySheet(kTraits) {}
