/*
 * Sets up the image report over MeasurementDB with a blank where clause.
 */
#include "ImageReport.h"

CImageReport::CImageReport() : CReportTable("MeasurementDB", " ") {}
