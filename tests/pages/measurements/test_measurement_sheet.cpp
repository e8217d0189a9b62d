// The measurement sheet used as a person would: the first visit, units, derived values, new
// measurements and the save question, and input the sheet must refuse.
#include "MeasurementFixture.h"

#include "ProcessState.h"
#include "Registry.h"

namespace {

using Answer = Dialogs::Answer;

TEST_F(MeasurementSheet, AFirstVisitMakesMeasurementOneThatLeavingWithNoRemovesAgain) {
    ASSERT_TRUE(OpenSheet());
    EXPECT_EQ(h.Frame().windowTitle(), "Measurement - Korvel");
    EXPECT_EQ(Count("MeasurementDB", "UserID = 1"), 1);
    EXPECT_EQ(Count("MeasExtDB", "MeasurementID = 2"), 1);
    EXPECT_EQ(Val("MeasureNo"), "1");
    EXPECT_EQ(Val("tot_meas"), "1");
    EXPECT_EQ(Val("save_move"), "1");
    EXPECT_EQ(QStringList({Val("month"), Val("cday"), Val("year")}), QStringList({"3", "4", "2024"}));
    EXPECT_EQ(Val("waist"), "0.00");
    EXPECT_EQ(QStringList({Val("height_feet_part"), Val("height_inch_part")}), QStringList({"4", "0"}));
    EXPECT_EQ(Val("unit1"), "inch");
    EXPECT_EQ(Val("unit2"), "lbs");
    EXPECT_EQ(Val("bmi"), "0.0");
    EXPECT_TRUE(Thumbnail().contains("images/not.jpg")) << Thumbnail().toStdString();

    h.dialogs.Answer(Answer::No);
    Leave();
    EXPECT_EQ(Boxes(), QStringList{"Do you want to Save Changes?"});
    EXPECT_EQ(Count("MeasurementDB"), 0);
    EXPECT_EQ(Count("MeasExtDB"), 0);

    // Saved, it stays.
    ASSERT_TRUE(OpenSheet());
    Type("chest", "40");
    h.Click("Save");
    Leave();
    EXPECT_EQ(Count("MeasurementDB"), 1);
    EXPECT_EQ(db.QueryInt("select Attribute from MeasurementDB where ID = 2"), 'N');
    EXPECT_EQ(db.QueryInt("select HHRecordID from MeasurementDB where ID = 2"), 0);
    EXPECT_EQ(h.dialogs.AnswersLeft(), 0u);
}

TEST_F(MeasurementSheet, ValuesAreStoredInInchesAndPoundsAndShownInTheUsersUnits) {
    ASSERT_TRUE(db.Exec("insert into UserDB values (3, 'Ben', 'g', 0, 32)"));
    SetUnits(1, true, true);
    ASSERT_TRUE(OpenSheet());
    EXPECT_EQ(Val("unit1"), "cm");
    EXPECT_EQ(Val("unit2"), "kg");
    Type("waist", "100");
    Type("weight", "70");
    Type("abdominals", "80");
    h.Change("height_feet_part", "5");
    h.Change("height_inch_part", "10");
    h.Click("Save");
    EXPECT_NEAR(Stored("waist"), 39.37, 1e-9);
    EXPECT_NEAR(Stored("weight"), 154.3234, 1e-9);
    EXPECT_NEAR(db.QueryText("select Abdominals from MeasExtDB where MeasurementID = 2").value_or("").toDouble(),
                31.496, 1e-9);
    EXPECT_EQ(db.QueryInt("select Height from MeasExtDB where MeasurementID = 2"), 70);

    // Shown again from the table: 39.37 x 2.54 = 99.9998.
    h.Click("Cancel");
    EXPECT_EQ(Val("waist"), "100.00");
    EXPECT_EQ(Val("weight"), "70.00");
    EXPECT_EQ(Val("abdominals"), "80.00");
    EXPECT_EQ(Val("bmi"), "22.1"); // 154.3234 lb at 70 in

    // Lengths back to inches: the page converts every length it shows.
    h.Change("unit1", "inch");
    EXPECT_EQ(Val("waist"), "39.37");
    EXPECT_EQ(Val("abdominals"), "31.50");
    EXPECT_EQ(Registry::GetInt(MeasureUnits::KeyOf(1), "munit1"), 0);

    // The weight's unit: the page converts the number it shows and cuts it.
    Type("weight", "150");
    h.Change("unit2", "lbs");
    EXPECT_EQ(Val("weight"), "330.693");
    Type("weight", "150");
    h.Change("unit2", "kg");
    EXPECT_EQ(Val("weight"), "68.038");
    EXPECT_EQ(Registry::GetInt(MeasureUnits::KeyOf(1), "munit2"), 1);

    // Another user keeps units of their own: none chosen means inches and pounds.
    h.dialogs.Answer(Answer::No);
    h.Change("AllUserCtrl", "3");
    EXPECT_EQ(Val("unit1"), "inch");
    EXPECT_EQ(Val("unit2"), "lbs");
    EXPECT_EQ(ProcessState::CurrentUserId(), 3);
    EXPECT_EQ(Count("MeasurementDB", "UserID = 3"), 1);
}

// Switching a unit keeps what the user typed: the page converts it at the moment of the switch (only the
// values of that unit), a value typed right after the switch is in the new unit and stays as typed, and
// Save stores the measurement the user entered.
TEST_F(MeasurementSheet, SwitchingUnitsKeepsWhatWasTyped) {
    auto storedWrist = [&] {
        return db.QueryText("select Wrist from MeasExtDB where MeasurementID = 2").value_or("nan").toDouble();
    };
    ASSERT_TRUE(OpenSheet());
    Type("waist", "30");
    Type("weight", "150");
    Type("wrist", "7");
    h.Change("unit1", "cm");
    EXPECT_EQ(Val("waist"), "76.20");
    EXPECT_EQ(Val("wrist"), "17.78");
    EXPECT_EQ(Val("chest"), "0.00");
    EXPECT_EQ(Val("weight"), "150");
    EXPECT_EQ(Val("save_move"), "1");
    EXPECT_EQ(Registry::GetInt(MeasureUnits::KeyOf(1), "munit1"), 1);
    h.Click("Save");
    EXPECT_NEAR(Stored("waist"), 30, 1e-4); // 76.20 cm x 0.3937
    EXPECT_NEAR(Stored("weight"), 150, 1e-9);
    EXPECT_NEAR(storedWrist(), 7, 1e-4);

    // The weight's unit: the weight follows, the lengths stay as they are.
    Type("weight", "80");
    Type("waist", "81");
    h.Change("unit2", "kg");
    EXPECT_EQ(Val("weight"), "36.287");
    EXPECT_EQ(Val("waist"), "81");
    h.Click("Save");
    EXPECT_NEAR(Stored("weight"), 36.287 * 2.20462, 1e-9);
    EXPECT_NEAR(Stored("waist"), 81 * 0.3937, 1e-9);

    // Typed in the moment after the switch, before the program has seen it: already in the new unit.
    h.Eval("(function () {"
           "  const unit = document.getElementsByName('unit1')[0], waist = document.getElementsByName('waist')[0];"
           "  unit.value = 'inch'; unit.dispatchEvent(new Event('change'));"
           "  waist.value = '31'; waist.dispatchEvent(new Event('change'));"
           "})()");
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(Val("waist"), "31");
    EXPECT_EQ(Val("wrist"), "7.00");
    EXPECT_EQ(Val("weight"), "36.287");
    h.Click("Save");
    EXPECT_NEAR(Stored("waist"), 31, 1e-9);
    EXPECT_NEAR(storedWrist(), 7, 1e-9);
    EXPECT_EQ(Registry::GetInt(MeasureUnits::KeyOf(1), "munit1"), 0);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(MeasurementSheet, DerivedValuesFollowTheFieldsAndTheChosenMethod) {
    ASSERT_TRUE(OpenSheet());
    h.Change("height_feet_part", "5");
    h.Change("height_inch_part", "10");
    Type("weight", "160");
    EXPECT_EQ(Val("bmi"), "23.0");
    Type("waist", "31");
    Type("hips", "40.1");
    EXPECT_EQ(Val("waist_to_hip"), "0.77");

    // The default user is a man: US Army from abdominals and neck.
    Type("abdominals", "34");
    Type("neck", "15");
    h.Change("fatmethod", "2");
    EXPECT_EQ(Val("fat"), "17.95");
    EXPECT_EQ(Val("lbs_fat"), "28.72"); // 17.95 % of 160
    EXPECT_EQ(Val("lbs_lean"), "131.28");
    h.Change("fatmethod", "1");
    EXPECT_EQ(Val("fat"), "11"); // YMCA: (-98.42 + 128.65 - 13.12) / 160 = 10.69 %
    h.Change("fatmethod", "0");
    Type("fat", "-5");
    EXPECT_EQ(Val("fat"), "-5"); // any number is a fat percentage
    EXPECT_EQ(Val("lbs_fat"), "0");

    // A woman whose hips are entered in centimetres fails the method's inch range as entered.
    h.Click("Save");
    Leave();
    ASSERT_TRUE(db.Exec("insert into UserMoreInfoDB (UserID, Salutation) values (1, 1)"));
    SetUnits(1, true, false);
    ASSERT_TRUE(OpenSheet());
    EXPECT_EQ(h.Eval("document.getElementById('genderdiv').innerText").toString(), "Ms");
    EXPECT_EQ(Val("gender"), "1");
    EXPECT_EQ(Val("unit1"), "cm");
    for (auto [name, value] :
         {std::pair{"weight", "150"}, {"hips", "96.5"}, {"forearm", "10"}, {"neck", "13"}, {"wrist", "6"}})
        Type(name, value);
    h.Change("height_feet_part", "5");
    h.Change("height_inch_part", "5");
    h.Change("fatmethod", "2");
    EXPECT_EQ(Val("fat"), "0");
    h.Click("Save");
    Leave();
}

// The handheld may store any date; the year list runs from 2001 to some years past today. A stored year
// outside it is shown and saved back as it is, and so is the date of the next measurement eight days on.
TEST_F(MeasurementSheet, AStoredYearOutsideTheYearListIsShownAndSavedUnchanged) {
    auto shown = [this] { return QStringList({Val("month"), Val("cday"), Val("year")}); };
    for (const QDate date : {QDate(2000, 3, 1), QDate(2090, 7, 15)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(db.Exec("delete from MeasurementDB") && db.Exec("delete from MeasExtDB"));
        ASSERT_TRUE(db.Exec("insert into MeasurementDB values (?, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 150, 20, ' ', 0, 32, "
                            "2, 1)",
                            {date}));
        ASSERT_TRUE(OpenSheet());
        EXPECT_EQ(shown(), QStringList({QString::number(date.month()), QString::number(date.day()),
                                        QString::number(date.year())}));
        Type("note", "kept its date");
        h.Click("Save");
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
        EXPECT_EQ(db.QueryText("select date || ' ' || Note from MeasurementDB where ID = 2"),
                  date.toString(Qt::ISODate) + " kept its date");

        h.Click("Add");
        const QDate next = date.addDays(8);
        EXPECT_EQ(shown(), QStringList({QString::number(next.month()), QString::number(next.day()),
                                        QString::number(next.year())}));
        h.Click("Save");
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
        EXPECT_EQ(db.QueryText("select date from MeasurementDB where ID = 4"), next.toString(Qt::ISODate));
        Leave();
    }
}

TEST_F(MeasurementSheet, NewMeasurementsAreDatedEightDaysOnAndGoAgainWhenLeftUnsaved) {
    ASSERT_TRUE(OpenSheet());
    h.Click("Save");
    ASSERT_EQ(Count("MeasurementDB"), 1);

    h.Click("Add");
    EXPECT_EQ(Count("MeasurementDB"), 2);
    EXPECT_EQ(Val("MeasureNo"), "2");
    EXPECT_EQ(Val("tot_meas"), "2");
    EXPECT_EQ(QStringList({Val("month"), Val("cday"), Val("year")}), QStringList({"3", "12", "2024"}));
    EXPECT_EQ(Val("save_move"), "1");

    // Back to measurement 1 without saving: the new one goes with what was stored beside it.
    h.dialogs.Answer(Answer::No);
    h.Change("MeasureNo", "1");
    EXPECT_EQ(Count("MeasurementDB"), 1);
    EXPECT_EQ(Count("MeasExtDB"), 1);
    EXPECT_EQ(Val("tot_meas"), "1");

    // New again and away from the page: the count is what it was before.
    h.Click("Add");
    h.dialogs.Answer(Answer::No);
    Leave();
    EXPECT_EQ(Count("MeasurementDB"), 1);

    // A new measurement that is saved stays; Cancel keeps the question from choosing for the user.
    ASSERT_TRUE(OpenSheet());
    h.Click("Add");
    Type("chest", "41");
    h.Click("Save");
    Type("chest", "42");
    h.dialogs.Answer(Answer::Cancel);
    h.Change("MeasureNo", "1");
    EXPECT_EQ(Val("MeasureNo"), "2");
    EXPECT_EQ(Val("chest"), "42");
    h.dialogs.Answer(Answer::Yes);
    h.Change("MeasureNo", "1");
    EXPECT_EQ(Stored("chest", "ID = 4"), 42);
    EXPECT_EQ(Val("MeasureNo"), "1");
    EXPECT_EQ(Count("MeasurementDB"), 2);
    EXPECT_EQ(h.dialogs.AnswersLeft(), 0u);
}

TEST_F(MeasurementSheet, BadInputGetsAClearMessageAndStoresNothingWrong) {
    ASSERT_TRUE(OpenSheet());
    h.Click("Save");
    const struct {
        const char *field, *typed, *message, *kept;
    } cases[] = {
        {"waist", "abc", "\nOnly positive numerical values allowed", "0"},
        {"waist", "-3", "\nOnly positive numerical values allowed", "0"},
        {"wrist", "1e3", "\nOnly positive numerical values allowed", "0"},
        {"weight", "99999", "It must be upto 22043.995.", "0"},
        {"fat", "x", "\nOnly numerical values allowed", "0"},
        {"chest", "", nullptr, "0"},
        {"chest", "   ", nullptr, "0"},
    };
    for (const auto& c : cases) {
        h.dialogs.Clear();
        if (c.message)
            h.dialogs.Answer(Answer::Ok);
        Type(c.field, c.typed);
        EXPECT_EQ(Boxes(), c.message ? QStringList{c.message} : QStringList{}) << c.field << " " << c.typed;
        EXPECT_EQ(Val(c.field), c.kept) << c.field << " " << c.typed;
    }
    h.dialogs.Clear();

    // Texts of every kind are kept as typed, never read as SQL.
    const QString note = "O'Neil said \"drop table MeasurementDB;--\" \u00e9\u00e8 \u2603";
    h.Change("note", note);
    h.Click("Save");
    EXPECT_EQ(db.QueryText("select Note from MeasurementDB where ID = 2"), note);
    EXPECT_EQ(Stored("waist"), 0);

    // A note one past its limit is refused; the stored one stays.
    h.dialogs.Answer(Answer::Ok);
    h.Change("note", QString(65535, 'n'));
    h.Click("Save");
    EXPECT_EQ(Boxes(), QStringList{"Note too large. [Max 65534 chars.]"});
    EXPECT_EQ(db.QueryText("select Note from MeasurementDB where ID = 2"), note);
    h.dialogs.Answer(Answer::No);
    Leave();
}

} // namespace
