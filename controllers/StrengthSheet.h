#pragma once

#include "WorkoutSheet.h"

#include <QList>
#include <QStringList>

// What the two weight-training sheets do not share: how many body parts the day has, which exercises
// and weights they offer, the end time and last rest of the built-in proposal.
struct StrengthSheetTraits {
    WorkoutSheetTraits flow;
    int bodyParts; // 5 upper body, 4 lower body
    const char* exerciseQuery;
    const char* weightQuery;
    QTime defaultEnd;         // of a proposal from nothing (it starts at 06:00)
    int lastBodyPartLastRest; // rest of set 6 of the last body part in the defaults
    // The page script that regroups the exercise options by body part runs on this element's click.
    const char* regroupButton;
};

// A set of one body part: repetitions, the WeightsDB id of the weight, rest and intensity.
struct SetEntry {
    int reps = 0;
    int weight = 1;
    int rest = 0;
    int intensity = 5;
};

struct BodyPartSlot {
    int exercise = 0;     // sets 1 to 5
    int lastExercise = 0; // set 6
    SetEntry sets[6];
};

// The body parts of one day and their list columns. The columns hold the items in decimal, joined by
// "," with no blank: ExList1 and ExList2 one exercise per body part, Reps, SetWeights, Rests and
// Intensities six sets per body part, body part 0 first. Reading skips empty items; a missing item
// leaves the field at its fallback (exercise 0, repetitions 0, weight 1, rest 0, intensity 5), so
// rows the handheld wrote with shorter lists still read.
class StrengthSheet {
public:
    static constexpr int kSets = 6;

    explicit StrengthSheet(int bodyParts = 5);
    int BodyParts() const { return int(m_slots.size()); }
    BodyPartSlot& Slot(int index) { return m_slots[qBound(0, index, BodyParts() - 1)]; }
    const BodyPartSlot& Slot(int index) const { return m_slots[qBound(0, index, BodyParts() - 1)]; }

    // Columns 5 to 10 in table order: ExList1, ExList2, Reps, SetWeights, Rests, Intensities.
    void Read(const QStringList& columns);
    QStringList Columns() const;

    // Repetitions 12, 10, 8, 6, 12, 12, weight 1, rest 1, 1, 1, 1, 0, 2 (the last body part's set 6:
    // lastRest), intensity 5 to 10, and exercise i of firstExercises for body part i.
    static StrengthSheet Defaults(int bodyParts, const QList<int>& firstExercises, int lastRest);

private:
    QList<BodyPartSlot> m_slots;
};

// The weight-training sheets: the shared day flow over a StrengthSheet.
class CStrengthSheet : public CWorkoutSheet {
public:
    explicit CStrengthSheet(const StrengthSheetTraits& traits);

protected:
    void FillSelectors(PageDocument& page) override;
    void SelectorsFilled(PageDocument& page) override;
    void LoadDetail(const CRow& row) override;
    void StartFromNothing(WorkoutRecord& record) override;
    void ShowRow(PageDocument& page, WorkoutRecord& record) override;
    bool ReadPage(PageDocument& page) override;
    void DetailColumns(CRecordValues& values) override;
    void DetailChanged(PageDocument& page, const QString& name, const QString& value) override;

private:
    void ReadSets(PageDocument& page, int bodyPart);
    void WriteSlot(PageDocument& page, int bodyPart, bool withExercises);

    const StrengthSheetTraits& m_strength;
    StrengthSheet m_sheet;
    QList<int> m_firstExercises;
    int m_shownBodyPart = 0;
};
