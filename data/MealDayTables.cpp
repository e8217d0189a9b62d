/*
 * Reads the meal-day side tables by their computed id, and the catalogue foods a food list names.
 * ReadList and ReadPortions share one select-by-id helper. Foods gathers the positive, distinct
 * ids into a single IN query and keys the answer by ID.
 */
#include "MealDayTables.h"

#include "Statement.h"

namespace {

std::optional<CRow> ReadById(SQLHDBC connection, const char* table, int id) {
    CStatement statement = CStatement::OpenOn(connection);
    // The id is an int formatted as a number, so the query text holds only digits. A failed
    // execute and an empty result both give nullopt.
    if (!statement.Execute(QString("select * from %1 where id = %2").arg(table).arg(id)) || !statement.Fetch())
        return std::nullopt;
    return statement.ReadRow();
}

} // namespace

namespace MealDayTables {

std::optional<CRow> ReadList(SQLHDBC connection, int id) {
    return ReadById(connection, "MealExtDB", id);
}

std::optional<CRow> ReadPortions(SQLHDBC connection, int id) {
    return ReadById(connection, "MealPortionsDB", id);
}

QHash<int, Food> Foods(SQLHDBC connection, const QList<int>& listed) {
    QStringList ids;
    for (const int id : listed)
        if (id > 0)
            ids << QString::number(id); // numbers only: the lists are never joined into SQL as text
    QHash<int, Food> foods;
    if (ids.isEmpty())
        return foods;
    // An id listed in several intervals goes into the query once: 12, 0, 12, 7 gives IN (12,7).
    ids.removeDuplicates();
    CStatement read = CStatement::OpenOn(connection);
    read.Execute("select ID, meal, protein, total_carbs, total_fat, calories from MealsSetupDB where ID in (" +
                 ids.join(',') + ")");
    while (read.Fetch()) {
        const CRow row = read.ReadRow();
        // Column 1 is ID. Columns 3 to 6 fill values 0 to 3 in the order the select names them:
        // protein, carbohydrates, fat, calories.
        Food& food = foods[int(row.Int(1))];
        food.name = row.Text(2);
        for (int n = 0; n < 4; ++n)
            food.values[n] = row.Real(3 + n);
    }
    return foods;
}

} // namespace MealDayTables
