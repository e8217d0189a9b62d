/*
 * Declares CDailyExec2Sheet, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CDailyExec2Sheet : public CPageTable {
public:
    CDailyExec2Sheet();
};
