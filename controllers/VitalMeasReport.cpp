/*
 * Constructs the IrrMeasDB report, passing a where clause on UserID 0.
 */
#include "VitalMeasReport.h"

CVitalMeasReport::CVitalMeasReport() : CReportTable("IrrMeasDB", " where UserID = 0") {}
