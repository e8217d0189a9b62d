/*
 * Shared implementation of the upper- and lower-body sheets on the workout-sheet flow; the traits
 * supply the queries, the body-part count and the defaults. m_sheet holds one slot per body part,
 * but the page's set fields show only the slot chosen in the "bodypart" selector. DetailChanged
 * swaps those fields in and out of m_sheet as the selection moves. FillSelectors fills the
 * exercise and weight lists and records each muscle group's first exercise for the defaults;
 * SelectorsFilled then has the page script regroup the lists. LoadDetail or StartFromNothing fills
 * m_sheet, and DetailColumns turns it back into six stored columns.
 */
#include "StrengthSheet.h"

#include "CommonFunc.h"
#include "Statement.h"

namespace {

// LoadDetail reads row columns 5 to 10.
constexpr int kListColumn = 5; // ExList1; the six list columns follow each other

QString N(int n) {
    return QString::number(n);
}

} // namespace

CStrengthSheet::CStrengthSheet(const StrengthSheetTraits& traits)
    : CWorkoutSheet(traits.flow), m_strength(traits), m_sheet(traits.bodyParts) {}

void CStrengthSheet::FillSelectors(PageDocument& page) {
    CStatement exercises = OpenExtraStatement();
    exercises.Execute(m_strength.exerciseQuery);
    const int idColumn = exercises.ColumnIndex("ID");
    const int muscleColumn = exercises.ColumnIndex("ExMuscle");
    const int nameColumn = exercises.ColumnIndex("ExName");
    page.ClearOptions("set1to5");
    page.ClearOptions("set6");
    m_firstExercises.clear();
    // The query sorts by muscle, so each muscle forms one run; a new run starts whenever the
    // muscle differs from the previous row.
    int previousMuscle = -1;
    int counter = 1;
    bool firstRow = true;
    while (exercises.Fetch()) {
        const int id = int(exercises.Int(idColumn).value_or(0));
        const int muscle = int(exercises.Int(muscleColumn).value_or(0));
        const QString name = exercises.Text(nameColumn).value_or("");
        // Entry i is the first exercise of the i-th muscle group present.
        if ((firstRow || muscle != previousMuscle) && m_firstExercises.size() < m_strength.bodyParts)
            m_firstExercises << id;
        firstRow = false;
        previousMuscle = muscle;
        // The option ids tell the page script which options belong to set1to5 (odd) and set6 (even).
        for (const char* select : {"set1to5", "set6"}) {
            // The counter grows by one per option, so exercise k gets id o(2k-1) in set1to5 and
            // o(2k) in set6; -1 appends at the end.
            page.InsertOptionWithAttributes(select, name, N(id), -1, {{"group", N(muscle)}, {"id", "o" + N(counter)}});
            ++counter;
        }
    }
    exercises.CloseCursor();

    CStatement weights = OpenExtraStatement();
    weights.Execute(m_strength.weightQuery);
    QList<std::pair<QString, QString>> options;
    while (weights.Fetch()) {
        const CRow row = weights.ReadRow();
        // The text shows the weight to two decimals (12.5 becomes "12.50"), and the option value
        // is the weight's ID.
        options << std::pair{QString::asprintf("%.2f", row.Real(1)), N(int(row.Int(2)))};
    }
    // Every weight selector gets the same option list.
    for (int n = 1; n <= StrengthSheet::kSets; ++n) {
        const QString select = "weight" + N(n);
        page.ClearOptions(select);
        for (const auto& [text, value] : options)
            page.AppendOption(select, text, value);
    }
    FillUserSelector(PageSource{}, page);
}

void CStrengthSheet::SelectorsFilled(PageDocument& page) {
    // The page script sorts the options just written into body-part groups and shows the group of the
    // chosen body part; the values written after this land in the regrouped lists.
    page.Click(m_strength.regroupButton);
}

void CStrengthSheet::LoadDetail(const CRow& row) {
    QStringList columns;
    for (int c = kListColumn; c < kListColumn + 6; ++c)
        columns << row.Text(c);
    m_sheet = StrengthSheet(m_strength.bodyParts);
    m_sheet.Read(columns);
}

void CStrengthSheet::StartFromNothing(WorkoutRecord& record) {
    record.start = QTime(6, 0);
    record.end = m_strength.defaultEnd;
    record.note.clear();
    m_sheet = StrengthSheet::Defaults(m_strength.bodyParts, m_firstExercises, m_strength.lastBodyPartLastRest);
}

void CStrengthSheet::WriteSlot(PageDocument& page, int bodyPart, bool withExercises) {
    const BodyPartSlot& slot = m_sheet.Slot(bodyPart);
    if (withExercises) {
        page.SetValue("set1to5", N(slot.exercise));
        page.SetValue("set6", N(slot.lastExercise));
    }
    for (int n = 1; n <= StrengthSheet::kSets; ++n) {
        const SetEntry& set = slot.sets[n - 1];
        page.SetValue("weight" + N(n), N(set.weight));
        page.SetValue("reps" + N(n), N(set.reps));
        page.SetValue("rest" + N(n), N(set.rest));
        page.SetValue("intensity" + N(n), N(set.intensity));
    }
}

void CStrengthSheet::ShowRow(PageDocument& page, WorkoutRecord& record) {
    WriteStatus(page, record);
    // The body part is clamped to the valid range: with five parts, 7 becomes 4, and a missing
    // value gives 0.
    m_shownBodyPart = qBound(0, PageInt(page, "bodypart"), m_strength.bodyParts - 1);
    WriteDate(page, record);
    WriteTime(page, "start", record.start);
    WriteTime(page, "end", record.end);
    const BodyPartSlot& slot = m_sheet.Slot(m_shownBodyPart);
    page.SetValue("set1to5", N(slot.exercise));
    WriteKeys(page, record);
    page.SetValue("set6", N(slot.lastExercise));
    page.SetValue("AllUserCtrl", N(record.userId));
    WriteSlot(page, m_shownBodyPart, false);
    const int start = record.start.hour() * 60 + record.start.minute();
    const int end = record.end.hour() * 60 + record.end.minute();
    // A span with the end before the start shows -1; 6:00 to 6:42 shows 42.
    const int minutes = end - start < 0 ? -1 : end - start;
    page.SetInnerHtml("total_min", "<font face=\"Verdana\" color=\"#FFFFFF\" size=2>" + N(minutes) + "</font>");
    page.SetValue("note", CommonFunc::NoteToShow(record.note));
    record.note.clear();
}

void CStrengthSheet::ReadSets(PageDocument& page, int bodyPart) {
    BodyPartSlot& slot = m_sheet.Slot(bodyPart);
    for (int n = 1; n <= StrengthSheet::kSets; ++n) {
        SetEntry& set = slot.sets[n - 1];
        const std::optional<QString> weight = page.GetValue("weight" + N(n));
        // An empty or missing weight is stored as 1.
        set.weight = weight && !weight->isEmpty() ? int(CommonFunc::ToLong(*weight)) : 1;
        set.reps = PageInt(page, "reps" + N(n));
        set.rest = PageInt(page, "rest" + N(n));
        set.intensity = PageInt(page, "intensity" + N(n));
    }
}

bool CStrengthSheet::ReadPage(PageDocument& page) {
    // Only the shown body part is read from the page; the other slots keep what m_sheet already
    // holds from earlier DetailChanged swaps.
    const int bodyPart = qBound(0, PageInt(page, "bodypart"), m_strength.bodyParts - 1);
    WorkoutRecord record;
    ReadDate(page, record);
    record.start = ReadTime(page, "start");
    record.end = ReadTime(page, "end");
    BodyPartSlot& slot = m_sheet.Slot(bodyPart);
    slot.exercise = PageInt(page, "set1to5");
    ReadKeys(page, record);
    slot.lastExercise = PageInt(page, "set6");
    ReadSets(page, bodyPart);
    return FinishReadPage(page, record);
}

void CStrengthSheet::DetailColumns(CRecordValues& values) {
    QStringList columns = m_sheet.Columns();
    // When m_useDefaultLists is set, columns 2 to 5 (Reps, SetWeights, Rests, Intensities) are
    // replaced with the defaults, while both exercise lists keep the sheet's own values.
    if (m_useDefaultLists) {
        const QStringList defaults =
            StrengthSheet::Defaults(m_strength.bodyParts, m_firstExercises, m_strength.lastBodyPartLastRest).Columns();
        for (int c = 2; c < 6; ++c)
            columns[c] = defaults[c];
    }
    // The six names follow the same column order as the list that LoadDetail reads.
    const char* names[] = {"ExList1", "ExList2", "Reps", "SetWeights", "Rests", "Intensities"};
    for (int c = 0; c < 6; ++c)
        values.Set(names[c], columns[c]);
}

void CStrengthSheet::DetailChanged(PageDocument& page, const QString& name, const QString& value) {
    if (IsNamed(name, "bodypart")) {
        // The page script has already rebuilt the exercise lists for the new body part (its own change
        // handler runs before the program hears of the change); the values go into those lists.
        ReadSets(page, m_shownBodyPart);
        const int bodyPart = qBound(0, int(CommonFunc::ToLong(value)), m_strength.bodyParts - 1);
        WriteSlot(page, bodyPart, true);
        m_shownBodyPart = bodyPart;
    } else if (IsNamed(name, "set1to5")) {
        // An exercise choice goes straight into the slot of the body part the page currently
        // shows.
        m_sheet.Slot(PageInt(page, "bodypart")).exercise = int(CommonFunc::ToLong(value));
    } else if (IsNamed(name, "set6")) {
        m_sheet.Slot(PageInt(page, "bodypart")).lastExercise = int(CommonFunc::ToLong(value));
    }
}
