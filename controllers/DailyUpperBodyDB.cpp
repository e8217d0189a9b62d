/*
 * Binds CDailyExec1Sheet to DailyUpperBodyDB, filtered to category 0 and user 0.
 */
#include "DailyUpperBodyDB.h"

CDailyExec1Sheet::CDailyExec1Sheet() : CPageTable("DailyUpperBodyDB", " where category = 0 And UserID = 0") {}
