/*
 * Converts a strength day between its stored form, where each list of sets is one comma-joined
 * text, and its file form, with one row per body part and set. Layout finds where each column
 * stands in both forms. Slots and RowOfSlot place list item i on its file row, and SplitSets and
 * JoinSets both use that same mapping, so the two conversions mirror each other. Items past the
 * last slot travel in one JSON text that every row repeats. JoinSets only returns a day once the
 * rows pass all its checks; otherwise it appends the faults and returns an empty list.
 */
#include "SetRows.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Exchange {

namespace {

// The order matters: lists 0 and 1 are the exercises that Slots and RowOfSlot treat apart, and the
// arrays here are indexed in parallel with Layout's lists and items.
constexpr const char* kLists[] = {"exercises_1", "exercises_2", "reps", "weights", "rests", "intensities"};
// The file column of each list's items; the two exercise lists share one.
constexpr const char* kItemColumns[] = {"exercise_id", "exercise_id", "reps", "weight_id", "rest", "intensity"};
constexpr const char* kPast = "list_items_past_the_sets";

// Returns -1 for a header that is not there; Layout stores that unchecked.
qsizetype IndexOf(const QList<Field>& fields, const char* header) {
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (qstrcmp(fields[i].header, header) == 0)
            return i;
    return -1;
}

// Where a kind's columns stand in the stored day and in its file.
struct Layout {
    // Each pair maps a column that is not a set list from its index in kind.fields to its index in
    // kind.fileFields.
    QList<QPair<qsizetype, qsizetype>> day; // (stored, file) of the columns every row of a day repeats
    qsizetype lists[6];                     // stored
    qsizetype items[6];                     // file
    qsizetype bodyPart, set, past;          // file

    explicit Layout(const Kind& kind) {
        for (qsizetype s = 0; s < kind.fields.size(); ++s)
            if (!IsSetList(kind.fields[s]))
                day << qMakePair(s, IndexOf(kind.fileFields, kind.fields[s].header));
        for (int l = 0; l < 6; ++l) {
            lists[l] = IndexOf(kind.fields, kLists[l]);
            items[l] = IndexOf(kind.fileFields, kItemColumns[l]);
        }
        bodyPart = IndexOf(kind.fileFields, "body_part");
        set = IndexOf(kind.fileFields, "set");
        past = IndexOf(kind.fileFields, kPast);
    }
};

// How many slots a list has: one per body part for the exercises, one per set for the others.
int Slots(const Kind& kind, int list) {
    // With 2 body parts and 6 sets per body part, the exercise lists have 2 slots and the other
    // lists have 12.
    return list < 2 ? kind.bodyParts : kind.bodyParts * kSetsPerBodyPart;
}

// The row (body part * 6 + set, from 0) that shows slot i of a list, and for the exercise of sets 1 to 5 the
// rows that repeat it.
int RowOfSlot(int list, int slot) {
    // Exercises_1 stands on the first set of each body part and exercises_2 on the last, so both
    // share the one exercise_id column. With 6 sets per body part, slot 1 is row 6 for list 0 and
    // row 11 for list 1.
    if (list == 0)
        return slot * kSetsPerBodyPart;
    if (list == 1)
        return slot * kSetsPerBodyPart + kSetsPerBodyPart - 1;
    return slot;
}

} // namespace

bool IsSetList(const Field& field) {
    return std::any_of(std::begin(kLists), std::end(kLists),
                       [&field](const char* list) { return qstrcmp(field.header, list) == 0; });
}

QList<QList<Cell>> SplitSets(const Kind& kind, const QList<Cell>& day) {
    const Layout layout(kind);
    const int rowCount = kind.bodyParts * kSetsPerBodyPart;
    // Every cell starts as no value, so the rows not filled below export as empty columns.
    QList<QList<Cell>> rows(rowCount, QList<Cell>(kind.fileFields.size()));
    QJsonObject past;
    for (int r = 0; r < rowCount; ++r) {
        for (const auto& [stored, file] : layout.day)
            rows[r][file] = day[stored];
        // Body part and set are counted from 1: with 6 sets per body part, row 7 is body part 2,
        // set 2.
        rows[r][layout.bodyPart] = QString::number(r / kSetsPerBodyPart + 1);
        rows[r][layout.set] = QString::number(r % kSetsPerBodyPart + 1);
    }
    for (int l = 0; l < 6; ++l) {
        const Cell& text = day[layout.lists[l]];
        // A list with no value leaves its column empty on every row.
        if (!text)
            continue;
        // The guard is taken off the whole text before splitting, and each item gets its own
        // guard, so an item such as "=x" inside the list is protected in its cell as well.
        const QStringList items = UnguardFormula(*text).split(',');
        const int places = Slots(kind, l);
        for (int i = 0; i < items.size() && i < places; ++i) {
            const int row = RowOfSlot(l, i);
            // The exercise of sets 1 to 5 stands on each of their rows.
            const int repeats = l == 0 ? kSetsPerBodyPart - 1 : 1;
            for (int k = 0; k < repeats; ++k)
                rows[row + k][layout.items[l]] = GuardFormula(items[i]);
        }
        if (items.size() > places)
            past.insert(kLists[l], items.mid(places).join(','));
    }
    // The same past text is written on every row, which JoinSets then requires.
    if (!past.isEmpty()) {
        const QString text = QString::fromUtf8(QJsonDocument(past).toJson(QJsonDocument::Compact));
        for (QList<Cell>& row : rows)
            row[layout.past] = GuardFormula(text);
    }
    return rows;
}

QList<Cell> JoinSets(const Kind& kind, const QList<SetRow>& rows, QStringList& faults) {
    const Layout layout(kind);
    const qsizetype before = faults.size();
    const auto fault = [&faults](int line, const QString& text) {
        faults << QString("line %1: %2").arg(line).arg(text);
    };
    const int rowCount = kind.bodyParts * kSetsPerBodyPart;
    // Indexed like the rows SplitSets makes; a slot still null after the loop is a missing row.
    QList<const SetRow*> rowOf(rowCount, nullptr);
    for (const SetRow& row : rows) {
        const Field& bodyField = kind.fileFields[layout.bodyPart];
        const Field& setField = kind.fileFields[layout.set];
        const Parsed body = ParseCell(bodyField, row.cells[layout.bodyPart]);
        const Parsed set = ParseCell(setField, row.cells[layout.set]);
        if (!body.error.isEmpty() || !set.error.isEmpty() || body.value.IsNull() || set.value.IsNull()) {
            fault(row.line, !body.error.isEmpty()  ? body.error
                            : !set.error.isEmpty() ? set.error
                                                   : QString("body_part and set are needed on every row"));
            continue;
        }
        // at is within rowOf only when the body_part and set fields' ranges bound them to 1 to
        // bodyParts and 1 to kSetsPerBodyPart.
        const int at = int((std::get<qint64>(body.value.Value()) - 1) * kSetsPerBodyPart +
                           std::get<qint64>(set.value.Value()) - 1);
        if (rowOf[at]) {
            fault(row.line, QString("body part %1 set %2 of this day is there twice (line %3)")
                                .arg(at / kSetsPerBodyPart + 1)
                                .arg(at % kSetsPerBodyPart + 1)
                                .arg(rowOf[at]->line));
            continue;
        }
        rowOf[at] = &row;
        // The first row is the reference for the columns the day repeats, and each row reports
        // only its first difference.
        for (const auto& [stored, file] : layout.day)
            if (row.cells[file] != rows.first().cells[file]) {
                fault(row.line, QString("%1 differs from line %2; every row of a day has the same")
                                    .arg(kind.fileFields[file].header)
                                    .arg(rows.first().line));
                break;
            }
        if (row.cells[layout.past] != rows.first().cells[layout.past])
            fault(
                row.line,
                QString("%1 differs from line %2; every row of a day has the same").arg(kPast).arg(rows.first().line));
    }
    for (int r = 0; r < rowCount; ++r)
        if (!rowOf[r])
            fault(rows.first().line, QString("the day has no row for body part %1 set %2")
                                         .arg(r / kSetsPerBodyPart + 1)
                                         .arg(r % kSetsPerBodyPart + 1));
    // Any fault so far stops the join, because the steps below dereference every rowOf slot.
    if (faults.size() > before)
        return {};

    QJsonObject past;
    if (const Cell& text = rows.first().cells[layout.past]; text) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(UnguardFormula(*text).toUtf8(), &error);
        // object() gives an empty object for JSON that is not an object, and isObject rejects that
        // case.
        past = document.object();
        const QStringList keys = past.keys();
        const bool sound =
            document.isObject() &&
            std::all_of(past.begin(), past.end(), [](const QJsonValue& value) { return value.isString(); }) &&
            std::all_of(keys.begin(), keys.end(), [](const QString& key) {
                return std::any_of(std::begin(kLists), std::end(kLists),
                                   [&key](const char* list) { return key == list; });
            });
        if (!sound) {
            fault(rows.first().line, QString("%1 is not an object from list names (%2) to texts")
                                         .arg(kPast, QStringList(std::begin(kLists), std::end(kLists)).join(", ")));
            return {};
        }
    }

    QList<Cell> day(kind.fields.size());
    for (const auto& [stored, file] : layout.day)
        day[stored] = rows.first().cells[file];
    for (int l = 0; l < 6; ++l) {
        const qsizetype column = layout.items[l];
        QStringList items;
        int emptyFrom = -1; // the first slot without a value
        for (int i = 0; i < Slots(kind, l); ++i) {
            const SetRow& row = *rowOf[RowOfSlot(l, i)];
            const Cell& cell = row.cells[column];
            // For list 0, sets 2 to 5 must repeat set 1's exercise, while set 6 belongs to
            // exercises_2.
            if (l == 0)
                for (int k = 1; k < kSetsPerBodyPart - 1; ++k)
                    if (const SetRow& other = *rowOf[RowOfSlot(l, i) + k]; other.cells[column] != cell)
                        fault(other.line, QString("exercise_id differs from line %1; sets 1 to 5 of a body part "
                                                  "have one exercise")
                                              .arg(row.line));
            if (!cell) {
                // emptyFrom keeps a row index, not a slot index, so the fault can name the body
                // part and set.
                if (emptyFrom < 0)
                    emptyFrom = RowOfSlot(l, i);
                continue;
            }
            const QString item = UnguardFormula(*cell);
            // Lists fill slots from the front, so once one slot is empty a later value would shift
            // items to the wrong sets on the next export.
            if (emptyFrom >= 0) {
                fault(row.line, QString("%1 has a value after the empty one of body part %2 set %3; a list "
                                        "has no gaps")
                                    .arg(kind.fileFields[column].header)
                                    .arg(emptyFrom / kSetsPerBodyPart + 1)
                                    .arg(emptyFrom % kSetsPerBodyPart + 1));
                break;
            }
            // Stored lists are joined by commas, so an item holding one would split into two on
            // export.
            if (item.contains(','))
                fault(row.line, QString("%1 \"%2\" holds a comma").arg(kind.fileFields[column].header, item.left(40)));
            items << item;
        }
        if (past.contains(kLists[l])) {
            // Past items only make sense after every slot is full, as SplitSets writes them.
            if (items.size() < Slots(kind, l))
                fault(rows.first().line,
                      QString("%1 has items past the sets of %2, but not every set has one").arg(kPast, kLists[l]));
            items << past.value(kLists[l]).toString();
        }
        // A list with no items is stored as no value, matching what SplitSets leaves empty.
        day[layout.lists[l]] = items.isEmpty() ? Cell() : Cell(GuardFormula(items.join(',')));
    }
    if (faults.size() > before)
        return {};
    return day;
}

} // namespace Exchange
