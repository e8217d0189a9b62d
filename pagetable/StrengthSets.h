#pragma once

#include <QList>
#include <QStringList>

// The six list columns of a weight-training day (DailyUpperBodyDB, DailyLowerBodyDB), read and written the
// same way by the two strength sheets and their report. They sit with the page binding rather than in the
// data layer because they read their items with the page kit's locale-proof number reading.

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
