#pragma once

#include "Odbc.h"
#include "Row.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <optional>

// The two side tables of a meal day, read the same way by the daily meal sheet, the meal report and the
// meal reminders. Their keys are computed, never allocated (CommonFunc::MealListId, MealPortionsId).
namespace MealDayTables {

// DailyMealsDB: day, date, water, then three columns (meal, time, flag) for each of the six regular and
// six supplement intervals, then category, note, ID, attribute, user.
inline constexpr int DayColumn = 1;
inline constexpr int DateColumn = 2;
inline constexpr int WaterColumn = 3;
inline constexpr int CategoryColumn = 40;
inline constexpr int NoteColumn = 41;
inline constexpr int UserColumn = 44;
// The meal column of an interval (kind 0 regular, 1 supplement; interval 0 to 5); its time follows it.
constexpr int MealColumn(int kind, int interval) {
    return 4 + kind * 18 + interval * 3;
}

// MealExtDB: id, the six food lists (columns 2 to 7), the handheld record id, the attribute.
inline constexpr int FoodsColumn = 2;
// MealPortionsDB: id, protein, carbohydrate and vegetable portions (2 to 4), two values kept for the
// handheld (5, 6), the handheld record id, the attribute.
inline constexpr int PortionsColumn = 2;
inline constexpr int KeptColumn = 5;

// The row of that id, or nullopt when there is none (or the connection cannot read it).
std::optional<CRow> ReadList(SQLHDBC connection, int id);
std::optional<CRow> ReadPortions(SQLHDBC connection, int id);

// A catalogue food: its name and its protein, carbohydrates, fat and calories.
struct Food {
    QString name;
    std::array<double, 4> values{};
};
// The catalogue foods of those IDs (CommonFunc::ListedIds reads them from food lists), by ID, read in one
// query. IDs of 0 or less and IDs the catalogue does not hold have no entry.
QHash<int, Food> Foods(SQLHDBC connection, const QList<int>& ids);

} // namespace MealDayTables
