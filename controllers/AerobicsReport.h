/*
 * Declares the aerobics report, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CAerobicsReport : public CReportTable {
public:
    CAerobicsReport();
};
