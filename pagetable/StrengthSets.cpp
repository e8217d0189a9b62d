/*
 * Converts between six comma-joined text columns and a grid of body parts, each holding two
 * exercises and six sets. Read takes item b of the two exercise columns for body part b, and item
 * b*kSets+s of each set column for set s of body part b. Columns walks the slots in the same
 * order, so reading its output gives back the same sheet. Defaults fills a sheet from the three
 * constant tables, which are indexed by set number.
 */
#include "StrengthSets.h"

#include "CommonFunc.h"

namespace {

// One entry per set, index 0 is set 1; Defaults copies entry s into set s of every body part.
constexpr int kDefaultReps[StrengthSheet::kSets] = {12, 10, 8, 6, 12, 12};
constexpr int kDefaultRest[StrengthSheet::kSets] = {1, 1, 1, 1, 0, 2};
constexpr int kDefaultIntensity[StrengthSheet::kSets] = {5, 6, 7, 8, 9, 10};

// The items of a list column, empty ones skipped.
QList<int> Items(const QString& text) {
    QList<int> items;
    // Skipping empty items moves later items forward: "12,,10" gives 12 at index 0 and 10 at index
    // 1.
    for (const QString& item : text.split(',', Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            items << int(CommonFunc::ToLong(item));
    }
    return items;
}

QString Join(const QList<int>& items) {
    QStringList texts;
    for (int item : items)
        texts << QString::number(item);
    return texts.join(',');
}

} // namespace

// At least one slot always exists, which Slot's qBound and the last() call in Defaults rely on; 0
// or a negative count gives one body part.
StrengthSheet::StrengthSheet(int bodyParts) : m_slots(qMax(1, bodyParts)) {}

void StrengthSheet::Read(const QStringList& columns) {
    // A column index past the end of columns reads as an empty list, so every field of that column
    // keeps its fallback.
    auto column = [&](int n) { return n < columns.size() ? Items(columns[n]) : QList<int>(); };
    const QList<int> first = column(0), last = column(1), reps = column(2), weights = column(3), rests = column(4),
                     intensities = column(5);
    for (int b = 0; b < BodyParts(); ++b) {
        BodyPartSlot& slot = m_slots[b];
        slot.exercise = b < first.size() ? first[b] : 0;
        slot.lastExercise = b < last.size() ? last[b] : 0;
        for (int s = 0; s < kSets; ++s) {
            // Flat position of the set in the column, e.g. body part 2, set 3 gives 2*6+3 = 15.
            const int i = b * kSets + s;
            slot.sets[s].reps = i < reps.size() ? reps[i] : 0;
            slot.sets[s].weight = i < weights.size() ? weights[i] : 1;
            slot.sets[s].rest = i < rests.size() ? rests[i] : 0;
            slot.sets[s].intensity = i < intensities.size() ? intensities[i] : 5;
        }
    }
}

QStringList StrengthSheet::Columns() const {
    QList<int> first, last, reps, weights, rests, intensities;
    // Every slot writes all six sets, so five body parts give 30 items in each set column and 5 in
    // each exercise column.
    for (const BodyPartSlot& slot : m_slots) {
        first << slot.exercise;
        last << slot.lastExercise;
        for (const SetEntry& set : slot.sets) {
            reps << set.reps;
            weights << set.weight;
            rests << set.rest;
            intensities << set.intensity;
        }
    }
    return {Join(first), Join(last), Join(reps), Join(weights), Join(rests), Join(intensities)};
}

StrengthSheet StrengthSheet::Defaults(int bodyParts, const QList<int>& firstExercises, int lastRest) {
    StrengthSheet sheet(bodyParts);
    for (int b = 0; b < sheet.BodyParts(); ++b) {
        BodyPartSlot& slot = sheet.m_slots[b];
        // Both exercises start the same; a body part past the end of firstExercises gets exercise
        // 0.
        slot.exercise = slot.lastExercise = b < firstExercises.size() ? firstExercises[b] : 0;
        for (int s = 0; s < kSets; ++s)
            slot.sets[s] = {kDefaultReps[s], 1, kDefaultRest[s], kDefaultIntensity[s]};
    }
    // Only the final body part's set 6 takes lastRest; the other body parts keep rest 2 from
    // kDefaultRest.
    sheet.m_slots.last().sets[kSets - 1].rest = lastRest;
    return sheet;
}
