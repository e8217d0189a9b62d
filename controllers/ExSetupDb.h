/*
 * Declares CExSetupDb, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CExSetupDb : public CPageTable {
public:
    CExSetupDb();
};
