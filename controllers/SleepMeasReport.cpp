/*
 * Constructs the SleepDB report, passing a where clause on UserID 0.
 */
#include "SleepMeasReport.h"

CSleepMeasReport::CSleepMeasReport() : CReportTable("SleepDB", " where UserID = 0") {}
