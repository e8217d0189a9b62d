#pragma once

#include "GraphReport.h"

// The body measurement graphs: each measurement of the measurement sheet over time, the paired ones
// (thighs, arms, calves) with a bar for the left and one for the right side. Stored values are shown as
// stored (inches, pounds, percent), whatever units the user chose for the sheet.
class CChartReport : public CGraphReport {
public:
    CChartReport();
};
