/*
 * Declares the chart report, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CChartReport : public CReportTable {
public:
    CChartReport();
};
