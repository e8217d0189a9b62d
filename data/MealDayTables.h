#pragma once

#include "Odbc.h"
#include "Row.h"

#include <optional>

// The two side tables of a meal day, read the same way by the daily meal sheet, the meal report and the
// meal reminders. Their keys are computed, never allocated (CommonFunc::MealListId, MealPortionsId).
namespace MealDayTables {

// MealExtDB: id, the six food lists (columns 2 to 7), the handheld record id, the attribute.
inline constexpr int FoodsColumn = 2;
// MealPortionsDB: id, protein, carbohydrate and vegetable portions (2 to 4), two values kept for the
// handheld (5, 6), the handheld record id, the attribute.
inline constexpr int PortionsColumn = 2;
inline constexpr int KeptColumn = 5;

// The row of that id, or nullopt when there is none (or the connection cannot read it).
std::optional<CRow> ReadList(SQLHDBC connection, int id);
std::optional<CRow> ReadPortions(SQLHDBC connection, int id);

} // namespace MealDayTables
