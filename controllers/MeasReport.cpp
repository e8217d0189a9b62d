#include "MeasReport.h"

CDailyMeasReport::CDailyMeasReport() : CReportTable("MeasurementDB", " where UserID = 0") {}
