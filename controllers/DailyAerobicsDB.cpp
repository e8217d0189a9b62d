/*
 * Binds the daily aerobics sheet to DailyAerobicsDB, filtered to category 0 and user 0.
 */
#include "DailyAerobicsDB.h"

CDailyAeroSheet::CDailyAeroSheet() : CPageTable("DailyAerobicsDB", " Where category = 0 and UserID = 0") {}
