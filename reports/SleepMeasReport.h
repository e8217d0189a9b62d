#pragma once

#include "EntryReport.h"

// The sleep report: one night of the sleep sheet at a time.
class CSleepMeasReport : public CEntryReport {
public:
    CSleepMeasReport();
    // The words the report shows for a stored sleep quality grade.
    static QString QualityText(qint64 grade);
};
