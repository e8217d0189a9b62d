/*
 * Fills the vital report's eight measure cells from one IrrMeasDB row; CEntryReport chooses the
 * row and adds its note from column 12.
 */
#include "VitalMeasReport.h"

namespace {

// SysBP to Oth3, in the table's order.
constexpr int kFirstValueColumn = 4;
constexpr int kValues = 8;

// Example: measure1 takes column 4 and measure8 column 11, each with three decimals.
void FillCells(PageDocument& document, const CRow& row) {
    for (int n = 0; n < kValues; ++n)
        document.SetInnerText(QString("measure%1").arg(n + 1),
                              QString::asprintf("%.3f", row.Real(kFirstValueColumn + n)));
}

const EntryReportTraits kTraits{
    .table = "IrrMeasDB",
    .title = " Vital Measurement Report - Korvel",
    .noteColumn = 12,
    .fillCells = FillCells,
};

} // namespace

CVitalMeasReport::CVitalMeasReport() : CEntryReport(kTraits) {}
