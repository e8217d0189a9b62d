// The meal catalogue page on the delivered database, used as a person would: typing meals in, choosing
// kinds and meals, and copying foods from the USDA food table.
#include "PageHarness.h"
#include "TempDatabase.h"

#include <QTest>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;
using Icon = Dialogs::Icon;

// Each test gets a seeded temporary database with three meals added and the meal page opened on
// it. db is declared before h, so it is built first and h can take db.Home(); C++ destroys members
// in reverse, so the page goes before the database.
class MealSetup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        // Two regular meals (one as the handheld last synchronised it, one made here) and a supplement.
        ASSERT_TRUE(db.Exec("insert into MealsSetupDB values (10, 'Oatmeal', 7.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, ' ', "
                            "0, 5, 32, 1)"));
        // The doubled quote is SQL's escape, so the stored note is grandma's, as the edit test
        // reads back.
        ASSERT_TRUE(db.Exec("insert into MealsSetupDB values (12, 'apple pie', 237, 11, 4, 20, 0, 1.6, 65, 266, 34, "
                            "2, 'grandma''s', 0, 0, 78, 1)"));
        ASSERT_TRUE(db.Exec("insert into MealsSetupDB values (14, 'Whey Protein', 120, 1, 0.5, 2, 30, 0, 150, 50, 3, "
                            "24, 'after training', 1, 0, 78, 1)"));
        // The rows go in before the page opens, because the page reads the catalogue when it
        // loads.
        ASSERT_TRUE(h.Open("MEAL_SETUP.HTM"));
    }

    // "?" stands for a missing attribute, so it can never equal an expected name, not even the
    // empty one.
    QString Name() { return h.Document().GetAttribute("PFCombotxt_text", "value").value_or("?"); }
    QString Js(const QString& script) { return h.Eval(script).toString(); }
    // property is pasted after "o." as raw script, so it may be a whole expression.
    // "getAttribute('Category')" becomes o.getAttribute('Category'), and "value + '=' + o.text"
    // becomes o.value + '=' + o.text, giving entries such as "1800=Baked Products".
    QStringList Options(const QString& select, const QString& property = "text") {
        return h
            .Eval(
                QString("Array.from(document.getElementsByName('%1')[0].options).map(o => o.%2)").arg(select, property))
            .toStringList();
    }
    QStringList Listed() { return Options("AllUserCtrl"); }
    // offsetParent is null when the element or an ancestor is not displayed, which is how the USDA
    // controls are hidden outside USDA mode.
    bool Shown(const QString& name) {
        return h.Eval(QString("document.getElementsByName('%1')[0].offsetParent !== null").arg(name)).toBool();
    }
    // Reads the disabled property of whatever korvel_find returns for the name.
    bool Locked(const QString& name) { return h.Eval(QString("korvel_find('%1').disabled").arg(name)).toBool(); }
    QStringList Values() {
        QStringList values;
        for (const char* field : {"calories", "total_fat", "protein"})
            values << h.Value(field).value_or("?");
        return values;
    }
    // Whatever box the save raises takes the answer the test set on h.dialogs before the call.
    // With the defaults, calories is 0 and the note is empty.
    void NewMeal(const QString& name, const QString& calories = "0", const QString& note = "") {
        h.Click("Add");
        h.Change("PFCombotxt_text", name);
        h.Change("calories", calories);
        h.Change("note", note);
        h.Click("Save");
    }
    // An ASSERT inside a helper returns only from the helper, so a failure here is recorded but
    // the calling test goes on.
    void UsdaMode() {
        h.Click("useusda");
        ASSERT_EQ(h.Value("blnUSDA"), "1");
    }
    // where is appended after a space. A missing answer gives -1, which no expected count matches.
    qint64 Count(const QString& where = "") {
        return db.QueryInt("select count(*) from MealsSetupDB " + where).value_or(-1);
    }
    QString MealId(const QString& name) {
        return QString::number(db.QueryInt("select ID from MealsSetupDB where meal = ?", {name}).value_or(-1));
    }
    // The values a food shows: its calories, total fat and protein with two decimals.
    QStringList FoodValues(qint64 id) {
        QStringList values;
        for (const char* column : {"calories", "total_fat", "protein"})
            values << db.QueryText(QString("select printf('%.2f', %1) from USDADB where ID = ?").arg(column), {id})
                          .value_or("?");
        return values;
    }
    // Gives the smallest ID among the group's foods not yet copied. The category is compared as
    // text, such as '1800'.
    qint64 FirstFood(const QString& group) {
        return db.QueryInt("select min(ID) from USDADB where isAdded = 0 and category = ?", {group}).value_or(-1);
    }

    TempDatabase db{TempDatabase::Content::Seeded};
    PageHarness h{{.programControllers = true, .home = db.Home()}};
};

TEST_F(MealSetup, ShowsTheRegularMealsWithTwoDecimalsAndOffersTheFoodGroups) {
    EXPECT_EQ(h.Frame().windowTitle(), " Meal Setup - Korvel");
    // "apple pie" comes before "Oatmeal", so the list order ignores case: by byte order 'O' would
    // sort first. Whey Protein is missing because it is a supplement.
    EXPECT_EQ(Listed(), QStringList({"apple pie", "Oatmeal"}));
    EXPECT_EQ(Options("AllUserCtrl", "getAttribute('Category')"), QStringList({"0", "0"}));
    EXPECT_EQ(Name(), "Oatmeal");
    EXPECT_EQ(h.Value("AllUserCtrl"), "10");
    EXPECT_EQ(h.Value("type"), "0");
    // Stored 7.5, 1 and 9 show as 7.50, 1.00 and 9.00.
    EXPECT_EQ(Values(), QStringList({"7.50", "1.00", "9.00"}));
    EXPECT_EQ(h.Value("note"), ""); // stored as one blank

    // The groups are ordered by name, not by their codes.
    const QStringList groups{"1800=Baked Products",
                             "1300=Beef Products",
                             "1400=Beverages",
                             "0800=Breakfast Cereals",
                             "2000=Cereal Grains & Pasta",
                             "0100=Dairy & Egg Products",
                             "2100=Fast Foods",
                             "0400=Fats & Oils",
                             "1500=Finfish & Shellfish Products",
                             "0900=Fruits & Fruit Juices",
                             "1700=Lamp, Veal & Game Products",
                             "1600=Legumes & Legume Products",
                             "2200=Meals, Entrees & Sidedishes",
                             "1200=Nut & Seed Products",
                             "1000=Pork Products",
                             "0500=Poultry Products",
                             "0700=Sausages & Luncheon Meats",
                             "2500=Snacks",
                             "0600=Soups, Sauces, and Gravies",
                             "0200=Spices & Herbs",
                             "1900=Sweets",
                             "1100=Vegetables & Vegetable Products"};
    EXPECT_EQ(Options("usda_category", "value + '=' + o.text"), groups);
    EXPECT_EQ(h.Value("usda_category"), "1800");
    const QStringList foods = Options("usdacoll", "value");
    // 879 is the number of Baked Products foods in the delivered table.
    EXPECT_EQ(foods.size(), 879);
    // Compared as numbers, because text order would put "10" before "9".
    EXPECT_TRUE(std::is_sorted(foods.begin(), foods.end(),
                               [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); }));
    EXPECT_EQ(h.Value("usdacoll"), QString::number(FirstFood("1800")));
    // The food list and the copy button stay hidden until USDA mode is on.
    EXPECT_FALSE(Shown("usdacoll"));
    EXPECT_FALSE(Shown("copyusda"));
}

TEST_F(MealSetup, NewMealsAreDesktopRowsWithTheirNamesAsTyped) {
    // The names carry quotes, an SQL-like fragment and non-ASCII text, and each must be stored
    // exactly as typed.
    const QStringList names{"Ben & Jerry's", "'; drop table MealsSetupDB; --", "Crème brûlée — 焦糖布丁",
                            "He said \"more\""};
    // 14 is the largest seeded ID. Each new ID must be larger than the one before it and even.
    qint64 largest = 14;
    for (const QString& name : names) {
        NewMeal(name, "12.25", "with \"cream\" & 'jam'");
        const QString where = "where meal = ?";
        const qint64 id = db.QueryInt("select ID from MealsSetupDB " + where, {name}).value_or(-1);
        EXPECT_GT(id, largest) << name.toStdString();
        EXPECT_EQ(id % 2, 0);
        largest = id;
        // A new desktop row has category 0, Attribute 'N', HHRecordID 0 and MealMark 1.
        EXPECT_EQ(db.QueryInt("select category from MealsSetupDB " + where, {name}), 0);
        EXPECT_EQ(db.QueryInt("select Attribute from MealsSetupDB " + where, {name}), 'N');
        EXPECT_EQ(db.QueryInt("select HHRecordID from MealsSetupDB " + where, {name}), 0);
        EXPECT_EQ(db.QueryInt("select MealMark from MealsSetupDB " + where, {name}), 1);
        EXPECT_EQ(db.QueryText("select printf('%.2f', calories) from MealsSetupDB " + where, {name}), "12.25");
        EXPECT_EQ(db.QueryText("select Note from MealsSetupDB " + where, {name}), "with \"cream\" & 'jam'");
        // After a save the list selects the new meal, and save_move "0" shows no edits are
        // pending.
        EXPECT_EQ(h.Value("AllUserCtrl"), QString::number(id));
        EXPECT_EQ(h.Value("save_move"), "0");
    }
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    // Three seeded meals plus the four new ones.
    EXPECT_EQ(Count(), 7);
    for (const QString& name : names)
        EXPECT_TRUE(Listed().contains(name)) << name.toStdString();

    // An empty note is stored empty, on a new meal and on one whose note was emptied.
    NewMeal("Toast");
    // An empty note stays empty, unlike the seeded single blank.
    EXPECT_EQ(db.QueryText("select Note from MealsSetupDB where meal = 'Toast'"), "");
    NewMeal("Rusk", "0", "dry");
    h.Change("note", "");
    h.Click("Save");
    EXPECT_EQ(db.QueryText("select Note from MealsSetupDB where meal = 'Rusk'"), "");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
}

TEST_F(MealSetup, TheDuplicateCheckIgnoresLetterCaseAndStaysWithinTheKind) {
    // Ok answers the duplicate box that the save raises.
    h.dialogs.Answer(Answer::Ok);
    NewMeal("OATMEAL");
    EXPECT_EQ(h.dialogs.Texts(),
              QStringList{"Meal 'OATMEAL' already present. \nPlease try other meal to create new one."});
    // The refused name is cleared from the box, and nothing is written.
    EXPECT_EQ(Name(), "");
    EXPECT_EQ(Count(), 3);

    // Known only as a supplement: a new regular meal of that name is fine, and the other way round.
    h.dialogs.Answer(Answer::No); // the refused meal's edits
    h.Change("type", "1");
    EXPECT_EQ(Listed(), QStringList{"Whey Protein"});
    EXPECT_EQ(Name(), "Whey Protein");
    EXPECT_EQ(h.Value("note"), "after training");
    // The same name is accepted among the supplements, because the check stays within a kind.
    NewMeal("oatmeal");
    EXPECT_EQ(db.QueryInt("select category from MealsSetupDB where meal = 'oatmeal'"), 1);
    EXPECT_EQ(Listed(), QStringList({"oatmeal", "Whey Protein"}));
    EXPECT_EQ(Options("AllUserCtrl", "getAttribute('Category')"), QStringList({"1", "1"}));
    // One duplicate box and one save-changes prompt.
    EXPECT_EQ(h.dialogs.Texts().size(), 2);
}

TEST_F(MealSetup, NamesUpToAHundredCharactersAndNotesThatFitTheColumnAreKept) {
    const QString hundred(100, 'm');
    NewMeal(hundred);
    EXPECT_EQ(Count("where meal = '" + hundred + "'"), 1);
    // The list shows only the first 99 of the 100 characters.
    EXPECT_TRUE(Listed().contains(QString(99, 'm'))); // the list shows 99 characters

    h.dialogs.Answer(Answer::Ok);
    NewMeal(QString(101, 'n'));
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "Meal Name Too Large - [Max 100 chrs]");
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Icon::Information);
    EXPECT_EQ(Count("where length(meal) = 101"), 0);

    // The note column keeps 4096 bytes with the terminator.
    h.dialogs.Clear();
    // Add is clicked again with the refused name's edits still pending, and No lets them go.
    h.dialogs.Answer(Answer::No); // the refused name's edits
    // 4095 single-byte characters plus the terminator fill the 4096 bytes exactly.
    NewMeal("Long note", "1", QString(4095, 'a'));
    EXPECT_EQ(db.QueryInt("select length(Note) from MealsSetupDB where meal = 'Long note'"), 4095);
    // 4096 'b' is one byte too many. 2048 'é' are two UTF-8 bytes each, 4096 bytes in all, so the
    // limit is counted in bytes, not characters.
    for (const QString& note : {QString(4096, 'b'), QString(2048, QChar(0xE9))}) {
        h.dialogs.Clear();
        h.dialogs.Answer(Answer::Ok);
        h.Change("note", note);
        h.Click("Save");
        ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
        EXPECT_EQ(h.dialogs.Boxes()[0].text, "Note too large");
        EXPECT_EQ(h.dialogs.Boxes()[0].icon, Icon::Information);
        // The refused notes leave the stored one as it was.
        EXPECT_EQ(db.QueryInt("select length(Note) from MealsSetupDB where meal = 'Long note'"), 4095);
    }
}

TEST_F(MealSetup, EditingAMealUpdatesItInPlaceAndMarksItForTheHandheld) {
    h.Change("calories", "150");
    h.Change("note", "with milk");
    h.Click("Save");
    EXPECT_EQ(db.QueryText("select printf('%.2f', calories) from MealsSetupDB where ID = 10"), "150.00");
    EXPECT_EQ(db.QueryText("select Note from MealsSetupDB where ID = 10"), "with milk");
    // A synchronised meal is updated in place: Attribute becomes 'U' and HHRecordID stays 5.
    EXPECT_EQ(db.QueryInt("select Attribute from MealsSetupDB where ID = 10"), 'U');
    EXPECT_EQ(db.QueryInt("select HHRecordID from MealsSetupDB where ID = 10"), 5);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(h.Value("save_move"), "0");

    // A meal made here and never synchronised stays new for the handheld.
    h.Change("AllUserCtrl", "12");
    EXPECT_EQ(Name(), "apple pie");
    EXPECT_EQ(h.Value("note"), "grandma's");
    h.Change("PFCombotxt_text", "Apple Pie");
    h.Click("Save");
    EXPECT_EQ(db.QueryText("select meal from MealsSetupDB where ID = 12"), "Apple Pie");
    EXPECT_EQ(db.QueryInt("select Attribute from MealsSetupDB where ID = 12"), 'N');
    // The renamed meal takes its sorted place in the list.
    EXPECT_EQ(Listed(), QStringList({"Apple Pie", "Oatmeal"}));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
}

TEST_F(MealSetup, CancelAfterAnEditStaysOnTheEditedMeal) {
    h.Change("PFCombotxt_text", "Oat porridge");
    h.Change("note", "soaked overnight");
    // Cancel on the save-changes prompt undoes the switch and keeps the edits on the screen.
    h.dialogs.Answer(Answer::Cancel);
    h.Change("AllUserCtrl", "12");
    EXPECT_EQ(h.Value("AllUserCtrl"), "10");
    EXPECT_EQ(Name(), "Oat porridge");
    EXPECT_EQ(h.Value("note"), "soaked overnight");
    EXPECT_EQ(h.Value("type"), "0");

    h.dialogs.Answer(Answer::Cancel);
    h.Change("type", "1");
    // A change of kind is undone by Cancel in the same way.
    EXPECT_EQ(h.Value("type"), "0");
    EXPECT_EQ(Listed(), QStringList({"apple pie", "Oatmeal"}));
    EXPECT_EQ(Name(), "Oat porridge");
    // "1" marks edits not yet saved.
    EXPECT_EQ(h.Value("save_move"), "1");
    EXPECT_EQ(h.dialogs.Texts(), QStringList({"Do you want to Save Changes?", "Do you want to Save Changes?"}));
    EXPECT_EQ(h.dialogs.Boxes()[0].buttons, Dialogs::Buttons::YesNoCancel);
    // Neither Cancel wrote anything.
    EXPECT_EQ(db.QueryText("select meal from MealsSetupDB where ID = 10"), "Oatmeal");

    // Yes keeps the edits, the new name included, and then shows the chosen meal.
    h.dialogs.Answer(Answer::Yes);
    h.Change("AllUserCtrl", "12");
    EXPECT_EQ(db.QueryText("select meal from MealsSetupDB where ID = 10"), "Oat porridge");
    EXPECT_EQ(db.QueryText("select Note from MealsSetupDB where ID = 10"), "soaked overnight");
    EXPECT_EQ(Name(), "apple pie");
    EXPECT_EQ(h.Value("note"), "grandma's");
    EXPECT_EQ(h.Value("save_move"), "0");

    // No lets the edits go.
    h.Change("calories", "1");
    // No throws away the calorie edit, so row 12 keeps 237.
    h.dialogs.Answer(Answer::No);
    h.Change("type", "1");
    EXPECT_EQ(Name(), "Whey Protein");
    EXPECT_EQ(db.QueryText("select printf('%.2f', calories) from MealsSetupDB where ID = 12"), "237.00");
    EXPECT_EQ(h.Value("save_move"), "0");
}

TEST_F(MealSetup, ANewMealLeftForAnotherWithYesIsStoredUnderItsOwnName) {
    h.Click("Add");
    h.Change("PFCombotxt_text", "Granola");
    h.Change("calories", "471");
    h.dialogs.Answer(Answer::Cancel);
    h.Change("AllUserCtrl", "12");
    // A meal not yet stored selects nothing in the list.
    EXPECT_EQ(h.Value("AllUserCtrl"), ""); // a new meal is none of the listed ones
    EXPECT_EQ(Name(), "Granola");
    EXPECT_EQ(h.Value("calories"), "471");
    // Cancel stored nothing.
    EXPECT_EQ(Count(), 3);

    h.dialogs.Answer(Answer::Yes);
    h.Change("AllUserCtrl", "12");
    EXPECT_EQ(db.QueryText("select printf('%.2f', calories) from MealsSetupDB where meal = 'Granola'"), "471.00");
    // The unsaved meal is stored as a new row, and the chosen meal 12 is not overwritten with it.
    EXPECT_EQ(db.QueryText("select meal from MealsSetupDB where ID = 12"), "apple pie");
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Name(), "apple pie");
    EXPECT_EQ(Listed(), QStringList({"apple pie", "Granola", "Oatmeal"}));
}

TEST_F(MealSetup, ValuesMustBeNumbersOfZeroOrMore) {
    // The view has the focus, as a user's keyboard would give it.
    h.Frame().activateWindow();
    h.View().WebView()->focusProxy()->setFocus();
    for (int i = 0; i < 100 && !h.Eval("document.hasFocus()").toBool(); ++i)
        QTest::qWait(20);
    // A negative sign, an exponent, trailing letters and hex are each refused.
    for (const char* bad : {"abc", "-5", "1e3", "12abc", "0x10"}) {
        h.dialogs.Clear();
        h.dialogs.Answer(Answer::Ok);
        h.Eval("korvel_find('calories').focus()");
        h.Change("calories", bad);
        EXPECT_EQ(h.dialogs.Texts(), QStringList{"\nOnly positive numerical values allowed"}) << bad;
        // After each refusal the field shows its previous value again.
        EXPECT_EQ(h.Value("calories"), "7.50") << bad; // what the field showed before
    }
    h.dialogs.Clear();
    h.Change("total_fat", "");
    // An emptied field becomes 0.
    EXPECT_EQ(h.Value("total_fat"), "0");
    // An accepted value stays as typed. Two decimals appear only when a meal is shown again.
    h.Change("protein", "2.5");
    EXPECT_EQ(h.Value("protein"), "2.5");
    h.Click("Save");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(
        db.QueryText("select printf('%.2f/%.2f/%.2f', calories, total_fat, protein) from MealsSetupDB where ID = 10"),
        "7.50/0.00/2.50");
}

TEST_F(MealSetup, LeavingWithUnsavedEditsOffersToSaveThem) {
    h.Change("note", "no sugar");
    // Yes answers the prompt that opening another page raises, and the note is saved before
    // leaving.
    h.dialogs.Answer(Answer::Yes);
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    // This prompt has no question mark and only Yes and No, unlike the one raised on the page
    // itself.
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "Do you want to Save Changes");
    EXPECT_EQ(h.dialogs.Boxes()[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(db.QueryText("select Note from MealsSetupDB where ID = 10"), "no sugar");
}

TEST_F(MealSetup, UsdaModeShowsTheFoodTableAndLocksTheCatalogue) {
    UsdaMode();
    EXPECT_TRUE(Shown("usda_category"));
    EXPECT_TRUE(Shown("usdacoll"));
    EXPECT_TRUE(Shown("copyusda"));
    EXPECT_EQ(h.Eval("korvel_find('copyusda').value").toString(), "Add to our meal database");
    // "pfcombotxt_text" differs in case from the name used elsewhere. It is passed to korvel_find
    // as it stands.
    for (const char* locked : {"calories", "protein", "note", "AllUserCtrl", "pfcombotxt_text"})
        EXPECT_TRUE(Locked(locked)) << locked;
    // Only the kind stays open to change in USDA mode.
    EXPECT_FALSE(Locked("type"));
    EXPECT_EQ(Values(), FoodValues(FirstFood("1800")));
    // The value fields show the food, but the name box keeps the catalogue's meal.
    EXPECT_EQ(Name(), "Oatmeal"); // the name box is the catalogue's

    // The largest group, in ID order, its first food shown.
    h.Change("usda_category", "1300");
    const QStringList beef = Options("usdacoll", "value");
    // 961 foods are in group 1300 of the delivered table.
    EXPECT_EQ(beef.size(), 961);
    EXPECT_EQ(beef.first(), QString::number(FirstFood("1300")));
    EXPECT_EQ(Values(), FoodValues(FirstFood("1300")));
    // The sixth food, so the choice is not simply the first one.
    const qint64 chosen = beef[5].toLongLong();
    h.Change("usdacoll", beef[5]);
    EXPECT_EQ(Values(), FoodValues(chosen));
    EXPECT_EQ(h.Value("note"), "");

    // Add and Save are each refused with a box while USDA mode is on, and each box is answered Ok.
    h.dialogs.Answer(Answer::Ok);
    h.Click("Add");
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(h.dialogs.Texts(), QStringList({"First uncheck 'USDA Nutritional Database' box",
                                              "First uncheck 'USDA Nutritional Database' box"}));
    EXPECT_EQ(h.dialogs.Boxes()[1].icon, Icon::Error);
    EXPECT_EQ(Count(), 3);
    // Meal 10 is untouched: its Attribute is still the seeded 32.
    EXPECT_EQ(db.QueryInt("select Attribute from MealsSetupDB where ID = 10"), 32);

    // Unticked, the catalogue's meal is back and can be edited again.
    h.Click("useusda");
    EXPECT_EQ(h.Value("blnUSDA"), "0");
    EXPECT_FALSE(Shown("usdacoll"));
    EXPECT_FALSE(Locked("calories"));
    EXPECT_EQ(Values(), QStringList({"7.50", "1.00", "9.00"}));
}

TEST_F(MealSetup, ACopiedFoodJoinsTheChosenKindOnceAndForAll) {
    // The kind is chosen before the copy, so the copy becomes a supplement.
    h.Change("type", "1");
    UsdaMode();
    h.Change("usda_category", "0100"); // compared as text, leading zero and all
    // The first unadded dairy food has ID 1.
    ASSERT_EQ(h.Value("usdacoll"), "1");
    ASSERT_EQ(Options("usdacoll").first(), "Butter, salted");
    const int dairy = Options("usdacoll").size();
    h.Click("copyusda");
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();

    const QString where = "where meal = 'Butter, salted'";
    EXPECT_EQ(Count(where), 1);
    EXPECT_EQ(db.QueryInt("select category from MealsSetupDB " + where), 1);
    EXPECT_EQ(db.QueryText("select Note from MealsSetupDB " + where), "");
    EXPECT_EQ(db.QueryText("select printf('%.2f/%.2f', calories, total_fat) from MealsSetupDB " + where),
              "717.00/81.11");
    EXPECT_EQ(db.QueryInt("select Attribute from MealsSetupDB " + where), 'N');
    EXPECT_EQ(db.QueryInt("select HHRecordID from MealsSetupDB " + where), 0);
    EXPECT_EQ(db.QueryInt("select MealMark from MealsSetupDB " + where), 1);
    // 16 is the next even ID after the seeded 14.
    EXPECT_EQ(db.QueryInt("select ID from MealsSetupDB " + where), 16);
    // The food is marked as copied in USDADB, so it is no longer offered.
    EXPECT_EQ(db.QueryInt("select isAdded from USDADB where ID = 1"), 1);

    EXPECT_EQ(Name(), "Butter, salted");
    EXPECT_EQ(Listed(), QStringList({"Butter, salted", "Whey Protein"}));
    // The copied food leaves the list, and the food after it, ID 2, is selected.
    EXPECT_EQ(Options("usdacoll").size(), dairy - 1);
    EXPECT_FALSE(Options("usdacoll", "value").contains("1"));
    EXPECT_EQ(h.Value("usdacoll"), "2"); // the next food
    EXPECT_EQ(Values(), FoodValues(2));

    // Back in the catalogue the copy is the meal shown, with an empty note.
    h.Click("useusda");
    EXPECT_EQ(Name(), "Butter, salted");
    // Values come from the new meal row, protein included.
    EXPECT_EQ(Values(), QStringList({"717.00", "81.11", "0.85"}));
    EXPECT_EQ(h.Value("note"), "");

    // Another visit: the food is no longer offered, and the copy is a supplement only.
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_TRUE(h.Open("MEAL_SETUP.HTM"));
    EXPECT_FALSE(Listed().contains("Butter, salted"));
    h.Change("type", "1");
    EXPECT_TRUE(Listed().contains("Butter, salted"));
    UsdaMode();
    h.Change("usda_category", "0100");
    EXPECT_EQ(h.Value("usdacoll"), "2");
    EXPECT_EQ(Options("usdacoll").size(), dairy - 1);
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << h.dialogs.Texts().join('|').toStdString();
}

TEST_F(MealSetup, AGroupWithEveryFoodCopiedOffersNothingMore) {
    // Marks every food in the default group 1800 and in group 0200 as copied.
    ASSERT_TRUE(db.Exec("update USDADB set isAdded = 1 where category in ('1800', '0200')"));
    ASSERT_TRUE(h.Open("START.HTM"));
    ASSERT_TRUE(h.Open("MEAL_SETUP.HTM"));
    UsdaMode();
    // The default group opens with nothing to offer, and the value fields are blank.
    EXPECT_TRUE(Options("usdacoll").isEmpty());
    EXPECT_EQ(Values(), QStringList({"", "", ""}));

    h.Change("usda_category", "0200");
    EXPECT_TRUE(Options("usdacoll").isEmpty());
    // Ok answers the box that copying from an empty group raises. No row is written.
    h.dialogs.Answer(Answer::Ok);
    h.Click("copyusda");
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "No USDA food is remained to be added.");
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Icon::Information);
    EXPECT_EQ(Values(), QStringList({"", "", ""}));
    EXPECT_EQ(h.Value("note"), "");
    EXPECT_EQ(Count(), 3);

    // The last food of a group goes, and the one before it is chosen.
    h.Change("usda_category", "2200");
    const QStringList meals = Options("usdacoll", "value");
    h.Change("usdacoll", meals.last());
    h.Click("copyusda");
    EXPECT_EQ(h.Value("usdacoll"), meals[meals.size() - 2]);
    EXPECT_EQ(Count(), 4);
}

TEST_F(MealSetup, RejectedWritesAreReportedAndLeaveNoTrace) {
    // In each case a trigger makes one kind of write fail while a query watches what must stay
    // unchanged.
    const struct {
        const char* trigger;
        std::function<void()> act;
        const char* unchanged; // a query whose answer the failed write must not change
    } cases[] = {
        {"before insert on MealsSetupDB", [&] { NewMeal("Muesli", "350"); }, "select count(*) from MealsSetupDB"},
        {"before update on MealsSetupDB",
         [&] {
             h.Change("calories", "99");
             h.Click("Save");
         },
         "select calories from MealsSetupDB where ID = 10"},
        {"before update on USDADB",
         [&] {
             UsdaMode();
             h.Click("copyusda");
         },
         "select count(*) from MealsSetupDB"},
    };
    for (const auto& c : cases) {
        // Each case reloads the page, so it starts from a freshly loaded page.
        ASSERT_TRUE(h.Open("START.HTM"));
        ASSERT_TRUE(h.Open("MEAL_SETUP.HTM"));
        // raise(abort) makes the named write fail with 'refused'.
        ASSERT_TRUE(
            db.Exec(QString("create trigger refuse %1 begin select raise(abort, 'refused'); end").arg(c.trigger)));
        const std::optional<QString> before = db.QueryText(c.unchanged);
        h.dialogs.Clear();
        h.dialogs.Answer(Answer::Ok);
        c.act();
        EXPECT_EQ(h.dialogs.Texts(), QStringList{"Error While Save. Please try again."}) << c.trigger;
        ASSERT_FALSE(h.dialogs.Boxes().empty());
        EXPECT_EQ(h.dialogs.Boxes()[0].icon, Icon::Error);
        EXPECT_EQ(db.QueryText(c.unchanged), before) << c.trigger;
        // No food may stay marked as copied, even when the failed write came after a meal was
        // stored.
        EXPECT_EQ(db.QueryInt("select count(*) from USDADB where isAdded <> 0"), 0) << c.trigger;
        // The trigger is always named refuse, so it is dropped before the next case creates it
        // again.
        ASSERT_TRUE(db.Exec("drop trigger refuse"));
        // Edits the refusal left unsaved would raise the save prompt when the next case opens a
        // page, and No answers it.
        if (h.Value("save_move") == "1")
            h.dialogs.Answer(Answer::No); // leaving the page with the edits the refusal kept
    }
    // The food whose copy failed is still offered.
    EXPECT_TRUE(Options("usdacoll", "value").contains(QString::number(FirstFood("1800"))));
}

} // namespace
