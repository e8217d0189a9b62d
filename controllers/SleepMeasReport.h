/*
 * Declares CSleepMeasReport, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CSleepMeasReport : public CReportTable {
public:
    CSleepMeasReport();
};
