/*
 * Declares CMeasurementSheet, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CMeasurementSheet : public CPageTable {
public:
    CMeasurementSheet();
};
