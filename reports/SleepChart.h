#pragma once

#include "GraphReport.h"

// The sleep graphs: sleep and wake-up time, hours slept and quality of each night, over time.
class CSleepChartReport : public CGraphReport {
public:
    CSleepChartReport();
};
