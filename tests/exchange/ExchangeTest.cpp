#include "CycleFixture.h"
#include "DataExport.h"
#include "DataImport.h"
#include "Schema.h"
#include "TableCursor.h"
#include "TempDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace Exchange;

namespace {

const QStringList kKinds = {"users",       "meals",   "upper-body", "lower-body", "aerobics", "daily-meals",
                            "measurements", "vitals", "sleep"};

// Every table of the database but the photos, each without its attribute byte (an import marks what it
// writes for the handheld, so those differ by design and are checked on their own).
QMap<QString, QStringList> Dumps(const QString& file) {
    QMap<QString, QStringList> dumps;
    for (const Schema::TableInfo& table : Schema::Tables()) {
        if (QString(table.name) == "MeasBitmapDB")
            continue;
        QStringList without;
        if (table.attributeColumn)
            without << table.attributeColumn;
        dumps.insert(table.name, CycleFixture::TableDump(file, table.name, without));
    }
    return dumps;
}

// Empty when both dumps hold the same rows, else the first row that differs, readable in the test's output.
std::string FirstDifference(const QStringList& expected, const QStringList& actual) {
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        if (expected.value(i, "(none)") != actual.value(i, "(none)"))
            return QString("row %1: expected %2, got %3").arg(i).arg(expected.value(i, "(none)"), actual.value(i, "(none)"))
                .toStdString();
    return {};
}

QString ImportErrors(const CDataImport& import) {
    return import.Errors().join("\n");
}

} // namespace

// Five users with a whole cycle each go out to CSV, into a fresh home made from the template, and out again.
TEST(ExchangeRoundTrip, FiveFullCyclesComeBackUnchanged) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString first = out.filePath("first"), second = out.filePath("second");
    QMap<QString, QStringList> original;
    int exported = 0;
    {
        TempDatabase db(TempDatabase::Content::Seeded);
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_EQ(CycleFixture::ArrangeMealCatalogue(db), "");
        const QStringList names = {"Anna", "Bo, \"the coach\"", "李雷", "עדי", "=Eve"};
        for (int user = 1; user <= 5; ++user) {
            CycleFixture::Cycle cycle{user, names[user - 1]};
            ASSERT_EQ(CycleFixture::Arrange(db, cycle), "");
            ASSERT_EQ(CycleFixture::FillEveryColumn(db, cycle), "");
        }
        CTableCursor cursor("UserDB", "");
        const ExportResult result = Export(cursor.Connection(), first, std::nullopt, Format::Csv);
        ASSERT_EQ(result.error, "");
        ASSERT_EQ(result.files.size(), kKinds.size());
        exported = result.rows;
        // users 5 + meals 3 + four daily kinds 5 * 168 each + 12 measurements, vitals and sleep for 5 users
        EXPECT_EQ(exported, 5 + 3 + 4 * 5 * 168 + 3 * 5 * 12);
        original = Dumps(db.DatabaseFile());
        EXPECT_EQ(original.value("DailyMealsDB").size(), 5 * 168);
        // RFC 4180 quoting, and the formula guard on a name that a spreadsheet would take for a formula.
        const QByteArray users = TempDatabase::ReadFile(QDir(first).filePath("users.csv"));
        EXPECT_TRUE(users.startsWith("user_id,name,goal,birth_date,salutation\r\n1,Anna,Get fit,1980-05-17,2\r\n"))
            << users.toStdString();
        EXPECT_TRUE(users.contains("\"Bo, \"\"the coach\"\"\"")) << users.toStdString();
        EXPECT_TRUE(users.contains("\r\n5,'=Eve,")) << users.toStdString();
    }
    TempDatabase fresh(TempDatabase::Content::Seeded);
    ASSERT_TRUE(fresh.IsReady()) << fresh.Error().toStdString();
    CTableCursor cursor("UserDB", "");
    CDataImport import;
    ASSERT_TRUE(import.Prepare(cursor, first)) << ImportErrors(import).toStdString();
    EXPECT_EQ(import.Writes(), exported);
    int safetyCopies = 0;
    ASSERT_EQ(import.Apply(cursor, [&safetyCopies] { ++safetyCopies; return std::optional<QString>(); }), "");
    EXPECT_EQ(safetyCopies, 1);

    const ExportResult again = Export(cursor.Connection(), second, std::nullopt, Format::Csv);
    ASSERT_EQ(again.error, "");
    for (const QString& kind : kKinds) {
        const QByteArray before = TempDatabase::ReadFile(QDir(first).filePath(kind + ".csv"));
        EXPECT_FALSE(before.isEmpty()) << kind.toStdString();
        EXPECT_TRUE(before == TempDatabase::ReadFile(QDir(second).filePath(kind + ".csv"))) << kind.toStdString();
    }
    const QMap<QString, QStringList> imported = Dumps(fresh.DatabaseFile());
    for (auto it = original.cbegin(); it != original.cend(); ++it)
        EXPECT_EQ(FirstDifference(it.value(), imported.value(it.key())), "") << it.key().toStdString();
    // Made on the desktop: every imported row goes to the handheld as new.
    EXPECT_EQ(fresh.QueryInt("SELECT count(*) FROM DailyUpperBodyDB WHERE RecordAttr <> 78"), 0);
    EXPECT_EQ(fresh.QueryInt("SELECT count(*) FROM MealExtDB WHERE Attribute <> 78"), 0);
    EXPECT_EQ(fresh.QueryInt("SELECT count(*) FROM MealExtDB"), 5 * 84 * 4);

    // The same files a second time: everything matches by its key and nothing is written.
    CDataImport repeat;
    ASSERT_TRUE(repeat.Prepare(cursor, first)) << ImportErrors(repeat).toStdString();
    EXPECT_EQ(repeat.Writes(), 0);
}
