#pragma once

#include "StrengthSheet.h"

// The daily lower-body sheet (DAILYEXEC2.HTM): four body parts, Quadriceps, Hamstrings, Calves and
// Abdominals, on the lower-body days of the cycle.
class CDailyExec2Sheet : public CStrengthSheet {
public:
    CDailyExec2Sheet();
    static const StrengthSheetTraits& Traits();
};
