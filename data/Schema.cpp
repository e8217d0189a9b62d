#include "Schema.h"

namespace Schema {

namespace {
const QList<TableInfo> g_tables = {
    {"UserDB", "ID", "Attribute", "HHRecordID", nullptr},
    {"UserMoreInfoDB", nullptr, "Attribute", "HHRecordID", nullptr},
    {"ExSetupDB", "ID", "ExAttribute", "HHRecordID", "ExMark"},
    {"WeightsDB", nullptr, "WtAttributes", "HHRecordID", nullptr},
    {"DailyUpperBodyDB", nullptr, "RecordAttr", "HHRecordID", nullptr},
    {"DailyLowerBodyDB", nullptr, "RecAttribute", "HHRecordID", nullptr},
    {"DailyAerobicsDB", nullptr, "Attribute", "HHRecordID", nullptr},
    {"tmpUpperBodyDB", nullptr, "RecordAttr", "HHRecordID", nullptr},
    {"tmpLowerBodyDB", nullptr, "RecAttribute", "HHRecordID", nullptr},
    {"tmpAerobicsDB", nullptr, "Attribute", "HHRecordID", nullptr},
    {"DailyCustomDB", nullptr, nullptr, nullptr, nullptr},
    {"MealsSetupDB", "ID", "Attribute", "HHRecordID", "MealMark"},
    {"USDADB", nullptr, nullptr, nullptr, nullptr},
    // The meal day's ID column is its handheld record id: 0 on insert, left alone afterwards.
    {"DailyMealsDB", nullptr, "Attribute", "ID", nullptr},
    {"MealExtDB", nullptr, "Attribute", "HHRecordID", nullptr},
    {"MealPortionsDB", nullptr, "Attribute", "HHRecordID", nullptr},
    {"MeasurementDB", "ID", "Attribute", "HHRecordID", nullptr},
    {"MeasExtDB", nullptr, "Attribute", "HHRecordID", nullptr},
    {"MeasBitmapDB", nullptr, "Attribute", "HHRecordID", nullptr},
    {"IrrMeasDB", "ID", "Attribute", "HHRecordID", nullptr},
    {"SleepDB", "ID", "Attribute", "HHRecordID", nullptr},
    {"tips", nullptr, nullptr, nullptr, nullptr},
};
} // namespace

const QList<TableInfo>& Tables() {
    return g_tables;
}

const TableInfo* FindTable(const QString& name) {
    for (const TableInfo& table : g_tables)
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

QStringList AttributeResetTables() {
    return {"UserDB",         "DailyLowerBodyDB", "DailyUpperBodyDB", "ExSetupDB",    "WeightsDB",
            "DailyMealsDB",   "DailyAerobicsDB",  "UserMoreInfoDB",   "MealsSetupDB", "MealExtDB",
            "MealPortionsDB", "MeasurementDB",    "MeasExtDB",        "MeasBitmapDB"};
}

QString AttributeResetStatement(const QString& table) {
    const TableInfo* info = FindTable(table);
    if (!info || !info->attributeColumn)
        return {};
    // The user rows go back as changed rows ('U'), everything else as new rows ('N').
    const int mark = QString(info->name) == "UserDB" ? 85 : 78;
    return QString("update %1 set %2 = %3").arg(info->name, info->attributeColumn).arg(mark);
}

} // namespace Schema
