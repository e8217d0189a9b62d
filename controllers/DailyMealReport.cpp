/*
 * Sets up the daily meal report over DailyMealsDB, filtered to category 0 and user 0.
 */
#include "DailyMealReport.h"

CDailyMealReport::CDailyMealReport() : CReportTable("DailyMealsDB", " where category = 0 and UserID = 0") {}
