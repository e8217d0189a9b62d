/*
 * Declares the image report, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CImageReport : public CReportTable {
public:
    CImageReport();
};
