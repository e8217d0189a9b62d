/*
 * The upper flag picks DailyUpperBodyDB, else DailyLowerBodyDB; the clause tests category 0 and
 * UserID 0.
 */
#include "UBLBReport.h"

CUBLBReport::CUBLBReport(Body body)
    : CReportTable(body == UpperBody ? "DailyUpperBodyDB" : "DailyLowerBodyDB", " where category = 0 and UserID =0"),
      m_body(body) {}
