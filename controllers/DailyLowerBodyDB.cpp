/*
 * Binds CDailyExec2Sheet to DailyLowerBodyDB, filtered to category 0 and user 0.
 */
#include "DailyLowerBodyDB.h"

CDailyExec2Sheet::CDailyExec2Sheet() : CPageTable("DailyLowerBodyDB", " where category = 0 and UserID =0") {}
