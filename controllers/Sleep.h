/*
 * Declares CSleepSheet, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CSleepSheet : public CPageTable {
public:
    CSleepSheet();
};
