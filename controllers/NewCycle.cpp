/*
 * Constructs the UserDB report, passing a clause of a single blank with no condition.
 */
#include "NewCycle.h"

CNewCycle::CNewCycle() : CReportTable("UserDB", " ") {}
