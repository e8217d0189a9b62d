/*
 * Declares CDailyMeasReport, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CDailyMeasReport : public CReportTable {
public:
    CDailyMeasReport();
};
