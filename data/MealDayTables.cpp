#include "MealDayTables.h"

#include "Statement.h"

namespace {

std::optional<CRow> ReadById(SQLHDBC connection, const char* table, int id) {
    CStatement statement = CStatement::OpenOn(connection);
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

} // namespace MealDayTables
