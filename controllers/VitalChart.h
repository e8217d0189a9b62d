/*
 * Declares CVitalChartReport, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CVitalChartReport : public CReportTable {
public:
    CVitalChartReport();
};
