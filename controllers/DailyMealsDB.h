/*
 * Declares the daily meal sheet, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CDailyMealSheet : public CPageTable {
public:
    CDailyMealSheet();
};
