/*
 * Constructs the MeasurementDB page, passing a where clause on UserID 0.
 */
#include "MeasurementDB.h"

CMeasurementSheet::CMeasurementSheet() : CPageTable("MeasurementDB", " where UserID = 0") {}
