/*
 * Binds the daily meal sheet to DailyMealsDB, filtered to category 0 and user 0, ordered by day.
 */
#include "DailyMealsDB.h"

CDailyMealSheet::CDailyMealSheet() : CPageTable("DailyMealsDB", " where category = 0 and UserID = 0 order by day") {}
