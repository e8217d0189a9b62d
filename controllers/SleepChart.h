/*
 * Declares CSleepChartReport, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CSleepChartReport : public CReportTable {
public:
    CSleepChartReport();
};
