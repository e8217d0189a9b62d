#pragma once

#include "EntrySheet.h"

// The sleep sheet: one night's sleep and wake-up time, hours slept, quality and a note. The twin of the
// vital measurement sheet over its own field table.
class CSleepSheet : public CEntrySheet {
public:
    CSleepSheet();
};
