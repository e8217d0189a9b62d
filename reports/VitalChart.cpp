/*
 * Sets up the vital graphs: CGraphReport reads the IrrMeasDB rows in ID order and draws one graph
 * for each of the eight sheet values.
 */
#include "VitalChart.h"

namespace {

// No entry names a value kind, so every graph plots the stored number as it is.
const GraphSpec kGraphs[] = {
    {"SysBP", "Systolic BP", "Systolic BP"},
    {"DiaBP", "Diastolic BP", "Diastolic BP"},
    {"HR", "Heart Rate", "Heart Rate"},
    {"Sugar", "Sugar", "Sugar"},
    {"Cholesterol", "Cholesterol", "Cholesterol"},
    {"Oth1", "Other 1", "Other 1"},
    {"Oth2", "Other 2", "Other 2"},
    {"Oth3", "Other 3", "Other 3"},
};

const GraphReportTraits kTraits{.table = "IrrMeasDB", .order = "ID", .graphs = kGraphs};

} // namespace

CVitalChartReport::CVitalChartReport() : CGraphReport(kTraits) {}
