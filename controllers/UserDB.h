#pragma once

#include "PageTable.h"

class CUserSetup : public CPageTable {
public:
    CUserSetup();
};
