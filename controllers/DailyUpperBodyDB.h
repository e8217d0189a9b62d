/*
 * Declares CDailyExec1Sheet, a page table with only a constructor.
 */
#pragma once

#include "PageTable.h"

class CDailyExec1Sheet : public CPageTable {
public:
    CDailyExec1Sheet();
};
