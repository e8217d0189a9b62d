/*
 * Constructs the SleepDB page, passing a where clause on UserID 0.
 */
#include "Sleep.h"

CSleepSheet::CSleepSheet() : CPageTable("SleepDB", " where UserID = 0") {}
