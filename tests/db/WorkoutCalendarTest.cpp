#include "Clock.h"
#include "FakePage.h"
#include "ProbeTable.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace WorkoutCalendar;

// Readable values in failure messages.
inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << qPrintable(date.toString(Qt::ISODate));
}
inline void PrintTo(const WorkoutDay& day, std::ostream* out) {
    *out << "day " << int(day.day) << " type " << int(day.type);
}

namespace {

constexpr quint8 User = 2;
constexpr quint8 OtherUser = 4;

class WorkoutCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << qPrintable(db.Error());
        Clock::Fix(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        // Any cursor will do: the calendar runs beside it on the same connection.
        cursor = std::make_unique<ProbeTable>("DailyUpperBodyDB", " where category = 0 and UserID = 2");
    }
    void TearDown() override {
        cursor.reset();
        Clock::Release();
    }

    void Custom(quint8 user, int day, int type) {
        ASSERT_TRUE(
            db.Exec("INSERT INTO DailyCustomDB (UserID, day, dayType, HHRecordID, Attribute) VALUES (?, ?, ?, 0, 32)",
                    {int(user), day, type}));
    }
    void Workout(const QString& table, int day, const QDate& date, int category, quint8 user = User) {
        ASSERT_TRUE(db.Exec("INSERT INTO " + table + " (day, date, category, UserID) VALUES (?, ?, ?, ?)",
                            {day, date, category, int(user)}))
            << qPrintable(db.LastError());
    }
    QString DateOf(const QString& table, int day, int category, quint8 user = User) {
        return db
            .QueryText("SELECT date FROM " + table + " WHERE day = ? AND category = ? AND UserID = ?",
                       {day, category, int(user)})
            .value_or("none");
    }

    TempDatabase db;
    std::unique_ptr<ProbeTable> cursor;
};

} // namespace

TEST_F(WorkoutCalendarTest, WithoutCustomRowsTheBuiltInPatternAnswers) {
    Custom(OtherUser, 1, FreeDay); // another user's calendar changes nothing for this one
    for (int day = 1; day <= 14; ++day)
        EXPECT_EQ(cursor->DayTypeOf(quint8(day), User), DefaultDayType(quint8(day))) << "day " << day;

    EXPECT_EQ(cursor->FirstWorkoutDay(User, false, AerobicsDay), (WorkoutDay{1, UpperBodyDay}));
    EXPECT_EQ(cursor->FirstWorkoutDay(User, true, UpperBodyDay), (WorkoutDay{1, UpperBodyDay}));
    EXPECT_EQ(cursor->FirstWorkoutDay(User, true, AerobicsDay), (WorkoutDay{2, AerobicsDay}));
    EXPECT_EQ(cursor->FirstWorkoutDay(User, true, LowerBodyDay), (WorkoutDay{3, LowerBodyDay}));

    const struct {
        int day;
        WorkoutDay previous, next;
    } cases[] = {
        {1, {0, FreeDay}, {2, AerobicsDay}},     // nothing before the first day
        {8, {6, AerobicsDay}, {9, AerobicsDay}}, // the free day 7 is skipped backwards
        {6, {5, UpperBodyDay}, {8, LowerBodyDay}},
        {13, {12, LowerBodyDay}, {15, UpperBodyDay}}, // and the free day 14 forwards
        {83, {82, LowerBodyDay}, {0, FreeDay}},       // the cycle ends with the free day 84
        {0, {0, FreeDay}, {1, UpperBodyDay}},         // day 0 is the start of a walk, not day 255
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cursor->PreviousWorkoutDay(quint8(c.day), User), c.previous) << "before day " << c.day;
        EXPECT_EQ(cursor->NextWorkoutDay(quint8(c.day), User), c.next) << "after day " << c.day;
    }
}

TEST_F(WorkoutCalendarTest, CustomRowsOverrideThePatternWhereTheyAnswerTheQuestion) {
    // The handheld's calendar starts at day 10: lower body, free, aerobics, upper body.
    Custom(User, 10, LowerBodyDay);
    Custom(User, 11, FreeDay);
    Custom(User, 12, AerobicsDay);
    Custom(User, 13, UpperBodyDay);

    EXPECT_EQ(cursor->DayTypeOf(10, User), LowerBodyDay);
    EXPECT_EQ(cursor->DayTypeOf(11, User), FreeDay);
    EXPECT_EQ(cursor->DayTypeOf(5, User), UpperBodyDay) << "a day without a custom row follows the pattern";
    EXPECT_EQ(cursor->DayTypeOf(10, OtherUser), UpperBodyDay);

    EXPECT_EQ(cursor->FirstWorkoutDay(User, false, 0), (WorkoutDay{10, LowerBodyDay}));
    EXPECT_EQ(cursor->FirstWorkoutDay(User, true, UpperBodyDay), (WorkoutDay{13, UpperBodyDay}));
    EXPECT_EQ(cursor->FirstWorkoutDay(User, true, AerobicsDay), (WorkoutDay{12, AerobicsDay}));
    EXPECT_EQ(cursor->FirstWorkoutDay(OtherUser, false, 0), (WorkoutDay{1, UpperBodyDay}));

    // No custom workout day lies before day 10, so the pattern gives day 9.
    EXPECT_EQ(cursor->PreviousWorkoutDay(10, User), (WorkoutDay{9, AerobicsDay}));
    EXPECT_EQ(cursor->PreviousWorkoutDay(12, User), (WorkoutDay{10, LowerBodyDay})) << "the free day 11 is skipped";
    EXPECT_EQ(cursor->NextWorkoutDay(10, User), (WorkoutDay{12, AerobicsDay}));
    EXPECT_EQ(cursor->NextWorkoutDay(2, User), (WorkoutDay{10, LowerBodyDay}));
    // After the last custom workout day the pattern answers again.
    EXPECT_EQ(cursor->NextWorkoutDay(13, User), (WorkoutDay{15, UpperBodyDay}));
}

TEST_F(WorkoutCalendarTest, DateOfDayComesFromTheRowsOfThatCategory) {
    // No rows at all: counted on from today, and said so.
    DayDate none = cursor->DateOfDay(10, PlanCategory, User);
    EXPECT_EQ(none.date, QDate(2024, 5, 29));
    EXPECT_FALSE(none.fromRows);
    EXPECT_EQ(cursor->DateOfDay(1, PlanCategory, User).date, QDate(2024, 5, 20)) << "day 1 falls on today";

    Workout("DailyUpperBodyDB", 1, QDate(2024, 3, 1), PlanCategory);
    Workout("DailyAerobicsDB", 6, QDate(2024, 3, 6), PlanCategory);
    // Neither an actual, another user's plan nor a later day may move the answer.
    Workout("DailyLowerBodyDB", 8, QDate(2024, 4, 30), ActualCategory);
    Workout("DailyLowerBodyDB", 8, QDate(2024, 4, 30), PlanCategory, OtherUser);
    Workout("DailyLowerBodyDB", 12, QDate(2024, 4, 30), PlanCategory);

    DayDate tenth = cursor->DateOfDay(10, PlanCategory, User);
    EXPECT_EQ(tenth.date, QDate(2024, 3, 10));
    EXPECT_TRUE(tenth.fromRows);
    EXPECT_EQ(cursor->DateOfDay(30, PlanCategory, User).date, QDate(2024, 5, 18)) << "counted on from day 12";

    // An exact row wins, in whatever table it is, over a nearer earlier day of a table searched first.
    Workout("DailyUpperBodyDB", 9, QDate(2024, 3, 9), PlanCategory);
    Workout("DailyAerobicsDB", 10, QDate(2024, 3, 25), PlanCategory);
    EXPECT_EQ(cursor->DateOfDay(10, PlanCategory, User).date, QDate(2024, 3, 25));

    // The actual of day 8 is the only actual row.
    EXPECT_EQ(cursor->DateOfDay(10, ActualCategory, User).date, QDate(2024, 5, 2));
}

TEST_F(WorkoutCalendarTest, ShiftPlanDatesMovesOnlyTheUsersLaterPlans) {
    for (const QString table : {"DailyUpperBodyDB", "DailyAerobicsDB", "DailyLowerBodyDB"}) {
        Workout(table, 5, QDate(2024, 3, 5), PlanCategory);
        Workout(table, 6, QDate(2024, 3, 6), PlanCategory);
        Workout(table, 30, QDate(2024, 3, 30), PlanCategory);
        Workout(table, 6, QDate(2024, 3, 6), ActualCategory);
        Workout(table, 6, QDate(2024, 3, 6), PlanCategory, OtherUser);
    }
    ASSERT_TRUE(cursor->ShiftPlanDates(5, 3, User)) << qPrintable(cursor->LastWriteStatus().Text());
    for (const QString table : {"DailyUpperBodyDB", "DailyAerobicsDB", "DailyLowerBodyDB"}) {
        SCOPED_TRACE(qPrintable(table));
        EXPECT_EQ(DateOf(table, 5, PlanCategory), "2024-03-05");
        EXPECT_EQ(DateOf(table, 6, PlanCategory), "2024-03-09");
        EXPECT_EQ(DateOf(table, 30, PlanCategory), "2024-04-02");
        EXPECT_EQ(DateOf(table, 6, ActualCategory), "2024-03-06");
        EXPECT_EQ(DateOf(table, 6, PlanCategory, OtherUser), "2024-03-06");
    }
    // Back again: the shift may be negative.
    ASSERT_TRUE(cursor->ShiftPlanDates(5, -3, User));
    EXPECT_EQ(DateOf("DailyLowerBodyDB", 30, PlanCategory), "2024-03-30");
}

TEST_F(WorkoutCalendarTest, ShiftPlanDatesMovesAllTablesOrNone) {
    for (const QString table : {"DailyUpperBodyDB", "DailyAerobicsDB", "DailyLowerBodyDB"})
        Workout(table, 6, QDate(2024, 3, 6), PlanCategory);
    // The last table the shift writes refuses: the two written before it must be rolled back.
    ASSERT_TRUE(
        db.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON DailyLowerBodyDB BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_FALSE(cursor->ShiftPlanDates(5, 3, User));
    EXPECT_FALSE(cursor->LastWriteStatus().Text().isEmpty());
    for (const QString table : {"DailyUpperBodyDB", "DailyAerobicsDB", "DailyLowerBodyDB"})
        EXPECT_EQ(DateOf(table, 6, PlanCategory), "2024-03-06") << qPrintable(table);
    // The connection is back in autocommit: a later write is not lost with a pending transaction.
    ASSERT_TRUE(db.Exec("DROP TRIGGER refuse"));
    ASSERT_TRUE(cursor->ShiftPlanDates(5, 1, User));
    cursor.reset();
    EXPECT_EQ(DateOf("DailyLowerBodyDB", 6, PlanCategory), "2024-03-07");
}

TEST_F(WorkoutCalendarTest, EarlierActualsCompleteWalksTheActualsInDayOrder) {
    const QString filter = QString(" Where Category = 1 and UserID = %1").arg(User);
    auto check = [&](int target, bool expected, int replaced) {
        quint8 t = quint8(target);
        EXPECT_EQ(cursor->EarlierActualsComplete(t, filter, User), expected) << "target " << target;
        EXPECT_EQ(t, replaced) << "target " << target;
    };
    check(6, false, 0); // not even day 1 was performed

    Workout("DailyUpperBodyDB", 1, QDate(2024, 3, 1), ActualCategory);
    Workout("DailyAerobicsDB", 2, QDate(2024, 3, 2), ActualCategory);
    Workout("DailyLowerBodyDB", 3, QDate(2024, 3, 3), ActualCategory);
    Workout("DailyAerobicsDB", 4, QDate(2024, 3, 4), PlanCategory); // a plan is no actual
    Workout("DailyAerobicsDB", 4, QDate(2024, 3, 4), ActualCategory, OtherUser);
    Workout("DailyUpperBodyDB", 5, QDate(2024, 3, 5), ActualCategory); // after the gap
    check(3, true, 3);
    check(5, false, 3);

    Workout("DailyAerobicsDB", 4, QDate(2024, 3, 4), ActualCategory);
    Workout("DailyAerobicsDB", 6, QDate(2024, 3, 6), ActualCategory);
    check(5, true, 5);
    check(8, false, 6); // the free day 7 needs no row, day 8 has none

    // A row in the wrong table does not count: day 8 is a lower-body day.
    Workout("DailyUpperBodyDB", 8, QDate(2024, 3, 8), ActualCategory);
    check(8, false, 6);
}

TEST_F(WorkoutCalendarTest, ACustomCalendarOfOnlyFreeDaysEndsEveryWalk) {
    // Every value the handheld's day byte can hold: no day without a custom row is left where the
    // pattern's workout days could end a walk that does not stop with the cycle (such a walk hangs here).
    for (int day = 0; day <= 255; ++day)
        Custom(User, day, FreeDay);
    quint8 target = 40;
    EXPECT_FALSE(
        cursor->EarlierActualsComplete(target, QString(" Where Category = 1 and UserID = %1").arg(User), User));
    EXPECT_EQ(target, 0);
    // No custom workout day answers these, so the pattern does.
    EXPECT_EQ(cursor->NextWorkoutDay(84, User), (WorkoutDay{0, FreeDay}));
    EXPECT_EQ(cursor->PreviousWorkoutDay(1, User), (WorkoutDay{0, FreeDay}));

    FakePage page;
    page.AddSelect("day");
    cursor->FillWorkoutDaySelect(page, UpperBodyDay, User);
    EXPECT_EQ(page.Options("day").size(), 18) << "no custom upper-body day: the pattern's";
}

TEST_F(WorkoutCalendarTest, LocateDayGivesTheCursorsRowNumbers) {
    // Stored out of day order, with rows of other categories and users in between.
    Workout("DailyAerobicsDB", 10, QDate(2024, 3, 10), PlanCategory);
    Workout("DailyAerobicsDB", 1, QDate(2024, 3, 1), ActualCategory);
    Workout("DailyAerobicsDB", 1, QDate(2024, 3, 1), PlanCategory);
    Workout("DailyAerobicsDB", 5, QDate(2024, 3, 5), PlanCategory, OtherUser);
    Workout("DailyAerobicsDB", 5, QDate(2024, 3, 5), PlanCategory);

    // The sheets' filters have no order clause, some do: either way the position is the cursor's. Over
    // all users the engine reads a bare day column from its index, in another order than the cursor's.
    for (const QString& filter :
         {QString(" Where Category = 0 and UserID = %1").arg(User),
          QString(" where category = 0 and UserID = %1 order by day desc").arg(User), QString(" where category = 0")}) {
        SCOPED_TRACE(qPrintable(filter));
        ProbeTable sheet("DailyAerobicsDB", filter);
        auto dayAt = [&](int position) { return sheet.FetchRow(position).value_or(CRow()).Int(2); };

        int position = 8;
        EXPECT_FALSE(cursor->LocateDay("DailyAerobicsDB", filter, position));
        EXPECT_EQ(dayAt(position), 5) << "the nearest earlier day";
        position = 1;
        EXPECT_TRUE(cursor->LocateDay("DailyAerobicsDB", filter, position));
        EXPECT_EQ(dayAt(position), 1);
        position = 10;
        EXPECT_TRUE(cursor->LocateDay("DailyAerobicsDB", filter, position));
        EXPECT_EQ(dayAt(position), 10);
    }

    int position = 1;
    EXPECT_FALSE(cursor->LocateDay("DailyLowerBodyDB", " where category = 0 and UserID = 2", position));
    EXPECT_EQ(position, -1) << "an empty table";
    position = 1;
    EXPECT_FALSE(
        cursor->LocateDay("DailyAerobicsDB", QString(" Where Category = 0 and UserID = %1").arg(OtherUser), position));
    EXPECT_EQ(position, -1) << "no row lies before the day";
}

TEST_F(WorkoutCalendarTest, RowNumberOfDayNumbersAsACursorOnItsFilter) {
    Workout("DailyUpperBodyDB", 19, QDate(2024, 3, 19), ActualCategory);
    Workout("DailyUpperBodyDB", 5, QDate(2024, 3, 5), ActualCategory);
    Workout("DailyUpperBodyDB", 1, QDate(2024, 3, 1), ActualCategory, OtherUser);
    Workout("DailyUpperBodyDB", 1, QDate(2024, 3, 1), PlanCategory);
    Workout("DailyUpperBodyDB", 10, QDate(2024, 3, 10), ActualCategory);

    ProbeTable sheet("DailyUpperBodyDB", DayRowsFilter(ActualCategory, User));
    EXPECT_EQ(sheet.Count(), 3) << "the filter serves the cursor's count query too";
    for (int day : {5, 10, 19}) {
        const int position = cursor->RowNumberOfDay("DailyUpperBodyDB", quint8(day), ActualCategory, User);
        ASSERT_GT(position, 0) << "day " << day;
        EXPECT_EQ(sheet.FetchRow(position).value_or(CRow()).Int(1), day);
    }
    EXPECT_EQ(cursor->RowNumberOfDay("DailyUpperBodyDB", 1, ActualCategory, User), -1) << "only a plan and another's";
}

TEST_F(WorkoutCalendarTest, TheDayAndStatusSelects) {
    FakePage page;
    page.AddSelect("day");
    page.AddSelect("status");
    page.AppendOption("day", "old", "99");
    cursor->FillWorkoutDaySelect(page, UpperBodyDay, User);
    EXPECT_EQ(page.OptionTexts("day"), QStringList({"1", "5", "10", "15", "19", "24", "29", "33", "38", "43", "47",
                                                    "52", "57", "61", "66", "71", "75", "80"}));
    EXPECT_EQ(page.OptionValues("day"), page.OptionTexts("day"));

    // The handheld's days of that type replace the pattern's, in day order.
    Custom(User, 40, UpperBodyDay);
    Custom(User, 3, UpperBodyDay);
    Custom(User, 5, AerobicsDay);
    cursor->FillWorkoutDaySelect(page, UpperBodyDay, User);
    EXPECT_EQ(page.OptionValues("day"), QStringList({"3", "40"}));

    cursor->FillStatusSelect(page, ActualCategory);
    EXPECT_EQ(page.OptionTexts("status"), QStringList({"Not Performed", "Performed"}));
    EXPECT_EQ(page.OptionValues("status"), QStringList({"0", "1"}));
    cursor->FillStatusSelect(page, PlanCategory);
    EXPECT_EQ(page.OptionTexts("status"), QStringList({"UnPlanned", "Planned"}));
    EXPECT_EQ(page.OptionValues("status"), QStringList({"0", "1"}));
}

TEST_F(WorkoutCalendarTest, DeleteUserRowsAndExecute) {
    Workout("tmpUpperBodyDB", 1, QDate(2024, 3, 1), PlanCategory);
    Workout("tmpUpperBodyDB", 1, QDate(2024, 3, 1), ActualCategory);
    Workout("tmpUpperBodyDB", 1, QDate(2024, 3, 1), PlanCategory, OtherUser);
    ASSERT_TRUE(cursor->DeleteUserRows("tmpUpperBodyDB", User));
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM tmpUpperBodyDB WHERE UserID = 2"), 0);
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM tmpUpperBodyDB WHERE UserID = 4"), 1);
    EXPECT_TRUE(cursor->DeleteUserRows("tmpUpperBodyDB", User)) << "nothing left to delete is no failure";

    EXPECT_TRUE(cursor->Execute("UPDATE tmpUpperBodyDB SET Note = ? WHERE UserID = ?", {"it's", 4}));
    EXPECT_EQ(db.QueryText("SELECT Note FROM tmpUpperBodyDB"), "it's");
    EXPECT_FALSE(cursor->Execute("UPDATE NoSuchTable SET x = 1"));
    EXPECT_FALSE(cursor->LastWriteStatus().Text().isEmpty());
}
