/*
 * Constructs the SleepDB chart report with a single-blank clause and no condition.
 */
#include "SleepChart.h"

CSleepChartReport::CSleepChartReport() : CReportTable("SleepDB", " ") {}
