#pragma once

#include "ExchangeKinds.h"

#include <QList>
#include <QStringList>

// A strength sheet's day keeps its sets in six lists of items joined by "," (ExList1 and ExList2 one item per
// body part, Reps, SetWeights, Rests and Intensities six per body part, body part 1 first). Its file shows
// one row per set instead: item i of a set list is set i % 6 + 1 of body part i / 6 + 1, and the exercise of
// sets 1 to 5 is the body part's item of ExList1, that of set 6 its item of ExList2.
//
// The split keeps every stored list exact, not only the sheets' own (every slot filled, no trailing comma):
// a list's text is its items split at every comma, empty ones included, so "1,3," fills three slots, the
// last with an empty text (a quoted "" in the file), and the slots after them stay without a value. Items
// past the last set (a list longer than the sheet) go into the day's column list_items_past_the_sets, as a
// JSON object from the list's column name to the text after the last set's item.
namespace Exchange {

// The sets of a body part on the strength sheets.
constexpr int kSetsPerBodyPart = 6;

// True for the field of one of the six lists.
bool IsSetList(const Field& field);

// One stored day (cells in kind.fields order) as its rows (cells in kind.fileFields order); the name
// columns stay without a value for the caller to fill.
QList<QList<Cell>> SplitSets(const Kind& kind, const QList<Cell>& day);

struct SetRow {
    int line = 0;
    QList<Cell> cells; // in kind.fileFields order
};
// The rows of one day (every row has the same user, day and category) back into the stored day. Every set
// of every body part must be there once, with the same day columns, and the lists must have no gaps;
// otherwise the faults ("line N: ...") are added and the result is empty.
QList<Cell> JoinSets(const Kind& kind, const QList<SetRow>& rows, QStringList& faults);

} // namespace Exchange
