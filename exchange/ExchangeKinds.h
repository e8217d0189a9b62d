#pragma once

#include "SqlValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What goes out to a spreadsheet and comes back: one kind per file ("users", "upper-body", ...), each a
// main table with, for some, side tables whose rows belong to one main row (the birth date of a user, the
// food lists and portions of a meal day, the details of a measurement). Export, import and the preview
// all read these descriptions, so a column can never be written one way and read another.
namespace Exchange {

enum class CellType { Int, Real, Text, Date, Time, Unit, Names };

// Cells travel as text; no value is an empty database column (NULL), told apart from an empty text.
using Cell = std::optional<QString>;

// What the unit columns of the measurements say: the unit a value is stored in, and the one the user sees.
enum class UnitOf { None, LengthStored, WeightStored, LengthShown, WeightShown };
// Where a name column looks up the names of the ids beside it.
enum class Catalogue { None, Exercises, Meals, Weights };

struct Field {
    const char* header;
    const char* alias; // "m" for the main table, else the side table's alias
    // Null for a column an export derives for the reader (a unit, the names of the ids beside it); the import
    // takes such a column when it is there and never writes it.
    const char* column;
    CellType type;
    qint64 min = 0; // Int: the smallest value; Text: unused
    qint64 max = 0; // Int: the largest value; Text: the longest text in UTF-8 bytes (0: no limit)
    bool key = false;
    bool required = false;
    UnitOf unit = UnitOf::None;
    Catalogue catalogue = Catalogue::None; // a name column: whose names
    const char* idsOf = nullptr;           // a name column: the header of the column with the ids
};

struct Kind;

// The values of one row, field by field in the kind's order (a unit column's is no value).
struct RowValues {
    const Kind* kind = nullptr;
    QList<SqlValue> values;

    // The main table's column of that name as an integer; 0 when it has none.
    qint64 Int(const char* mainColumn) const;
};

struct Side {
    const char* alias;
    const char* table;
    const char* keyColumn;
    const char* join;                     // the join condition on the main table "m"
    qint64 (*key)(const RowValues& main); // the side row's key computed from the main row's key columns
};

struct Kind {
    const char* name;       // the file name without extension, the sheet name
    const char* table;      // the main table, alias "m"
    const char* userColumn; // the main table's user column; null for the catalogue
    QList<Field> fields;
    QList<Side> sides;
    // Columns a desktop insert writes with a fixed value (the handheld's flags and spare values).
    QList<QPair<const char*, SqlValue>> insertDefaults;
    const char* order; // ORDER BY of the export
    // A strength sheet's body parts: its file has a row per set in place of the row per day (SetRows.h).
    int bodyParts = 0;
    // The columns of the kind's file: its fields, or a strength sheet's set columns.
    QList<Field> fileFields = {};
};

// Every kind in the order an import writes them (users first: the other rows name them).
const QList<Kind>& Kinds();
const Kind* FindKind(const QString& name);

// The header of the kind's file.
QStringList Headers(const Kind& kind);
// SELECT of every field (the unit columns as NULL), then each side's key column (NULL when the side row
// is missing), then the main row's user; with `userFilter` one user's rows only (a "?" parameter).
QString ExportSelect(const Kind& kind, bool userFilter);

// A database value as a cell: integers and point decimals as the shortest text that reads back the same,
// dates as ISO 8601, times as HH:MM.
Cell FormatCell(const Field& field, const QVariant& value);
// A cell read back into a value for the database; nullopt with a reason when the cell does not fit the field.
struct Parsed {
    SqlValue value;
    QString error;
};
Parsed ParseCell(const Field& field, const Cell& cell);

// The text the unit column shows for a user.
QString UnitText(UnitOf unit, int user);
// The names of the ids of a cell ("1,3," or "7"), joined by "; "; 0 and -1 (none, or the foods listed
// elsewhere) name nothing.
QString NamesText(const QHash<qint64, QString>& names, const Cell& ids);

// A text that a spreadsheet would take for a formula (it begins with = + - or @) goes out with a leading
// apostrophe, the common guard; so does one that already begins with apostrophes before such a sign, so
// that the import, which takes one apostrophe off, always gives the text back.
QString GuardFormula(const QString& text);
QString UnguardFormula(const QString& text);

} // namespace Exchange
