#pragma once

#include "DayReport.h"

#include "Row.h"

// The daily meal report (MEALREPORT.HTM): one user's day of meals, the Plan beside the Actual. For each
// of the six intervals of the kind chosen (regular meals or supplements) it shows the time and the
// foods, and for the day the portions, the cups of water, the date and the note. It only reads what
// the daily meal sheet and the handheld stored.
class CDailyMealReport : public CDayReport {
public:
    CDailyMealReport();

    // The food names of the six intervals of one kind of a DailyMealsDB row, one a line; "Not Selected"
    // for an interval without any.
    QStringList IntervalFoods(const CRow& row, int kind);

    void BuildReport(const PageSource& source, PageDocument& page, bool quiet) override;

private:
    // One side of the report from its row; every cell a single blank when there is no row.
    void WritePass(PageDocument& page, char prefix, const std::optional<CRow>& row, int kind);
};
