#pragma once

#include "DayReport.h"

// The measurement report (MEASUREMENT_REPORT.HTM): one of a user's measurements, numbered 1..n in the
// order they were taken, with every value in the user's units, the values derived from them and the
// note. It only reads what the measurement sheet and the handheld stored.
class CDailyMeasReport : public CDayReport {
public:
    CDailyMeasReport();

    // The body mass index the report shows: weight in pounds over the squared height in inches times
    // 703, its tenth cut rather than rounded (the sheet rounds it); 0 without a height.
    static double BodyMassIndex(double pounds, int inches);

    void BuildReport(const PageSource& source, PageDocument& page, bool quiet) override;
};
