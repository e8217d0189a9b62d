/*
 * Declares the daily meal report, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CDailyMealReport : public CReportTable {
public:
    CDailyMealReport();
};
