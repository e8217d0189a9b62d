#pragma once

#include "EntryReport.h"

// The vital measurement report: one measurement of the vital measurement sheet at a time.
class CVitalMeasReport : public CEntryReport {
public:
    CVitalMeasReport();
};
