#pragma once

#include "GraphReport.h"

// The vital measurement graphs: one graph per value of the vital measurement sheet, over time.
class CVitalChartReport : public CGraphReport {
public:
    CVitalChartReport();
};
