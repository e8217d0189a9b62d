/*
 * Sets up the sleep graphs: CGraphReport reads every SleepDB row in ID order and draws one graph
 * for each entry of kGraphs.
 */
#include "SleepChart.h"

namespace {

// Sleep and wake-up times are plotted as times of day and quality as a grade; hours slept stays a
// plain number.
const GraphSpec kGraphs[] = {
    {"SleepTime", "Sleep Time", "Sleep Time", GraphValue::TimeOfDay},
    {"WakeupTime", "Wakeup Time", "Wakeup Time", GraphValue::TimeOfDay},
    {"Hours", "Total Sleep", "Total Sleep"},
    {"Quality", "Sleep Quality", "Sleep Quality", GraphValue::SleepGrade},
};

const GraphReportTraits kTraits{.table = "SleepDB", .order = "ID", .graphs = kGraphs};

} // namespace

CSleepChartReport::CSleepChartReport() : CGraphReport(kTraits) {}
