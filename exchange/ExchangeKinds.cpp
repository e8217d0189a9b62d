/*
 * Describes each table the exchange moves as a Kind: its file name, main table, user column,
 * fields (header, table alias, column, type and range), side tables joined by a key computed from
 * the main row, and the sort order of its export. Kinds() builds the list once, and every other
 * function reads it. ExportSelect turns a kind into its export query, FormatCell turns a stored
 * value into a cell, and ParseCell checks a cell and turns it back into a value using the same
 * types and ranges. GuardFormula and UnguardFormula keep text cells from opening as spreadsheet
 * formulas and make the round trip exact. Strength sheets get separate file fields, one row per
 * set, from SetFileFields.
 */
#include "ExchangeKinds.h"

#include "MeasureUnits.h"
#include "Schema.h"
#include "SetRows.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cfloat>
#include <cmath>

namespace Exchange {

namespace {

// Text limits are counted in UTF-8 bytes (ParseCell uses toUtf8), and memo columns allow one byte
// less than Schema::MemoSize.
constexpr qint64 kMemo = Schema::MemoSize - 1;

// Key columns always belong to the main table (alias "m") and set both flags, unlike the plain
// helpers below, which leave them false.
Field Key(const char* header, const char* column, qint64 min, qint64 max) {
    return {header, "m", column, CellType::Int, min, max, true, true};
}
Field Int(const char* header, const char* column, qint64 min, qint64 max, const char* alias = "m") {
    return {header, alias, column, CellType::Int, min, max};
}
Field Real(const char* header, const char* column, const char* alias = "m") {
    return {header, alias, column, CellType::Real};
}
Field Text(const char* header, const char* column, qint64 maxBytes, const char* alias = "m") {
    return {header, alias, column, CellType::Text, 0, maxBytes};
}
Field Date(const char* header, const char* column, const char* alias = "m") {
    return {header, alias, column, CellType::Date};
}
Field Time(const char* header, const char* column) {
    return {header, "m", column, CellType::Time};
}
// A unit field has no column: ExportSelect selects NULL for it, and FormatCell and ParseCell give
// it no value; its text depends only on the UnitOf and the user (see UnitText).
Field Unit(const char* header, UnitOf unit) {
    return {header, "m", nullptr, CellType::Unit, 0, 0, false, false, unit};
}
// A names field also has no column; idsOf is the header of the field whose ids it spells out, for
// example exercise_name reads exercise_id.
Field Names(const char* header, const char* idsOf, Catalogue catalogue) {
    return {header, "m", nullptr, CellType::Names, 0, 0, false, false, UnitOf::None, catalogue, idsOf};
}

// The user, the day and the category name every row of the daily tables.
QList<Field> DayKey() {
    return {Key("user_id", "UserID", 1, 127), Key("day", "day", 1, 84), Key("category", "category", 0, 1),
            Date("date", "date")};
}

// The day layout as the database stores it: the day key, two times, the two exercise lists of 49
// bytes, four memo lists and a note.
QList<Field> SheetFields() {
    QList<Field> fields = DayKey();
    fields << Time("start_time", "StartTime") << Time("end_time", "EndTime") << Text("exercises_1", "ExList1", 49)
           << Text("exercises_2", "ExList2", 49) << Text("reps", "Reps", kMemo) << Text("weights", "SetWeights", kMemo)
           << Text("rests", "Rests", kMemo) << Text("intensities", "Intensities", kMemo) << Text("note", "Note", kMemo);
    return fields;
}

// A strength sheet's file: the day's columns on every row, and in place of the six lists the row's body part
// and set with that set's exercise and its items of the lists.
QList<Field> SetFileFields(const QList<Field>& stored, int bodyParts) {
    // Each stored field is carried over in order, except that exercises_1 becomes nine per-set
    // columns and the fields IsSetList picks are dropped; the per-set columns have no column of
    // their own, so nothing selects or writes them directly.
    QList<Field> fields;
    for (const Field& field : stored) {
        if (qstrcmp(field.header, "exercises_1") == 0)
            fields << Int("body_part", nullptr, 1, bodyParts) << Int("set", nullptr, 1, kSetsPerBodyPart)
                   << Int("exercise_id", nullptr, -32768, 32767)
                   << Names("exercise_name", "exercise_id", Catalogue::Exercises) << Int("reps", nullptr, 0, 255)
                   << Int("weight_id", nullptr, -32768, 32767) << Names("weight", "weight_id", Catalogue::Weights)
                   << Int("rest", nullptr, 0, 255)
                   << Int("intensity", nullptr, 0, 255);
        else if (!IsSetList(field))
            fields << field;
    }
    // A max of 0 means ParseCell applies no byte limit, so this trailing column accepts text of
    // any length.
    return fields << Text("list_items_past_the_sets", nullptr, 0);
}

QList<Field> MealDayFields() {
    QList<Field> fields = DayKey();
    fields << Int("water", "Water", 0, 255);
    // Twelve intervals (six meals, then six supplements), each giving three fields: the id stored
    // in MealN or SuppN, a names column spelling that id, and the time stored in MealTimeN or
    // SuppTimeN.
    for (const char* kind : {"Meal", "Supp"})
        for (int n = 1; n <= 6; ++n) {
            const bool meal = kind[0] == 'M';
            // The texts must live as long as the table: they are made once, here.
            static QList<QByteArray> names;
            names << QByteArray(meal ? "meal_" : "supplement_") + QByteArray::number(n)
                  << QByteArray(meal ? "meal_time_" : "supplement_time_") + QByteArray::number(n)
                  << QByteArray(kind) + QByteArray::number(n)
                  << QByteArray(meal ? "MealTime" : "SuppTime") + QByteArray::number(n)
                  << QByteArray(meal ? "meal_" : "supplement_") + QByteArray::number(n) + "_name";
            // Each pass appends five names, so at points to the first of them; on the second pass
            // names holds 10 entries and at is 5.
            const qsizetype at = names.size() - 5;
            // -1: the interval's foods are in the food lists below; 0: none.
            fields << Field{names[at].constData(), "m", names[at + 2].constData(), CellType::Int, -1, 32767}
                   << Names(names[at + 4].constData(), names[at].constData(), Catalogue::Meals)
                   << Field{names[at + 1].constData(), "m", names[at + 3].constData(), CellType::Time};
        }
    // The three portion counts are read from and written to the side table with alias "p", not the
    // day row.
    fields << Text("note", "Note", 4095) << Int("protein_portions", "Protein", -32768, 32767, "p")
           << Int("carbohydrate_portions", "Carbohydrate", -32768, 32767, "p")
           << Int("vegetable_portions", "Vegetable", -32768, 32767, "p");
    // The food lists use alias "r" for meals and "s" for supplements; both aliases name MealExtDB,
    // at two different keys.
    for (const char* alias : {"r", "s"})
        for (int n = 1; n <= 6; ++n) {
            static QList<QByteArray> names;
            names << QByteArray(alias[0] == 'r' ? "meal_foods_" : "supplement_foods_") + QByteArray::number(n)
                  << "Foods" + QByteArray::number(n)
                  << QByteArray(alias[0] == 'r' ? "meal_foods_" : "supplement_foods_") + QByteArray::number(n) +
                         "_names";
            // Each pass appends three names, so at is the header and at + 2 is its names column.
            const qsizetype at = names.size() - 3;
            fields << Text(names[at].constData(), names[at + 1].constData(), 511, alias)
                   << Names(names[at + 2].constData(), names[at].constData(), Catalogue::Meals);
        }
    return fields;
}

QList<Kind> MakeKinds() {
    QList<Kind> kinds;
    // Users are keyed by ID from 1 to 127, and their birth date and salutation come from the side
    // table "i", whose key is the row's own ID.
    kinds << Kind{
        "users",
        "UserDB",
        "ID",
        {Key("user_id", "ID", 1, 127),
         {"name", "m", "UserName", CellType::Text, 0, Schema::UserNameSize - 1, false, true},
         Text("goal", "Goal", Schema::GoalSize - 1),
         Date("birth_date", "BirthDate", "i"),
         Int("salutation", "Salutation", 0, 2, "i")},
        {{"i", "UserMoreInfoDB", "UserID", "i.UserID = m.ID", [](const RowValues& row) { return row.Int("ID"); }}},
        {},
        "m.ID"};
    // Meals have no user column, so an export always takes the whole catalogue and ExportSelect
    // selects NULL where the user would be.
    kinds << Kind{"meals",
                  "MealsSetupDB",
                  nullptr,
                  {Key("meal_id", "ID", -32768, 32767),
                   {"name", "m", "meal", CellType::Text, 0, 4095, false, true},
                   Real("calories", "calories"),
                   Real("total_fat", "total_fat"),
                   Real("saturated_fat", "saturated_fat"),
                   Real("sugar", "sugar"),
                   Real("cholesterol", "cholesterol"),
                   Real("dietary_fiber", "dietary_fiber"),
                   Real("potassium", "potassium"),
                   Real("sodium", "sodium"),
                   Real("total_carbs", "total_carbs"),
                   Real("protein", "protein"),
                   Text("note", "Note", 4095),
                   Int("category", "category", 0, 1)},
                  {},
                  {},
                  "m.ID"};
    // The last number bounds the file's body_part column: 5 for upper body and 4 for lower body; a
    // nonzero value also gives the kind its set-file fields.
    kinds << Kind{"upper-body", "DailyUpperBodyDB", "UserID", SheetFields(), {}, {}, "m.UserID, m.category, m.day", 5};
    kinds << Kind{"lower-body", "DailyLowerBodyDB", "UserID", SheetFields(), {}, {}, "m.UserID, m.category, m.day", 4};
    QList<Field> aerobics = DayKey();
    aerobics << Time("start_time", "StartTime") << Time("end_time", "EndTime") << Int("minutes", "Minutes", 0, 60)
             << Int("exercise_id", "ExerciseID", -32768, 32767)
             << Names("exercise_name", "exercise_id", Catalogue::Exercises) << Text("intensities", "Intensities", kMemo)
             << Text("note", "Note", kMemo);
    kinds << Kind{"aerobics", "DailyAerobicsDB", "UserID", aerobics, {}, {}, "m.UserID, m.category, m.day"};
    // The twelve meal and supplement flags are each given the fixed value false, the same way
    // sleep gets two fixed zeros below.
    QList<QPair<const char*, SqlValue>> flagsOff;
    for (const char* flag : {"MealFlag1", "MealFlag2", "MealFlag3", "MealFlag4", "MealFlag5", "MealFlag6", "SuppFlag1",
                             "SuppFlag2", "SuppFlag3", "SuppFlag4", "SuppFlag5", "SuppFlag6"})
        flagsOff << QPair<const char*, SqlValue>{flag, false};
    kinds << Kind{
        "daily-meals",
        "DailyMealsDB",
        "UserID",
        MealDayFields(),
        {{"p", "MealPortionsDB", "id", "p.id = m.UserID * 512 + m.day * 2 + m.category",
          [](const RowValues& row) { return row.Int("UserID") * 512 + row.Int("day") * 2 + row.Int("category"); }},
         {"r", "MealExtDB", "id", "r.id = m.UserID * 1024 + m.day * 4 + m.category * 2",
          [](const RowValues& row) { return row.Int("UserID") * 1024 + row.Int("day") * 4 + row.Int("category") * 2; }},
         {"s", "MealExtDB", "id", "s.id = m.UserID * 1024 + m.day * 4 + m.category * 2 + 1",
          [](const RowValues& row) {
              return row.Int("UserID") * 1024 + row.Int("day") * 4 + row.Int("category") * 2 + 1;
          }}},
        flagsOff,
        "m.UserID, m.category, m.day"};
    // Here user_id is required but is not the key; the row is keyed by its own ID.
    QList<Field> measurements = {Key("measurement_id", "ID", -32768, 32767),
                                 {"user_id", "m", "UserID", CellType::Int, 1, 127, false, true},
                                 Date("date", "date"),
                                 Unit("length_unit_stored", UnitOf::LengthStored),
                                 Unit("weight_unit_stored", UnitOf::WeightStored),
                                 Unit("length_unit_shown", UnitOf::LengthShown),
                                 Unit("weight_unit_shown", UnitOf::WeightShown)};
    for (const char* column : {"l_thigh", "r_thigh", "l_arms", "r_arms", "l_calf", "r_calf", "chest", "waist", "neck",
                               "hips", "weight", "fat"})
        measurements << Real(column, column);
    // Height and the three extra measures sit in the side table "e", which is joined on the
    // measurement's ID.
    measurements << Text("note", "Note", kMemo) << Int("height", "Height", 0, 2147483647, "e")
                 << Real("abdominals", "Abdominals", "e") << Real("forearm", "Forearm", "e")
                 << Real("wrist", "Wrist", "e");
    kinds << Kind{"measurements",
                  "MeasurementDB",
                  "UserID",
                  measurements,
                  {{"e", "MeasExtDB", "MeasurementID", "e.MeasurementID = m.ID",
                    [](const RowValues& row) { return row.Int("ID"); }}},
                  {},
                  "m.UserID, m.date, m.ID"};
    kinds << Kind{"vitals",
                  "IrrMeasDB",
                  "UserID",
                  {Key("vital_id", "ID", -32768, 32767),
                   {"user_id", "m", "UserID", CellType::Int, 1, 127, false, true},
                   Date("date", "date"),
                   Real("systolic", "SysBP"),
                   Real("diastolic", "DiaBP"),
                   Real("heart_rate", "HR"),
                   Real("sugar", "Sugar"),
                   Real("cholesterol", "Cholesterol"),
                   Real("other_1", "Oth1"),
                   Real("other_2", "Oth2"),
                   Real("other_3", "Oth3"),
                   Text("note", "Note", kMemo)},
                  {},
                  {},
                  "m.UserID, m.date, m.ID"};
    kinds << Kind{"sleep",
                  "SleepDB",
                  "UserID",
                  {Key("sleep_id", "ID", -32768, 32767),
                   {"user_id", "m", "UserID", CellType::Int, 1, 127, false, true},
                   Date("date", "date"),
                   Time("sleep_time", "SleepTime"),
                   Time("wakeup_time", "WakeupTime"),
                   Real("hours", "Hours"),
                   Int("quality", "Quality", 0, 3),
                   Text("note", "Note", kMemo)},
                  {},
                  // Two values the handheld keeps beside each night; the desktop writes them 0.
                  {{"Extra1", 0.0}, {"Extra2", 0.0}},
                  "m.UserID, m.date, m.ID"};
    // Only the strength sheets have a nonzero bodyParts; every other kind uses the same fields in
    // its file as in its table.
    for (Kind& kind : kinds)
        kind.fileFields = kind.bodyParts ? SetFileFields(kind.fields, kind.bodyParts) : kind.fields;
    return kinds;
}

} // namespace

// Finds the main-table field whose column has this name and returns its integer; it returns 0 when
// the kind is unset, the column is absent, or the value is null or not an integer.
qint64 RowValues::Int(const char* mainColumn) const {
    for (qsizetype i = 0; kind && i < kind->fields.size() && i < values.size(); ++i) {
        const Field& field = kind->fields[i];
        if (field.column && field.alias[0] == 'm' && qstrcmp(field.column, mainColumn) == 0) {
            const qint64* number = std::get_if<qint64>(&values[i].Value());
            return number ? *number : 0;
        }
    }
    return 0;
}

// Built on the first call and kept for the life of the process, so the pointers FindKind hands out
// stay valid.
const QList<Kind>& Kinds() {
    static const QList<Kind> kinds = MakeKinds();
    return kinds;
}

// Matches names without regard to case, so "Sleep" finds "sleep"; returns null when no kind
// matches.
const Kind* FindKind(const QString& name) {
    for (const Kind& kind : Kinds())
        if (name.compare(QLatin1String(kind.name), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

QStringList Headers(const Kind& kind) {
    QStringList headers;
    for (const Field& field : kind.fileFields)
        headers << field.header;
    return headers;
}

// Selects the fields in order, then each side's key column, then the user column. For users with a
// user filter this gives "SELECT m.ID, m.UserName, m.Goal, i.BirthDate, i.Salutation, i.UserID,
// m.ID FROM UserDB m LEFT JOIN UserMoreInfoDB i ON i.UserID = m.ID WHERE m.ID = ? ORDER BY m.ID".
QString ExportSelect(const Kind& kind, bool userFilter) {
    QStringList columns;
    for (const Field& field : kind.fields)
        columns << (field.column ? QString("%1.%2").arg(field.alias, field.column) : QString("NULL"));
    for (const Side& side : kind.sides)
        columns << QString("%1.%2").arg(side.alias, side.keyColumn);
    columns << (kind.userColumn ? QString("m.") + kind.userColumn : QString("NULL"));
    QString sql = "SELECT " + columns.join(", ") + " FROM " + kind.table + " m";
    for (const Side& side : kind.sides)
        sql += QString(" LEFT JOIN %1 %2 ON %3").arg(side.table, side.alias, side.join);
    // The caller binds the user to the '?'; a kind with no user column ignores the filter.
    if (userFilter && kind.userColumn)
        sql += QString(" WHERE m.%1 = ?").arg(kind.userColumn);
    return sql + " ORDER BY " + kind.order;
}

namespace {
// Where the text's leading apostrophes end, and whether a formula sign follows them.
bool SignAfterApostrophes(const QString& text, qsizetype& apostrophes) {
    // Text that is empty or made only of apostrophes never counts as a formula.
    apostrophes = 0;
    while (apostrophes < text.size() && text[apostrophes] == u'\'')
        ++apostrophes;
    if (apostrophes == text.size())
        return false;
    const QChar c = text[apostrophes];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}
} // namespace

// Adds one apostrophe when a formula sign follows the leading apostrophes: "=A1" becomes "'=A1"
// and "'=A1" becomes "''=A1"; "'note" has no sign after its apostrophe and stays as it is.
QString GuardFormula(const QString& text) {
    qsizetype apostrophes = 0;
    return SignAfterApostrophes(text, apostrophes) ? "'" + text : text;
}

// Removes exactly one apostrophe, and only from text GuardFormula would have guarded, so "''=A1"
// reads back as "'=A1". A bare "-5" that no export guarded is left as it is.
QString UnguardFormula(const QString& text) {
    qsizetype apostrophes = 0;
    return SignAfterApostrophes(text, apostrophes) && apostrophes > 0 ? text.mid(1) : text;
}

// A null value becomes an empty cell, not empty text; ParseCell reads an empty cell back as null,
// or as an error when the field is required.
Cell FormatCell(const Field& field, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (field.type) {
    case CellType::Int:
        return QString::number(value.toLongLong());
    case CellType::Real:
        // The shortest form that parses back to the same double, so an exported real re-imports
        // unchanged.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case CellType::Date: {
        // Stored as ISO text; a handheld's value that is not a date goes out as it is, never lost.
        const QDate date = value.typeId() == QMetaType::QDate
                               ? value.toDate()
                               : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return date.isValid() ? date.toString(Qt::ISODate) : value.toString();
    }
    case CellType::Time: {
        const QTime time =
            value.typeId() == QMetaType::QTime ? value.toTime() : QTime::fromString(value.toString(), Qt::ISODate);
        // Times go out as hours and minutes only; ParseCell accepts only HH:mm, so any seconds are
        // lost on re-import.
        return time.isValid() ? time.toString("HH:mm") : value.toString();
    }
    case CellType::Text:
        return GuardFormula(value.toString());
    case CellType::Unit:
    case CellType::Names:
        // These have no stored value of their own, so their cell is empty here.
        return std::nullopt;
    }
    return std::nullopt;
}

// Answers either a value or a sentence naming the header and why the cell was refused, never both;
// quoted input is cut to 40 characters.
Parsed ParseCell(const Field& field, const Cell& cell) {
    if (!cell) {
        if (field.required)
            return {{}, QString("%1 is empty").arg(field.header)};
        return {SqlValue::NullValue(), {}};
    }
    const QString& text = *cell;
    switch (field.type) {
    case CellType::Int: {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok)
            return {{}, QString("%1 \"%2\" is not a whole number").arg(field.header, text.left(40))};
        if (value < field.min || value > field.max)
            return {{},
                    QString("%1 %2 is outside %3 to %4").arg(field.header).arg(value).arg(field.min).arg(field.max)};
        return {SqlValue(value), {}};
    }
    case CellType::Real: {
        bool ok = false;
        // The C locale means only a point is accepted as the decimal mark, whatever the system's
        // locale.
        const double value = QLocale::c().toDouble(text, &ok);
        if (!ok || !std::isfinite(value))
            return {{}, QString("%1 \"%2\" is not a number with a point").arg(field.header, text.left(40))};
        // The handheld keeps these as 32-bit numbers.
        if (std::fabs(value) > FLT_MAX)
            return {{}, QString("%1 %2 is too large").arg(field.header, text)};
        return {SqlValue(value), {}};
    }
    case CellType::Date: {
        // The pattern is strict: "2024-1-5" is refused where "2024-01-05" passes.
        const QDate date = QDate::fromString(text, "yyyy-MM-dd");
        if (!date.isValid() || date.year() < 1900 || date.year() > 2100)
            return {{},
                    QString("%1 \"%2\" is not a date from 1900-01-01 to 2100-12-31 (YYYY-MM-DD)")
                        .arg(field.header, text.left(40))};
        return {SqlValue(date), {}};
    }
    case CellType::Time: {
        const QTime time = QTime::fromString(text, "HH:mm");
        if (!time.isValid())
            return {{},
                    QString("%1 \"%2\" is not a time from 00:00 to 23:59 (HH:MM)").arg(field.header, text.left(40))};
        return {SqlValue(time), {}};
    }
    case CellType::Text: {
        // The guard is removed before counting, and the limit is in UTF-8 bytes: a 49-byte list
        // fits 49 ASCII letters but only 24 letters that take two bytes each.
        const QString value = UnguardFormula(text);
        const qsizetype bytes = value.toUtf8().size();
        if (field.max > 0 && bytes > field.max)
            return {{}, QString("%1 is %2 bytes long, at most %3 fit").arg(field.header).arg(bytes).arg(field.max)};
        return {SqlValue(value), {}};
    }
    case CellType::Unit:
    case CellType::Names:
        // Values in these columns are accepted but not checked, and the result is always null.
        return {SqlValue::NullValue(), {}};
    }
    return {SqlValue::NullValue(), {}};
}

// Turns a comma-separated id list into names, for example "12, 0, 7" with only 12 known gives
// "Bench; (no entry 7)"; ids 0 and -1 are skipped. The joined text is guarded because a name may
// start with a formula sign.
QString NamesText(const QHash<qint64, QString>& names, const Cell& ids) {
    if (!ids)
        return {};
    QStringList texts;
    for (const QString& item : ids->split(',', Qt::SkipEmptyParts)) {
        const qint64 id = item.trimmed().toLongLong();
        if (id == 0 || id == -1)
            continue;
        const auto found = names.constFind(id);
        texts << (found != names.constEnd() ? *found : QString("(no entry %1)").arg(id));
    }
    return GuardFormula(texts.join("; "));
}

// The stored units come from a default MeasureUnits, and the shown units come from the user's own
// settings; UnitOf::None gives empty text.
QString UnitText(UnitOf unit, int user) {
    switch (unit) {
    case UnitOf::LengthStored:
        return MeasureUnits{}.LengthUnit();
    case UnitOf::WeightStored:
        return MeasureUnits{}.WeightUnit();
    case UnitOf::LengthShown:
        return MeasureUnits::Of(user).LengthUnit();
    case UnitOf::WeightShown:
        return MeasureUnits::Of(user).WeightUnit();
    case UnitOf::None:
        break;
    }
    return {};
}

} // namespace Exchange
