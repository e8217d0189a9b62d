/*
 * Binds CIrrMeasurementSheet to IrrMeasDB, filtered to user 0.
 */
#include "IrrMeasurement.h"

CIrrMeasurementSheet::CIrrMeasurementSheet() : CPageTable("IrrMeasDB", " where UserID = 0") {}
