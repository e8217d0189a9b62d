/*
 * Checks three data helpers on hand-written cases: Schema's lookup from a table name to the
 * statement that resets that table's attribute column, SeedBuilder's splitting of one CSV line
 * into fields, and CRow's typed reads of values that may arrive as text, as floating point or as
 * null. The tests share no state.
 */
#include "Row.h"
#include "Schema.h"
#include "SeedBuilder.h"

#include <gtest/gtest.h>

// The lookup ignores the case of the table name ("userdb" gives the UserDB statement). Tables it
// does not list give an empty statement. UserDB is reset to 85 and the others to 78. Each of the
// 14 tables that AttributeResetTables returns must have a statement.
TEST(SchemaRulesTest, AttributeResetStatementsAsANewCycleIssuesThem) {
    const struct {
        const char* table;
        const char* statement;
    } cases[] = {
        {"UserDB", "update UserDB set Attribute = 85"},
        {"DailyLowerBodyDB", "update DailyLowerBodyDB set RecAttribute = 78"},
        {"DailyUpperBodyDB", "update DailyUpperBodyDB set RecordAttr = 78"},
        {"ExSetupDB", "update ExSetupDB set ExAttribute = 78"},
        {"WeightsDB", "update WeightsDB set WtAttributes = 78"},
        {"DailyMealsDB", "update DailyMealsDB set Attribute = 78"},
        {"MeasBitmapDB", "update MeasBitmapDB set Attribute = 78"},
        {"userdb", "update UserDB set Attribute = 85"},
        {"tips", ""},
        {"NoSuchTable", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Schema::AttributeResetStatement(c.table), c.statement) << c.table;
    EXPECT_EQ(Schema::AttributeResetTables().size(), 14);
    for (const QString& table : Schema::AttributeResetTables())
        EXPECT_FALSE(Schema::AttributeResetStatement(table).isEmpty()) << qPrintable(table);
}

// A quoted field may hold commas, a doubled quote inside quotes stands for one quote, a trailing
// comma adds an empty last field, and a trailing carriage return is dropped.
TEST(CsvTest, SplitsQuotedFieldsAndDoubledQuotes) {
    const struct {
        const char* line;
        QStringList fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"01001,0100,\"Butter, salted\",717", {"01001", "0100", "Butter, salted", "717"}},
        {"x,\"trimmed to 1/8\"\" fat\",y", {"x", "trimmed to 1/8\" fat", "y"}},
        {"a,,c,", {"a", "", "c", ""}},
        {"a,b\r", {"a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeedBuilder::SplitCsvLine(c.line), c.fields) << c.line;
}

// Column numbers count from 1 for the values passed in, and column 0 reads as 0. A date comes from
// date-and-time text, "7:05" reads without a leading zero, 2.9 truncates to 2, text "12" reads as
// a number, and a null or a column past the end reads as empty.
TEST(RowTest, ReadsTolerateWhatTheHandheldMayStore) {
    const CRow row(7, {QVariant(QString("2024-02-29 00:00:00")), QVariant(QString("7:05")), QVariant(2.9), QVariant(),
                       QVariant(QString("12"))});
    EXPECT_EQ(row.RowId(), 7);
    EXPECT_EQ(row.Date(1), QDate(2024, 2, 29));
    EXPECT_EQ(row.Time(2), QTime(7, 5));
    EXPECT_EQ(row.Int(3), 2);
    EXPECT_TRUE(row.IsNull(4));
    EXPECT_EQ(row.Text(4), "");
    EXPECT_EQ(row.Int(5), 12);
    EXPECT_TRUE(row.IsNull(9)) << "a column past the end reads as empty";
    EXPECT_EQ(row.Int(0), 0);
}
