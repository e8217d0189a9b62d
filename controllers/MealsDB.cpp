/*
 * Binds the meal setup to MealsSetupDB, filtered to category 0.
 */
#include "MealsDB.h"

CMealSetup::CMealSetup() : CPageTable("MealsSetupDB", " where category = 0") {}
