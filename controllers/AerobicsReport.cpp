/*
 * Sets up the aerobics report over DailyAerobicsDB, filtered to category 0 and user 0.
 */
#include "AerobicsReport.h"

CAerobicsReport::CAerobicsReport() : CReportTable("DailyAerobicsDB", " where category = 0 and UserID = 0") {}
