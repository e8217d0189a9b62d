#include "AerobicsReport.h"

#include "CommonFunc.h"

namespace {

// DailyAerobicsDB columns (from 1): date, day, start, end, minutes, exercise, intensities, note, ...
constexpr int kMinutesColumn = 5;
constexpr int kExerciseColumn = 6;
constexpr int kIntensitiesColumn = 7;

// The minute table a fresh page shows when its day has no plan.
constexpr int kEmptyMinutes = 20;

const CWorkoutReport::Kind kAerobics{"DailyAerobicsDB",
                                     " where category = 0 and UserID = 0",
                                     WorkoutCalendar::AerobicsDay,
                                     " Daily Aerobics Report - Korvel",
                                     false,
                                     {.date = 1, .start = 3, .end = 4, .note = 8}};

} // namespace

CAerobicsReport::CAerobicsReport() : CWorkoutReport(kAerobics) {}

void CAerobicsReport::ReadDetail(const CRow& row) {
    m_minutes = int(quint8(row.Int(kMinutesColumn)));
    m_exercise = int(qint16(row.Int(kExerciseColumn)));
    m_intensities.clear();
    const QStringList values = row.Text(kIntensitiesColumn).split(',');
    for (int n = 0; n < m_minutes && n < values.size(); ++n) {
        if (values[n].trimmed().isEmpty())
            break; // the list ends here: later minutes show no intensity
        m_intensities << int(CommonFunc::ToLong(values[n]));
    }
}

void CAerobicsReport::BuildTable(PageDocument& page, const char* button, int minutes) {
    // A push button's value is its caption.
    page.SetCaption(button, QString::number(minutes));
    page.Click(button);
}

void CAerobicsReport::ShowEmpty(PageDocument& page) {
    BuildTable(page, "toBuildButton", kEmptyMinutes);
    BuildTable(page, "toABuildButton", kEmptyMinutes);
}

void CAerobicsReport::LayOutPlan(PageDocument& page) {
    BuildTable(page, "toBuildButton", m_minutes);
}

void CAerobicsReport::LayOutActual(PageDocument& page) {
    // Without an actual the plan's minutes are laid out, each left blank.
    BuildTable(page, "toABuildButton", m_minutes);
}

void CAerobicsReport::WritePassCells(PageDocument& page, char prefix, bool blank) {
    WriteTimes(page, prefix, blank);
    WriteCell(page, QString("%1minutes").arg(prefix), QString::number(m_minutes), blank);
    WriteCell(page, QString("%1exercise").arg(prefix), LookupExerciseName(m_exercise), blank);
    for (int n = 1; n <= m_minutes; ++n) {
        const QString intensity = n <= m_intensities.size() ? QString::number(m_intensities[n - 1]) : QString();
        WriteCell(page, QString("%1i%2").arg(prefix).arg(n), intensity, blank);
    }
}
