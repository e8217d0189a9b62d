/*
 * Declares CVitalMeasReport, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CVitalMeasReport : public CReportTable {
public:
    CVitalMeasReport();
};
