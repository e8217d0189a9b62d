/*
 * Fills the sleep report's four measure cells from one SleepDB row; CEntryReport picks the row and
 * shows the note from column 10.
 */
#include "SleepMeasReport.h"

#include "CommonFunc.h"

namespace {

constexpr int kSleepColumn = 4;
constexpr int kWakeupColumn = 5;
constexpr int kHoursColumn = 6;
constexpr int kQualityColumn = 7;

// A time the row does not hold is shown as midnight rather than left empty.
QString ClockText(const QTime& stored) {
    const QTime time = stored.isValid() ? stored : QTime(0, 0);
    const CommonFunc::ShownTime shown = CommonFunc::To12Hour(CommonFunc::Pack(time.hour(), time.minute()));
    return QString::asprintf("%02d:%02d %s", shown.hour, shown.minute, shown.pm ? "PM" : "AM");
}

// measure1 to measure4 take sleep time, wake-up time, hours to three decimals and the quality
// words, from columns 4 to 7.
void FillCells(PageDocument& document, const CRow& row) {
    document.SetInnerText("measure1", ClockText(row.Time(kSleepColumn)));
    document.SetInnerText("measure2", ClockText(row.Time(kWakeupColumn)));
    document.SetInnerText("measure3", QString::asprintf("%.3f", row.Real(kHoursColumn)));
    document.SetInnerText("measure4", CSleepMeasReport::QualityText(row.Int(kQualityColumn)));
}

const EntryReportTraits kTraits{
    .table = "SleepDB",
    .title = " Sleep Report - Korvel",
    .noteColumn = 10,
    .fillCells = FillCells,
};

} // namespace

CSleepMeasReport::CSleepMeasReport() : CEntryReport(kTraits) {}

// Grades 0 to 3 are not in rising order: 3 is the lowest. Any other stored value, negative or
// above 3, shows "Not Known".
QString CSleepMeasReport::QualityText(qint64 grade) {
    switch (grade) {
    case 0:
        return "Sufficient";
    case 1:
        return "Good";
    case 2:
        return "Excellent";
    case 3:
        return "In-Sufficient";
    default:
        return "Not Known";
    }
}
