/*
 * Sets up the chart report over MeasurementDB with a blank where clause.
 */
#include "ChartReport.h"

CChartReport::CChartReport() : CReportTable("MeasurementDB", " ") {}
