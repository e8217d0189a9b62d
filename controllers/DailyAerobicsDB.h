/*
 * Declares the daily aerobics sheet, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CDailyAeroSheet : public CPageTable {
public:
    CDailyAeroSheet();
};
