/*
 * Holds the table descriptions in one constant list. Tables returns that list, and FindTable
 * searches it by name without regard to case, returning a pointer into it that stays valid for the
 * whole process. UserRowSets gives each table's condition for one user's rows, and
 * UserRowParameters repeats the user id once per placeholder. The attribute reset builds a plain
 * update from a table's attribute column.
 */
#include "Schema.h"

namespace Schema {

namespace {
// Each entry gives, in order, the name, new-id column, attribute column, handheld id column, mark
// column and key columns. A null means the table lacks that column.
const QList<TableInfo> g_tables = {
    {"UserDB", "ID", "Attribute", "HHRecordID", nullptr, "ID"},
    {"UserMoreInfoDB", nullptr, "Attribute", "HHRecordID", nullptr, "UserID"},
    {"ExSetupDB", "ID", "ExAttribute", "HHRecordID", "ExMark", "ID"},
    {"WeightsDB", nullptr, "WtAttributes", "HHRecordID", nullptr, "ID"},
    {"DailyUpperBodyDB", nullptr, "RecordAttr", "HHRecordID", nullptr, "UserID,category,day"},
    {"DailyLowerBodyDB", nullptr, "RecAttribute", "HHRecordID", nullptr, "UserID,category,day"},
    {"DailyAerobicsDB", nullptr, "Attribute", "HHRecordID", nullptr, "UserID,category,day"},
    {"tmpUpperBodyDB", nullptr, "RecordAttr", "HHRecordID", nullptr, "UserID,category,day"},
    {"tmpLowerBodyDB", nullptr, "RecAttribute", "HHRecordID", nullptr, "UserID,category,day"},
    {"tmpAerobicsDB", nullptr, "Attribute", "HHRecordID", nullptr, "UserID,category,day"},
    {"DailyCustomDB", nullptr, nullptr, nullptr, nullptr, "UserID,day"},
    {"MealsSetupDB", "ID", "Attribute", "HHRecordID", "MealMark", "ID"},
    {"USDADB", nullptr, nullptr, nullptr, nullptr, "ID"},
    // The meal day's ID column is its handheld record id: 0 on insert, left alone afterwards.
    {"DailyMealsDB", nullptr, "Attribute", "ID", nullptr, "UserID,category,day"},
    {"MealExtDB", nullptr, "Attribute", "HHRecordID", nullptr, "id"},
    {"MealPortionsDB", nullptr, "Attribute", "HHRecordID", nullptr, "id"},
    {"MeasurementDB", "ID", "Attribute", "HHRecordID", nullptr, "ID"},
    {"MeasExtDB", nullptr, "Attribute", "HHRecordID", nullptr, "MeasurementID"},
    {"MeasBitmapDB", nullptr, "Attribute", "HHRecordID", nullptr, "id,type"},
    {"IrrMeasDB", "ID", "Attribute", "HHRecordID", nullptr, "ID"},
    {"SleepDB", "ID", "Attribute", "HHRecordID", nullptr, "ID"},
    {"tips", nullptr, nullptr, nullptr, nullptr, "tipid"},
};
} // namespace

const QList<TableInfo>& Tables() {
    return g_tables;
}

QStringList KeyColumns(const TableInfo& table) {
    // Splits on commas without trimming, so the lists must hold no spaces. For example
    // "UserID,category,day" gives three names.
    return table.keyColumns ? QString(table.keyColumns).split(',') : QStringList();
}

const TableInfo* FindTable(const QString& name) {
    // A linear search; the first match in schema order wins.
    for (const TableInfo& table : g_tables)
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

const QList<UserRows>& UserRowSets() {
    // The meal lists are keyed by user: each user owns the id ranges user * 1024 .. + 1023 and
    // user * 512 .. + 511 of these two tables.
    static const QList<UserRows> sets = {
        {"UserDB", "ID = ?"},
        {"DailyMealsDB", "UserID = ?"},
        {"DailyAerobicsDB", "UserID = ?"},
        {"DailyLowerBodyDB", "UserID = ?"},
        {"DailyUpperBodyDB", "UserID = ?"},
        {"UserMoreInfoDB", "UserID = ?"},
        {"MealExtDB", "ID >= ? * 1024 AND ID <= ? * 1024 + 1023"},
        {"MealPortionsDB", "ID >= ? * 512 AND ID <= ? * 512 + 511"},
        {"MeasExtDB", "MeasurementID IN (SELECT ID FROM MeasurementDB WHERE UserID = ?)"},
        {"MeasBitmapDB", "ID IN (SELECT ID FROM MeasurementDB WHERE UserID = ?)"},
        {"MeasurementDB", "UserID = ?"},
    };
    return sets;
}

QList<SqlValue> UserRowParameters(const UserRows& rows, int user) {
    // Counts the "?" characters of the condition. The MealExtDB condition has two, so user 3 gives
    // two values of 3, selecting ids 3072 to 4095.
    return QList<SqlValue>(QString(rows.owned).count('?'), SqlValue(user));
}

QStringList AttributeResetTables() {
    // Every listed table has an attribute column in the table list, so each one yields a
    // statement. The tmp tables, IrrMeasDB and SleepDB are left out.
    return {"UserDB",         "DailyLowerBodyDB", "DailyUpperBodyDB", "ExSetupDB",    "WeightsDB",
            "DailyMealsDB",   "DailyAerobicsDB",  "UserMoreInfoDB",   "MealsSetupDB", "MealExtDB",
            "MealPortionsDB", "MeasurementDB",    "MeasExtDB",        "MeasBitmapDB"};
}

QString AttributeResetStatement(const QString& table) {
    const TableInfo* info = FindTable(table);
    // A table that is unknown or has no attribute column, such as DailyCustomDB, gives an empty
    // string.
    if (!info || !info->attributeColumn)
        return {};
    // The user rows go back as changed rows ('U'), everything else as new rows ('N').
    const int mark = QString(info->name) == "UserDB" ? 85 : 78;
    // The name comes from the table list, so an argument in other case still yields the schema's
    // spelling. For example MealExtDB gives "update MealExtDB set Attribute = 78".
    return QString("update %1 set %2 = %3").arg(info->name, info->attributeColumn).arg(mark);
}

} // namespace Schema
