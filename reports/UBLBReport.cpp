#include "UBLBReport.h"

#include "CommonFunc.h"

namespace {

// DailyUpperBodyDB and DailyLowerBodyDB columns (from 1): day, date, start, end, the six lists, category,
// note, ...
constexpr int kListColumn = 5; // ExList1; ExList2, Reps, SetWeights, Rests and Intensities follow
constexpr CWorkoutReport::Kind::Columns kColumns{.date = 2, .start = 3, .end = 4, .note = 12};

const CWorkoutReport::Kind kUpper{"DailyUpperBodyDB",
                                  " where category = 0 and UserID =0",
                                  WorkoutCalendar::UpperBodyDay,
                                  " Daily Upper Body Exercise Report - Korvel",
                                  true,
                                  kColumns};
const CWorkoutReport::Kind kLower{"DailyLowerBodyDB",
                                  " where category = 0 and UserID =0",
                                  WorkoutCalendar::LowerBodyDay,
                                  " Daily Lower Body Exercise Report - Korvel",
                                  true,
                                  kColumns};

} // namespace

CBodyReport::CBodyReport(Body body)
    : CWorkoutReport(body == UpperBody ? kUpper : kLower), m_body(body), m_sets(PartNames(body).size()) {}

QStringList CBodyReport::PartNames(Body body) {
    if (body == UpperBody)
        return {"chest", "shoulders", "back", "triceps", "biceps"};
    return {"quads", "hamstrings", "calves", "abs"};
}

void CBodyReport::ReadDetail(const CRow& row) {
    // Read as the sheet reads them, so the report shows a handheld row's short lists as the sheet does.
    QStringList lists;
    for (int n = 0; n < 6; ++n)
        lists << row.Text(kListColumn + n);
    m_sets.Read(lists);
}

void CBodyReport::LayOutActual(PageDocument& page) {
    const QStringList parts = PartNames(m_body);
    for (int b = 0; b < parts.size(); ++b) {
        const BodyPartSlot& slot = m_sets.Slot(b);
        // Sets 1 to 5 share one exercise; an exercise the catalogue lost shows an empty cell.
        const QString name = LookupExerciseName(slot.exercise);
        for (int n = 1; n <= 5; ++n)
            page.SetInnerText(parts[b] + QString::number(n), name);
        page.SetInnerText(parts[b] + "6", LookupExerciseName(slot.lastExercise));
    }
}

void CBodyReport::WritePassCells(PageDocument& page, char prefix, bool blank) {
    WriteTimes(page, prefix, blank);
    const int minutes = MinuteOfDay(Head().end) - MinuteOfDay(Head().start); // negative when the end lies earlier
    WriteCell(page, QString("%1minutes").arg(prefix), QString::asprintf("%2d", minutes), blank);
    const int cells = m_sets.BodyParts() * StrengthSheet::kSets;
    for (int k = 1; k <= cells; ++k) {
        const SetEntry& set = m_sets.Slot((k - 1) / StrengthSheet::kSets).sets[(k - 1) % StrengthSheet::kSets];
        auto cell = [&](const char* item) { return QString("%1%2%3").arg(prefix).arg(item).arg(k); };
        WriteCell(page, cell("reps"), QString::number(set.reps), blank);
        WriteCell(page, cell("weight"), QString::asprintf("%.2f", double(LookupWeight(set.weight))), blank);
        WriteCell(page, cell("minutes"), QString::number(set.rest), blank);
        WriteCell(page, cell("intensity"), QString::number(set.intensity), blank);
    }
}
