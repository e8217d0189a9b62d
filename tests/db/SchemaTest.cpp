/*
 * Checks through the real ODBC driver that the database matches what the program binds: each
 * table's column count and the positions of the columns its SQL names, the ODBC types of chosen
 * columns, that the attribute reset statements run and what they leave behind, and what the seed
 * database holds. Each test gets a fresh seeded TempDatabase and, in SetUp, its own environment,
 * connection and statement handles from Connect. Describe reads column metadata on that connection
 * through a result set with no rows, and TempDatabase's own connection answers the data queries.
 */
#include "Schema.h"
#include "Connection.h"
#include "Statement.h"
#include "TempDatabase.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// One column as SQLDescribeCol reports it: its name and its ODBC SQL type code.
struct Column {
    QString name;
    int type;
};

// The columns of a table as the driver describes them to the program.
QList<Column> Describe(SQLHDBC connection, const QString& table) {
    // The statement is opened on the caller's connection, not on the fixture's own.
    CStatement statement = CStatement::OpenOn(connection);
    QList<Column> columns;
    // The always-false WHERE yields a result set with no rows whose columns can still be
    // described. If it fails, the list stays empty and the caller's count check fails.
    if (!statement.Execute("SELECT * FROM " + table + " WHERE 0"))
        return columns;
    // ODBC numbers columns from 1, hence the 1-based loop up to the count inclusive.
    const int count = statement.ColumnCount();
    for (int c = 1; c <= count; ++c) {
        // Zero-filled so the name stays terminated. A name of 128 bytes or more comes back cut
        // off.
        SQLCHAR name[128] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        // Only the name and the type are kept; size, digits and nullability are read and dropped.
        SQLDescribeCol(statement.Handle().Get(), SQLUSMALLINT(c), name, sizeof name, &nameLength, &type, &size, &digits,
                       &nullable);
        columns.append({QString::fromUtf8(reinterpret_cast<const char*>(name)), type});
    }
    return columns;
}

// Members are built in declaration order, so db registers the data source before SetUp connects.
// They are destroyed in reverse, so the handles go before the TempDatabase, as it requires.
class SchemaTest : public ::testing::Test {
protected:
    // A failing ASSERT here stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
        // Connect's status holds the reason for a failure.
        ASSERT_TRUE(Connect(env, conn, stmt)) << qPrintable(LastConnectStatus().Text());
    }
    // Closes the handles that SetUp opened.
    void TearDown() override { Disconnect(env, conn, stmt); }

    // Seeded: a copy of the seed database the build made, not a schema-only file.
    TempDatabase db{TempDatabase::Content::Seeded};
    EnvHandle env;
    ConnectionHandle conn;
    StatementHandle stmt;
};

} // namespace

// Controllers bind by position: the count of every table, and the columns the program's SQL names,
// must sit where the program expects them.
TEST_F(SchemaTest, ColumnsSitWhereTheProgramBindsThem) {
    // Each entry gives a table's expected column count and, by 1-based position, the names the
    // program's SQL relies on.
    const struct {
        const char* table;
        int count;
        QMap<int, QString> named;
    } tables[] = {
        {"UserDB", 5, {{1, "ID"}, {2, "UserName"}, {5, "Attribute"}}},
        {"UserMoreInfoDB", 5, {{1, "UserID"}, {5, "Attribute"}}},
        {"ExSetupDB",
         8,
         {{1, "ID"}, {2, "ExGroup"}, {3, "ExMuscle"}, {4, "ExName"}, {5, "ExHelp"}, {7, "ExAttribute"}}},
        {"WeightsDB", 4, {{1, "ID"}, {2, "Weights"}, {4, "WtAttributes"}}},
        {"DailyUpperBodyDB", 15, {{1, "day"}, {2, "date"}, {11, "category"}, {14, "RecordAttr"}, {15, "UserID"}}},
        {"DailyLowerBodyDB", 15, {{1, "day"}, {2, "date"}, {11, "category"}, {14, "RecAttribute"}, {15, "UserID"}}},
        {"tmpUpperBodyDB", 15, {{11, "category"}, {14, "RecordAttr"}, {15, "UserID"}}},
        {"tmpLowerBodyDB", 15, {{11, "category"}, {14, "RecAttribute"}, {15, "UserID"}}},
        {"DailyAerobicsDB", 12, {{1, "date"}, {2, "day"}, {9, "category"}, {11, "Attribute"}, {12, "UserID"}}},
        {"tmpAerobicsDB", 12, {{1, "date"}, {2, "day"}, {9, "category"}, {11, "Attribute"}, {12, "UserID"}}},
        {"DailyCustomDB", 5, {{1, "UserID"}, {2, "day"}, {3, "dayType"}}},
        {"MealsSetupDB",
         17,
         {{1, "ID"},
          {2, "meal"},
          {3, "calories"},
          {4, "total_fat"},
          {11, "total_carbs"},
          {12, "protein"},
          {14, "category"},
          {16, "Attribute"}}},
        {"USDADB", 18, {{1, "ID"}, {2, "MEAL"}, {14, "category"}, {16, "Attribute"}, {18, "isAdded"}}},
        {"DailyMealsDB",
         44,
         {{1, "day"}, {2, "date"}, {40, "category"}, {42, "ID"}, {43, "Attribute"}, {44, "UserID"}}},
        {"MealExtDB", 9, {{1, "id"}, {9, "Attribute"}}},
        {"MealPortionsDB", 8, {{1, "id"}, {8, "Attribute"}}},
        {"MeasurementDB",
         18,
         {{1, "date"}, {2, "l_thigh"}, {12, "weight"}, {13, "fat"}, {16, "Attribute"}, {17, "ID"}, {18, "UserID"}}},
        {"MeasExtDB", 9, {{1, "MeasurementID"}, {9, "Attribute"}}},
        {"MeasBitmapDB", 12, {{1, "id"}, {2, "type"}, {11, "Attribute"}}},
        {"IrrMeasDB", 14, {{1, "ID"}, {2, "UserID"}, {3, "date"}, {4, "SysBP"}, {11, "Oth3"}, {14, "Attribute"}}},
        {"SleepDB",
         12,
         {{1, "ID"},
          {2, "UserID"},
          {3, "date"},
          {4, "SleepTime"},
          {5, "WakeupTime"},
          {6, "Hours"},
          {7, "Quality"},
          {12, "Attribute"}}},
        {"tips", 3, {{1, "tipid"}, {2, "tiptext"}, {3, "type"}}},
    };
    // The list must name as many tables as Schema declares, so a new table cannot go unchecked.
    ASSERT_EQ(std::size(tables), size_t(Schema::Tables().size()));
    for (const auto& t : tables) {
        const QList<Column> columns = Describe(conn.Get(), t.table);
        // ASSERT, not EXPECT: the positions below index into columns and need the count to hold
        // first.
        ASSERT_EQ(columns.size(), t.count) << t.table;
        // Keys are 1-based positions, hence the minus one. Names are compared case-insensitively,
        // so "ID" matches "id".
        for (auto it = t.named.begin(); it != t.named.end(); ++it)
            EXPECT_EQ(columns[it.key() - 1].name.toLower(), it.value().toLower()) << t.table << " column " << it.key();
        // Every table checked here must also be found by Schema's own lookup.
        ASSERT_TRUE(Schema::FindTable(t.table)) << t.table;
    }
}

// The declared types reach the program as the ODBC types it binds.
TEST_F(SchemaTest, DeclaredTypesBindAsTheirOdbcTypes) {
    // Each case gives a 1-based column and the ODBC type it must be described with.
    const struct {
        const char* table;
        int column;
        int type;
    } cases[] = {
        {"UserDB", 1, SQL_TINYINT},
        {"UserDB", 2, SQL_VARCHAR},
        {"UserDB", 4, SQL_INTEGER},
        {"ExSetupDB", 1, SQL_SMALLINT},
        {"WeightsDB", 2, SQL_DOUBLE},
        {"DailyUpperBodyDB", 2, SQL_TYPE_DATE},
        {"DailyUpperBodyDB", 3, SQL_TYPE_TIME},
        {"DailyUpperBodyDB", 7, SQL_LONGVARCHAR},
        {"USDADB", 18, SQL_BIT},
        {"MeasBitmapDB", 8, SQL_LONGVARBINARY},
    };
    for (const auto& c : cases) {
        const QList<Column> columns = Describe(conn.Get(), c.table);
        // Guards the index below. A table that failed to describe yields size 0 and stops here.
        ASSERT_GE(columns.size(), c.column) << c.table;
        EXPECT_EQ(columns[c.column - 1].type, c.type) << c.table << " column " << c.column;
    }
}

TEST_F(SchemaTest, AttributeResetStatementsRunOnTheSchema) {
    CStatement statement = CStatement::OpenOn(conn.Get());
    // A user row whose fifth column, Attribute, is 32, so the reset has something to change.
    ASSERT_TRUE(statement.Execute("INSERT INTO UserDB VALUES (1, 'a', 'g', 0, 32)"));
    // Every statement must be built and must run on this schema.
    for (const QString& table : Schema::AttributeResetTables()) {
        const QString sql = Schema::AttributeResetStatement(table);
        ASSERT_FALSE(sql.isEmpty()) << qPrintable(table);
        EXPECT_TRUE(statement.Execute(sql)) << qPrintable(statement.LastStatus().Text());
    }
    // After the resets the inserted 32 reads as 85. value_or(0) makes a missing value fail.
    EXPECT_EQ(db.QueryInt("select Attribute from UserDB").value_or(0), 85);
    // No exercise row is left with an attribute other than 78. value_or(-1) keeps a failed query
    // from passing as 0.
    EXPECT_EQ(db.QueryInt("select count(*) from ExSetupDB where ExAttribute <> 78").value_or(-1), 0);
    // All 201 seeded weight rows carry 78.
    EXPECT_EQ(db.QueryInt("select count(*) from WeightsDB where WtAttributes = 78").value_or(0), 201);
}

// The seed ships content but no user row.
TEST_F(SchemaTest, SeedDatabaseHoldsTheDeliveredContentAndNoUser) {
    EXPECT_EQ(db.QueryInt("select count(*) from UserDB").value_or(-1), 0);

    // The food table: IDs in NDB order, the group code as text, nothing added yet.
    EXPECT_EQ(db.QueryInt("select count(*) from USDADB").value_or(0), 8148);
    // IDs run 1 to 8148 without gaps: the maximum equals the count.
    EXPECT_EQ(db.QueryInt("select max(ID) from USDADB").value_or(0), 8148);
    EXPECT_EQ(db.QueryInt("select count(*) from USDADB where isAdded <> 0").value_or(-1), 0);
    EXPECT_EQ(db.QueryText("select MEAL from USDADB where ID = 1").value_or(""), "Butter, salted");
    // The group code is read as text with its leading zero, "0100".
    EXPECT_EQ(db.QueryText("select category from USDADB where ID = 1").value_or(""), "0100");
    EXPECT_EQ(db.QueryInt("select calories from USDADB where ID = 1").value_or(0), 717);
    EXPECT_EQ(db.QueryText("select category from USDADB where MEAL = 'Apples, raw, with skin'").value_or(""), "0900");
    // A quoted CSV field keeps its embedded quote in the name.
    EXPECT_EQ(db.QueryInt("select count(*) from USDADB where MEAL like '%1/8\" fat%'").value_or(0) > 0, true)
        << "quoted CSV fields keep their quotes";
    // Scaled by 100 and rounded to compare a real value exactly: 12.56 becomes 1256.
    EXPECT_EQ(db.QueryInt("select round(protein * 100) from USDADB where MEAL = 'Egg, whole, raw, fresh'").value_or(0),
              1256);

    // The weight list: 0 lb to 500 lb in steps of 2.5.
    EXPECT_EQ(db.QueryInt("select count(*) from WeightsDB").value_or(0), 201);
    // 201 rows are 0 to 500 in steps of 2.5 (500 / 2.5 = 200 steps, plus the 0). ID 1 holds 0.
    EXPECT_EQ(db.QueryInt("select Weights from WeightsDB where ID = 1").value_or(-1), 0);
    // ID 2 holds 2.5, read as 25 after scaling by 10.
    EXPECT_EQ(db.QueryInt("select Weights * 10 from WeightsDB where ID = 2").value_or(0), 25);
    // The last ID, 201, holds 500.
    EXPECT_EQ(db.QueryInt("select Weights from WeightsDB where ID = 201").value_or(0), 500);

    // Tips for both sides.
    EXPECT_GE(db.QueryInt("select count(*) from tips where type = 99").value_or(0), 10);
    EXPECT_GE(db.QueryInt("select count(*) from tips where type <> 99").value_or(0), 10);
    // No tip is longer than 254 characters.
    EXPECT_EQ(db.QueryInt("select count(*) from tips where length(tiptext) > 254").value_or(-1), 0);

    // Exercises: several for each of the nine muscle groups and for aerobics, as handheld rows.
    const struct {
        // Pairs of ExGroup and ExMuscle, each of which needs at least three exercises.
        int group;
        int muscle;
    } muscles[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}};
    for (const auto& m : muscles)
        EXPECT_GE(db.QueryInt("select count(*) from ExSetupDB where ExGroup = ? and ExMuscle = ?", {m.group, m.muscle})
                      .value_or(0),
                  3)
            << m.group << "/" << m.muscle;
    // One count covers three rules: no even ID, every ExAttribute 32, and no name over 49
    // characters.
    EXPECT_EQ(db.QueryInt("select count(*) from ExSetupDB where ID % 2 = 0 or ExAttribute <> 32 or length(ExName) > 49")
                  .value_or(-1),
              0);
}
