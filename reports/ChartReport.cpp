/*
 * Hands the graph report the date-ordered measurement table and its graphs; a paired row names two
 * columns and two comma-separated labels, a left and a right bar.
 */
#include "ChartReport.h"

namespace {

const GraphSpec kGraphs[] = {
    {"chest", "Chest", "Chest"},
    {"waist", "Waist", "Waist"},
    {"hips", "Hips", "Hips"},
    {"neck", "Neck", "Neck"},
    {"weight", "Weight", "Weight"},
    {"fat", "Fat", "Fat"},
    {"l_thigh, r_thigh", "Thigh", "Left Thigh,Right Thigh"},
    {"l_arms, r_arms", "Arm", "Left Arm,Right Arm"},
    {"l_calf, r_calf", "Calf", "Left Calf,Right Calf"},
};

const GraphReportTraits kTraits{.table = "MeasurementDB", .order = "date", .graphs = kGraphs};

} // namespace

CChartReport::CChartReport() : CGraphReport(kTraits) {}
