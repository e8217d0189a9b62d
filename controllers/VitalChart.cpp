/*
 * Constructs the IrrMeasDB chart report with a single-blank clause and no condition.
 */
#include "VitalChart.h"

CVitalChartReport::CVitalChartReport() : CReportTable("IrrMeasDB", " ") {}
