#pragma once

#include "StrengthSheet.h"

// The daily upper-body sheet (DAILYEXEC1.HTM): five body parts, Chest, Shoulders, Back, Triceps and
// Biceps, on the upper-body days of the cycle.
class CDailyExec1Sheet : public CStrengthSheet {
public:
    CDailyExec1Sheet();
    static const StrengthSheetTraits& Traits();
};
