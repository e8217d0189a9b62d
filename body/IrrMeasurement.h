#pragma once

#include "EntrySheet.h"

// The vital measurement sheet: blood pressure, heart rate, blood sugar, cholesterol and three other
// values of one occasion, with a date and a note.
class CIrrMeasurementSheet : public CEntrySheet {
public:
    CIrrMeasurementSheet();
};
