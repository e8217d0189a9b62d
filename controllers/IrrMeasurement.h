/*
 * Declares CIrrMeasurementSheet, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CIrrMeasurementSheet : public CPageTable {
public:
    CIrrMeasurementSheet();
};
