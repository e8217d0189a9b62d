/*
 * Declares CNewCycle, a report table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CNewCycle : public CReportTable {
public:
    CNewCycle();
};
