#include "CycleFixture.h"
#include "DataExport.h"
#include "DataImport.h"
#include "Schema.h"
#include "TableCursor.h"
#include "TempDatabase.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace Exchange;

namespace {

const QStringList kKinds = {"users",       "meals",        "upper-body", "lower-body", "aerobics",
                            "daily-meals", "measurements", "vitals",     "sleep"};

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
            return QString("row %1: expected %2, got %3")
                .arg(i)
                .arg(expected.value(i, "(none)"), actual.value(i, "(none)"))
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
        // Beside the fixture's short lists with a trailing comma: the sheets' own lists (every set, no
        // trailing comma), lists longer than the sheet, an empty list, no list and items a formula guard.
        const QString own = "ExList1 = '1,2,3,4,5', ExList2 = '5,4,3,2,1', Reps = "
                            "'12,10,8,6,12,12,12,10,8,6,12,12,12,10,8,6,12,12,12,10,8,6,12,12,12,10,8,6,12,12', "
                            "SetWeights = '1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1', Rests = "
                            "'1,1,1,1,0,2,1,1,1,1,0,2,1,1,1,1,0,2,1,1,1,1,0,2,1,1,1,1,0,0', Intensities = "
                            "'5,6,7,8,9,10,5,6,7,8,9,10,5,6,7,8,9,10,5,6,7,8,9,10,5,6,7,8,9,10'";
        ASSERT_TRUE(db.Exec("UPDATE DailyUpperBodyDB SET " + own + " WHERE UserID = 1 AND day = 1"));
        ASSERT_TRUE(db.Exec("UPDATE DailyLowerBodyDB SET " + own + " WHERE UserID = 1 AND day = 2"));
        ASSERT_TRUE(db.Exec("UPDATE DailyUpperBodyDB SET ExList1 = '1,2,3,4,5,', ExList2 = '1,2,3,4,5,6,7', "
                            "Rests = '', Intensities = NULL, SetWeights = '-5,=1,,@' WHERE UserID = 2 AND day = 3"));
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
        // Exercises and meals go out by name beside their ids.
        // The sheets go out a row per set, each with its exercise.
        const QByteArray upper = TempDatabase::ReadFile(QDir(first).filePath("upper-body.csv"));
        // A set's weight goes out as its id in the weight list (1 is 0) and as the weight itself; an item that
        // is no id of the list has no weight beside it.
        EXPECT_TRUE(upper.contains(",06:30,07:45,1,1,1,Bench Press,12,1,0,1,5,")) << upper.left(900).toStdString();
        EXPECT_TRUE(upper.contains(",1,2,1,Bench Press,10,102.5,,90,8,")) << upper.left(900).toStdString();
        EXPECT_TRUE(upper.contains(",2,1,3,Incline Dumbbell Press,,,,,,")) << upper.left(900).toStdString();
        EXPECT_TRUE(upper.contains(",\"{\"\"exercises_1\"\":\"\"\"\",\"\"exercises_2\"\":\"\"6,7\"\"}\"\r\n"))
            << upper.left(900).toStdString();
        const QByteArray aerobics = TempDatabase::ReadFile(QDir(first).filePath("aerobics.csv"));
        EXPECT_TRUE(aerobics.contains(",30,7,Push-Up,")) << aerobics.left(600).toStdString();
        const QByteArray meals = TempDatabase::ReadFile(QDir(first).filePath("daily-meals.csv"));
        EXPECT_TRUE(meals.contains(",\"1,2,3,\",\"Oats, \"\"steel cut\"\"; Chicken breast; Fish oil\","))
            << meals.left(1200).toStdString();
    }
    TempDatabase fresh(TempDatabase::Content::Seeded);
    ASSERT_TRUE(fresh.IsReady()) << fresh.Error().toStdString();
    CTableCursor cursor("UserDB", "");
    CDataImport import;
    ASSERT_TRUE(import.Prepare(cursor, first)) << ImportErrors(import).toStdString();
    EXPECT_EQ(import.Writes(), exported);
    int safetyCopies = 0;
    ASSERT_EQ(import.Apply(cursor,
                           [&safetyCopies] {
                               ++safetyCopies;
                               return std::optional<QString>();
                           }),
              "");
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

namespace {

const QByteArray kSheetHeader = "user_id,day,category,date,start_time,end_time,body_part,set,exercise_id,exercise_name,"
                                "reps,weight_id,rest,intensity,note,list_items_past_the_sets\r\n";
const QByteArray kAerobicsHeader =
    "user_id,day,category,date,start_time,end_time,minutes,exercise_id,intensities,note\r\n";
const QByteArray kVitalsHeader =
    "vital_id,user_id,date,systolic,diastolic,heart_rate,sugar,cholesterol,other_1,other_2,other_3,note\r\n";

// One set row of an upper-body plan day: body part b does exercise b, 10 repetitions with weight 1, rest 1
// and intensity 5; the note cell as it stands in the file.
QByteArray SetLine(int day, int body, int set, const QByteArray& note, const QByteArray& date = "2006-01-05",
                   int user = 2) {
    return QByteArray::number(user) + "," + QByteArray::number(day) + ",0," + date + ",06:30,07:00," +
           QByteArray::number(body) + "," + QByteArray::number(set) + "," + QByteArray::number(body) + ",,10,1,1,5," +
           note + ",\r\n";
}
// The thirty set rows of user 2's upper-body plan for a day.
QByteArray SheetRow(int day, const QByteArray& note, const QByteArray& date = "2006-01-05", int user = 2) {
    QByteArray rows;
    for (int body = 1; body <= 5; ++body)
        for (int set = 1; set <= 6; ++set)
            rows += SetLine(day, body, set, note, date, user);
    return rows;
}
// The day columns of SetLine(5, ...), for a set row made by hand.
const QByteArray kDay5 = "2,5,0,2006-01-05,06:30,07:00,";
// Day 5's rows with one set row in place of its own.
QByteArray WithSetRow(int body, int set, const QByteArray& line) {
    QByteArray rows = SheetRow(5, "x");
    rows.replace(SetLine(5, body, set, "x"), line);
    return rows;
}
QByteArray Aerobics(const QByteArray& minutes, const QByteArray& exercise) {
    return kAerobicsHeader + "2,3,0,2006-01-03,18:00,18:30," + minutes + "," + exercise + ",,\r\n";
}
QByteArray Vitals(const QByteArray& systolic) {
    return kVitalsHeader + "40,2,2006-01-03," + systolic + ",80,60,,,,,,\r\n";
}

struct EdgeCase {
    const char* name;
    const char* file;
    QByteArray content;
    // A part of the first fault; null when the import goes through.
    const char* error = nullptr;
    // After a successful import: this query's text must be `stored`.
    const char* query = nullptr;
    QString stored = {};
    // Another Korvel holds the database's write lock while the import writes.
    bool lockedByOther = false;
};

const char* const kNote = "SELECT Note FROM DailyUpperBodyDB WHERE UserID = 2 AND day = 5 AND category = 0";
const char* const kNoteQuoted =
    "SELECT quote(Note) FROM DailyUpperBodyDB WHERE UserID = 2 AND day = 5 AND category = 0";
const char* const kLists = "SELECT quote(ExList1) || ' ' || quote(ExList2) || ' ' || quote(Reps) || ' ' || "
                           "quote(Intensities) FROM DailyUpperBodyDB WHERE UserID = 2 AND day = 5 AND category = 0";

const QList<EdgeCase>& EdgeCases() {
    static const QList<EdgeCase> cases = {
        {"commas, quotes, line breaks and tabs", "upper-body.csv",
         kSheetHeader + SheetRow(5, "\"a, \"\"b\"\"\r\nc\td\""), nullptr, kNote, "a, \"b\"\r\nc\td"},
        {"emoji, CJK and right-to-left text", "upper-body.csv", kSheetHeader + SheetRow(5, "😀 日本語 עברית"), nullptr,
         kNote, "😀 日本語 עברית"},
        {"a note of 4,096 bytes", "upper-body.csv", kSheetHeader + SheetRow(5, QByteArray(4096, 'x')), nullptr,
         "SELECT length(Note) FROM DailyUpperBodyDB WHERE day = 5", "4096"},
        {"a 4,096-byte note where the meal day keeps 4,095", "daily-meals.csv",
         "user_id,day,category,date,water,meal_1,meal_time_1,meal_2,meal_time_2,meal_3,meal_time_3,meal_4,"
         "meal_time_4,meal_5,meal_time_5,meal_6,meal_time_6,supplement_1,supplement_time_1,supplement_2,"
         "supplement_time_2,supplement_3,supplement_time_3,supplement_4,supplement_time_4,supplement_5,"
         "supplement_time_5,supplement_6,supplement_time_6,note,protein_portions,carbohydrate_portions,"
         "vegetable_portions,meal_foods_1,meal_foods_2,meal_foods_3,meal_foods_4,meal_foods_5,meal_foods_6,"
         "supplement_foods_1,supplement_foods_2,supplement_foods_3,supplement_foods_4,supplement_foods_5,"
         "supplement_foods_6\r\n2,5,0,2006-01-05,8,,,,,,,,,,,,,,,,,,,,,,,,," +
             QByteArray(4096, 'x') + ",,,,,,,,,,,,,,,\r\n",
         "line 2: note is 4096 bytes long, at most 4095 fit"},
        {"an empty quoted note is an empty text", "upper-body.csv", kSheetHeader + SheetRow(5, "\"\""), nullptr,
         kNoteQuoted, "''"},
        {"an empty cell is no value", "upper-body.csv", kSheetHeader + SheetRow(5, ""), nullptr, kNoteQuoted, "NULL"},
        {"a single blank note stays a blank", "upper-body.csv", kSheetHeader + SheetRow(5, "\" \""), nullptr,
         kNoteQuoted, "' '"},
        {"a guarded equals sign loses its apostrophe", "upper-body.csv", kSheetHeader + SheetRow(5, "'=1+2"), nullptr,
         kNote, "=1+2"},
        {"guarded plus minus and at signs lose their apostrophe", "upper-body.csv",
         kSheetHeader + SheetRow(5, "'+1 set") + SheetRow(6, "'-5 kg") + SheetRow(7, "'@home"), nullptr,
         "SELECT group_concat(Note, '|') FROM (SELECT Note FROM DailyUpperBodyDB ORDER BY day)", "+1 set|-5 kg|@home"},
        {"an apostrophe before a guard is kept", "upper-body.csv", kSheetHeader + SheetRow(5, "''=x"), nullptr, kNote,
         "'=x"},
        {"an unguarded sign is taken as it is", "upper-body.csv", kSheetHeader + SheetRow(5, "-5 kg"), nullptr, kNote,
         "-5 kg"},
        {"minutes at their limit", "aerobics.csv", Aerobics("60", "32767"), nullptr,
         "SELECT Minutes || ' ' || ExerciseID FROM DailyAerobicsDB", "60 32767"},
        {"minutes past their limit", "aerobics.csv", Aerobics("61", "7"), "line 2: minutes 61 is outside 0 to 60"},
        {"an exercise id past 16 bits", "aerobics.csv", Aerobics("30", "-32769"), "exercise_id -32769 is outside"},
        {"a day past the cycle", "upper-body.csv", kSheetHeader + SheetRow(85, "x"), "day 85 is outside 1 to 84"},
        {"the largest 32-bit number", "vitals.csv", Vitals("3.4028234e38"), nullptr,
         "SELECT SysBP > 3.40282e38 FROM IrrMeasDB", "1"},
        {"a number too large for 32 bits", "vitals.csv", Vitals("1e39"), "systolic 1e39 is too large"},
        {"a decimal comma", "vitals.csv", Vitals("\"120,5\""), "systolic \"120,5\" is not a number with a point"},
        {"a day that is not in the calendar", "upper-body.csv", kSheetHeader + SheetRow(5, "x", "2023-02-29"),
         "date \"2023-02-29\" is not a date"},
        {"a date before 1900", "upper-body.csv", kSheetHeader + SheetRow(5, "x", "1899-12-31"),
         "date \"1899-12-31\" is not a date"},
        {"a date in another notation", "upper-body.csv", kSheetHeader + SheetRow(5, "x", "05/01/2006"),
         "date \"05/01/2006\" is not a date"},
        {"a missing column", "upper-body.csv", QByteArray(kSheetHeader).replace(",note,", ",") + "2,5,0\r\n",
         "line 1: the column \"note\" is missing"},
        {"an extra column", "upper-body.csv",
         kSheetHeader.chopped(2) + ",mood\r\n" + SheetRow(5, "x").chopped(2) + ",happy\r\n",
         "line 1: the column \"mood\" is not one of upper-body"},
        {"a row with a cell too many", "upper-body.csv", kSheetHeader + SheetRow(5, "x").chopped(2) + ",y\r\n",
         "line 31: 17 cells where the header has 16"},
        {"Latin-1 text", "upper-body.csv", kSheetHeader + SheetRow(5, "caf\xe9"), "line 2: the file is not UTF-8"},
        {"UTF-16 text", "upper-body.csv", QByteArray("\xff\xfeu\0s\0", 6), "UTF-16"},
        {"a byte order mark is skipped", "upper-body.csv", "\xef\xbb\xbf" + kSheetHeader + SheetRow(5, "bom"), nullptr,
         kNote, "bom"},
        {"an empty file", "upper-body.csv", "", "the file is empty"},
        {"a quote that is never closed", "upper-body.csv", kSheetHeader + SheetRow(5, "\"open"), "line 2:"},
        {"the same set row twice", "upper-body.csv", kSheetHeader + SheetRow(5, "x") + SetLine(5, 3, 2, "x"),
         "line 32: body part 3 set 2 of this day is there twice (line 15)"},
        {"a missing set row", "upper-body.csv", kSheetHeader + WithSetRow(2, 4, ""),
         "line 2: the day has no row for body part 2 set 4"},
        {"a set number out of range", "upper-body.csv",
         kSheetHeader + WithSetRow(1, 6, kDay5 + "1,7,1,,10,1,1,5,x,\r\n"), "line 7: set 7 is outside 1 to 6"},
        {"a body part out of range", "upper-body.csv",
         kSheetHeader + WithSetRow(1, 6, kDay5 + "6,1,1,,10,1,1,5,x,\r\n"), "line 7: body_part 6 is outside 1 to 5"},
        {"a day's rows with two notes", "upper-body.csv", kSheetHeader + WithSetRow(4, 2, SetLine(5, 4, 2, "y")),
         "line 21: note differs from line 2; every row of a day has the same"},
        {"sets 1 to 5 of a body part with two exercises", "upper-body.csv",
         kSheetHeader + WithSetRow(2, 3, kDay5 + "2,3,9,,10,1,1,5,x,\r\n"), "line 10: exercise_id differs from line 8"},
        {"a set without repetitions before sets with them", "upper-body.csv",
         kSheetHeader + WithSetRow(1, 3, kDay5 + "1,3,1,,,1,1,5,x,\r\n"),
         "line 5: reps has a value after the empty one of body part 1 set 3"},
        {"an item with a comma", "upper-body.csv",
         kSheetHeader + WithSetRow(1, 3, kDay5 + "1,3,1,,\"1,2\",1,1,5,x,\r\n"), "line 4: reps \"1,2\" holds a comma"},
        {"items past the sets that are not an object of lists", "upper-body.csv",
         kSheetHeader + QByteArray(SheetRow(5, "x")).replace(",x,\r\n", ",x,\"{\"\"sets\"\":\"\"7\"\"}\"\r\n"),
         "line 2: list_items_past_the_sets is not an object"},
        {"set rows in any order, the sheet's own lists", "upper-body.csv",
         [] {
             QList<QByteArray> lines = SheetRow(5, "x").split('\n');
             std::reverse(lines.begin(), lines.end());
             return kSheetHeader + lines.join('\n').mid(1) + "\n";
         }(),
         nullptr, kLists,
         "'1,2,3,4,5' '1,2,3,4,5' '10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,"
         "10,10,10' '5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5'"},
        {"short lists with a trailing comma and items past the sets", "upper-body.csv",
         [] {
             QByteArray rows;
             for (int body = 1; body <= 5; ++body)
                 for (int set = 1; set <= 6; ++set) {
                     // Exercises "1,3," and no second exercise list; repetitions "10,10,"; every intensity
                     // and two more past the last set.
                     const QByteArray exercise = body == 1 ? "1" : body == 2 ? "3" : body == 3 ? "\"\"" : "";
                     const QByteArray reps = body > 1 ? "" : set < 3 ? "10" : set == 3 ? "\"\"" : "";
                     rows += "2,5,0,2006-01-05,,," + QByteArray::number(body) + "," + QByteArray::number(set) + "," +
                             (set < 6 ? exercise : "") + ",," + reps + ",,,5,,\"{\"\"intensities\"\":\"\"6,\"\"}\"\r\n";
                 }
             return kSheetHeader + rows;
         }(),
         nullptr, kLists, "'1,3,' NULL '10,10,' '5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,6,'"},
        {"line numbers count the line breaks inside notes", "upper-body.csv",
         kSheetHeader + SheetRow(5, "\"one\r\ntwo\r\nthree\"") + SheetRow(6, "x", "2006-13-01"), "line 92: date"},
        {"a user who does not exist", "upper-body.csv", kSheetHeader + SheetRow(5, "x", "2006-01-05", 9),
         "line 2: user 9 does not exist"},
        {"values converted to other units", "measurements.csv",
         "measurement_id,user_id,date,length_unit_stored,weight_unit_stored,l_thigh,r_thigh,l_arms,r_arms,l_calf,"
         "r_calf,chest,waist,neck,hips,weight,fat,note,height,abdominals,forearm,wrist\r\n"
         "60,2,2006-01-03,cm,lbs,57,,,,,,,,,,,,,,,,\r\n",
         "length_unit_stored is \"cm\", but the values must be in inch"},
        {"a file whose name says nothing", "notes.csv", kSheetHeader + SheetRow(5, "x"), "notes.csv: the file name"},
        {"a second Korvel writing meanwhile",
         "upper-body.csv",
         kSheetHeader + SheetRow(5, "x"),
         "Nothing was imported",
         nullptr,
         {},
         true},
    };
    return cases;
}

class ExchangeEdge : public ::testing::TestWithParam<EdgeCase> {};

} // namespace

TEST_P(ExchangeEdge, ImportsSoundRowsAndRefusesFaultyFilesWhole) {
    const EdgeCase& edge = GetParam();
    TempDatabase db(TempDatabase::Content::Seeded);
    ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB VALUES (2, 'Anna', 'Get fit', 0, 32)"));
    QTemporaryDir files;
    const QString path = files.filePath(edge.file);
    ASSERT_TRUE(TempDatabase::WriteFile(path, edge.content));
    const QStringList before = CycleFixture::TableDump(db.DatabaseFile(), "DailyUpperBodyDB");

    CTableCursor cursor("UserDB", "");
    CDataImport import;
    const bool prepared = import.Prepare(cursor, path);
    QString failure = ImportErrors(import);
    if (prepared) {
        if (edge.lockedByOther) {
            // The other program's write transaction outlasts the driver's wait for the lock.
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(db.DatabaseFile()).constData(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO SleepDB (ID, UserID) VALUES (900, 2)", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            failure = import.Apply(cursor, {});
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        } else {
            failure = import.Apply(cursor, {});
        }
    }
    if (!edge.error) {
        ASSERT_EQ(failure, "");
        EXPECT_EQ(db.QueryText(edge.query).value_or("(no value)"), edge.stored);
        return;
    }
    EXPECT_TRUE(failure.contains(edge.error)) << failure.toStdString();
    // Whatever went wrong, nothing of the file was written.
    EXPECT_EQ(CycleFixture::TableDump(db.DatabaseFile(), "DailyUpperBodyDB"), before);
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM DailyAerobicsDB").value_or(-1), 0);
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM IrrMeasDB").value_or(-1), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeEdge, ::testing::ValuesIn(EdgeCases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             QString name = QString(info.param.name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
                             return name.toStdString();
                         });

// A row the handheld made and the import changes goes back to it as updated, exactly as a save on the sheet
// marks it; the rows the import leaves as they are keep their marks, and the preview says which is which.
TEST(ExchangeImport, ChangedHandheldRowsAreMarkedUpdatedAndOnlyThey) {
    TempDatabase db(TempDatabase::Content::Seeded);
    ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
    for (int user : {2, 4})
        ASSERT_EQ(CycleFixture::Arrange(db, {user, user == 2 ? "Anna" : "Bo", 84, 12}), "");
    QTemporaryDir out;
    CTableCursor cursor("UserDB", "");
    ASSERT_EQ(Export(cursor.Connection(), out.path(), std::nullopt, Format::Csv).error, "");
    const QString file = QDir(out.path()).filePath("upper-body.csv");
    QByteArray bytes = TempDatabase::ReadFile(file);
    // Every set row of the day says the note.
    ASSERT_EQ(bytes.count("\"day 7 of user 4, it's plan\",\r\n"), 30);
    bytes.replace("\"day 7 of user 4, it's plan\",\r\n", "\"moved to the evening\",\r\n");
    ASSERT_TRUE(TempDatabase::WriteFile(file, bytes));
    // A day the database has lost since comes back as new.
    ASSERT_TRUE(db.Exec("DELETE FROM DailyUpperBodyDB WHERE UserID = 4 AND day = 80 AND category = 1"));

    CDataImport import;
    ASSERT_TRUE(import.Prepare(cursor, file)) << ImportErrors(import).toStdString();
    EXPECT_EQ(import.PreviewLines(), QStringList({"upper-body:   user 2       0 new,     0 changed,   168 unchanged",
                                                  "upper-body:   user 4       1 new,     1 changed,   166 unchanged"}));
    int copies = 0;
    ASSERT_EQ(import.Apply(cursor,
                           [&copies] {
                               ++copies;
                               return std::optional<QString>();
                           }),
              "");
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(db.QueryText("SELECT Note || ' ' || RecordAttr FROM DailyUpperBodyDB WHERE UserID = 4 AND day = 7 "
                           "AND category = 0"),
              "moved to the evening 85");
    EXPECT_EQ(db.QueryInt("SELECT RecordAttr FROM DailyUpperBodyDB WHERE UserID = 4 AND day = 80 AND category = 1"),
              78);
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM DailyUpperBodyDB WHERE RecordAttr = 32"), 2 * 168 - 2);
}

// The import writes nothing when its safety copy could not be kept, and says why.
TEST(ExchangeImport, NoSafetyCopyNoImport) {
    TempDatabase db(TempDatabase::Content::Seeded);
    ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
    QTemporaryDir files;
    const QString path = files.filePath("users.csv");
    ASSERT_TRUE(TempDatabase::WriteFile(path, "user_id,name,goal,birth_date,salutation\r\n2,Anna,,,\r\n"));
    CTableCursor cursor("UserDB", "");
    CDataImport import;
    ASSERT_TRUE(import.Prepare(cursor, path)) << ImportErrors(import).toStdString();
    const QString failure = import.Apply(cursor, [] { return std::optional<QString>("the disk is full"); });
    EXPECT_TRUE(failure.contains("nothing was imported: the disk is full")) << failure.toStdString();
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM UserDB"), 0);
}

// A file full of faults names the first twenty by line and counts the rest.
TEST(ExchangeImport, NamesTheFirstTwentyFaults) {
    TempDatabase db(TempDatabase::Content::Seeded);
    ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
    ASSERT_TRUE(db.Exec("INSERT INTO UserDB VALUES (2, 'Anna', 'Get fit', 0, 32)"));
    QByteArray bytes = kSheetHeader;
    for (int day = 1; day <= 25; ++day)
        bytes += SheetRow(day, "x", "2006-02-30");
    QTemporaryDir files;
    const QString path = files.filePath("upper-body.csv");
    ASSERT_TRUE(TempDatabase::WriteFile(path, bytes));
    CTableCursor cursor("UserDB", "");
    CDataImport import;
    ASSERT_FALSE(import.Prepare(cursor, path));
    const QStringList errors = import.Errors();
    ASSERT_EQ(errors.size(), 21);
    EXPECT_TRUE(errors.first().startsWith("upper-body.csv: line 2: date \"2006-02-30\""))
        << errors.first().toStdString();
    // Day 20's first row, after 19 days of 30 set rows.
    EXPECT_TRUE(errors[19].startsWith("upper-body.csv: line 572: ")) << errors[19].toStdString();
    EXPECT_EQ(errors.last(), "... and 5 more");
    EXPECT_EQ(import.Apply(cursor, {}), "The files have faults; nothing was imported.");
}

namespace {

// One part of an .xlsx file (a zip archive), read with the system's unzip.
QString ZipPart(const QString& archive, const QString& part) {
    QProcess unzip;
    unzip.start("unzip", {"-p", archive, part});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return "(unzip failed: " + QString::fromUtf8(unzip.readAllStandardError()) + ")";
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The <c> element of a cell, e.g. "D2", in a sheet's XML; empty when the sheet has no such cell.
QString CellXml(const QString& sheet, const QString& reference) {
    const QRegularExpression cell(QString("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(reference));
    return cell.match(sheet).captured(0);
}

} // namespace

// The workbook carries typed cells: dates and times as numbers with a date format, numbers as numbers, text as
// shared strings (never a formula), the header frozen and the columns widened to their text.
TEST(ExchangeXlsx, CellsAreTypedAndTheHeaderFrozen) {
    TempDatabase db(TempDatabase::Content::Seeded);
    ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
    CycleFixture::Cycle cycle{2, "=Eve", 2, 2};
    ASSERT_EQ(CycleFixture::Arrange(db, cycle), "");
    ASSERT_EQ(CycleFixture::FillEveryColumn(db, cycle), "");
    QTemporaryDir out;
    CTableCursor cursor("UserDB", "");
    const ExportResult result = Export(cursor.Connection(), out.path(), std::nullopt, Format::Xlsx);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.files, QStringList{QDir(out.path()).filePath("korvel.xlsx")});
    const QString book = result.files.first();

    const QString workbook = ZipPart(book, "xl/workbook.xml");
    for (const QString& kind : kKinds)
        EXPECT_TRUE(workbook.contains(QString("name=\"%1\"").arg(kind))) << kind.toStdString();

    // users: A user_id, B name, C goal, D birth_date, E salutation. Sheet 1.
    const QString users = ZipPart(book, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(users.contains("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"))
        << users.toStdString();
    EXPECT_TRUE(CellXml(users, "A2").contains("<v>2</v>")) << CellXml(users, "A2").toStdString();
    EXPECT_FALSE(CellXml(users, "A2").contains("t=\"")) << "a number is a number";
    EXPECT_TRUE(CellXml(users, "B2").contains("t=\"s\"")) << "a name is text, whatever it begins with";
    EXPECT_FALSE(users.contains("<f>"));
    // 1980-05-17 is day 29358 of the spreadsheet calendar.
    EXPECT_TRUE(CellXml(users, "D2").contains("<v>29358</v>")) << CellXml(users, "D2").toStdString();
    EXPECT_TRUE(CellXml(users, "D2").contains(" s=\"")) << "a date carries its date format";
    const QString strings = ZipPart(book, "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains("<t>=Eve</t>")) << "the text itself, without the CSV guard";

    // upper-body: E start_time 06:30 is a quarter past six... of a day: 6.5 / 24. Sheet 3.
    const QString upper = ZipPart(book, "xl/worksheets/sheet3.xml");
    EXPECT_TRUE(CellXml(upper, "E2").contains("<v>0.2708333333333333")) << CellXml(upper, "E2").toStdString();
    EXPECT_TRUE(CellXml(upper, "P2").contains("t=\"s\"")) << CellXml(upper, "P2").toStdString();
    // A row per set: row 3 is body part 1 (G) set 2 (H), its exercise by id (I) and name (J), its repetitions
    // (K), weight (L, its id in the weight list) and the weight itself (M: id 100 of the
    // weight list is 247.5) numbers.
    EXPECT_TRUE(CellXml(upper, "H3").contains("<v>2</v>")) << CellXml(upper, "H3").toStdString();
    EXPECT_TRUE(CellXml(upper, "I3").contains("<v>1</v>")) << CellXml(upper, "I3").toStdString();
    EXPECT_TRUE(CellXml(upper, "J3").contains("t=\"s\"")) << CellXml(upper, "J3").toStdString();
    EXPECT_TRUE(CellXml(upper, "K3").contains("<v>10</v>")) << CellXml(upper, "K3").toStdString();
    EXPECT_TRUE(CellXml(upper, "L3").contains("<v>102.5</v>")) << CellXml(upper, "L3").toStdString();
    EXPECT_TRUE(CellXml(upper, "L2").contains("<v>100</v>")) << CellXml(upper, "L2").toStdString();
    EXPECT_TRUE(CellXml(upper, "M2").contains("<v>247.5</v>")) << CellXml(upper, "M2").toStdString();
    EXPECT_FALSE(CellXml(upper, "M2").contains("t=\"")) << "a weight is a number";
    // The note column (P, the 16th) is wider than the day column (B) and no wider than a screen allows.
    const QRegularExpression column("<col min=\"(\\d+)\" max=\"\\1\" width=\"([0-9.]+)\"");
    QMap<int, double> widths;
    for (const QRegularExpressionMatch& match : column.globalMatch(upper))
        widths.insert(match.captured(1).toInt(), match.captured(2).toDouble());
    ASSERT_TRUE(widths.contains(2) && widths.contains(16)) << upper.left(2000).toStdString();
    EXPECT_GT(widths[16], widths[2]);
    EXPECT_LE(widths[16], 70);

    // vitals: D systolic 120 is a number. Sheet 8.
    const QString vitals = ZipPart(book, "xl/worksheets/sheet8.xml");
    EXPECT_TRUE(CellXml(vitals, "D2").contains("<v>120</v>")) << CellXml(vitals, "D2").toStdString();
}

namespace {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// The program itself, as a terminal runs it: no display, the home given, the answer typed on its input.
Outcome Korvel(const QStringList& arguments, const QByteArray& input = {}, const QString& folder = {}) {
    QProcess korvel;
    korvel.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    korvel.setProcessEnvironment(environment);
    korvel.start(KORVEL_BINARY, arguments);
    korvel.write(input);
    korvel.closeWriteChannel();
    if (!korvel.waitForFinished(60000))
        return {};
    return {korvel.exitStatus() == QProcess::NormalExit ? korvel.exitCode() : -1,
            QString::fromUtf8(korvel.readAllStandardOutput()), QString::fromUtf8(korvel.readAllStandardError())};
}

} // namespace

// "korvel --export" and "korvel --import" run without a display, ask before they write, and answer 0 only
// when everything was written.
TEST(ExchangeCommandLine, ExportsAsksAndImports) {
    QTemporaryDir out;
    QString home;
    {
        TempDatabase db(TempDatabase::Content::Seeded);
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_EQ(CycleFixture::Arrange(db, {2, "Anna", 3, 1}), "");
        ASSERT_EQ(CycleFixture::Arrange(db, {4, "Bo", 2, 0}), "");
        db.CloseConnection();
        home = db.Home();

        // A relative folder is the terminal's, not the home's.
        Outcome run = Korvel({"--home", home, "--export", "anna", "--user", "anna"}, {}, out.path());
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        // Anna, her three days of each daily kind as plan and actual, a measurement, a vital and a night.
        EXPECT_TRUE(run.out.startsWith("28 rows exported:\n")) << run.out.toStdString();
        EXPECT_EQ(TempDatabase::ReadFile(out.filePath("anna/users.csv")),
                  "user_id,name,goal,birth_date,salutation\r\n2,Anna,Get fit,1980-05-17,1\r\n");
        run = Korvel({"--home", home, "--export", out.filePath("nobody"), "--user", "Carl"});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "korvel: there is no user Carl\n");
        run = Korvel({"--home", home, "--export", out.filePath("book"), "--format", "ods"});
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "korvel: --format is csv or xlsx, not ods\n");
    }
    TempDatabase fresh(TempDatabase::Content::Seeded);
    ASSERT_TRUE(fresh.IsReady()) << fresh.Error().toStdString();
    const QStringList import = {"--home", fresh.Home(), "--import", out.filePath("anna")};
    Outcome run = Korvel({"--home", fresh.Home(), "--import", "anna"}, "n\n", out.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.contains("upper-body:   user 2       6 new,     0 changed,     0 unchanged\n"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("Import 28 new and changed rows? [y/N] Nothing was imported.\n"))
        << run.out.toStdString();
    EXPECT_EQ(fresh.QueryInt("SELECT count(*) FROM UserDB"), 0);
    const QDir backups(QDir(fresh.Home()).filePath("backups"));
    const QStringList importCopies{"*_import.mdb"};
    EXPECT_TRUE(backups.entryList(importCopies, QDir::Files).isEmpty()) << "no copy for an import that was declined";

    run = Korvel(import + QStringList{"--yes"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith("28 rows imported.\n")) << run.out.toStdString();
    EXPECT_EQ(fresh.QueryInt("SELECT count(*) FROM DailyMealsDB WHERE UserID = 2"), 6);
    // The database as it was before the import, kept as a checked copy in the home's backups/.
    const QStringList kept = backups.entryList(importCopies, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << backups.entryList().join(' ').toStdString();
    EXPECT_EQ(CycleFixture::CountIn(backups.filePath(kept[0]), "SELECT count(*) FROM UserDB"), 0);

    // A second Korvel holds the write lock: nothing is written, and the exit code says so.
    ASSERT_TRUE(fresh.Exec("DELETE FROM SleepDB"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(fresh.DatabaseFile()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM IrrMeasDB", nullptr, nullptr, nullptr), SQLITE_OK);
    run = Korvel(import + QStringList{"--yes"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith("korvel: Nothing was imported.")) << run.err.toStdString();
    EXPECT_EQ(fresh.QueryInt("SELECT count(*) FROM SleepDB"), 0);
}
