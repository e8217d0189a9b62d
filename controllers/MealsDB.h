/*
 * Declares the meal setup, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CMealSetup : public CPageTable {
public:
    CMealSetup();
};
