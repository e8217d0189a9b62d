// User ids are unsigned bytes: the handheld may make users 200 and 255. Every page with a user selector
// lists them by their own numbers, shows the shared user among them, and lets a person choose one.
#include "ReportFixture.h"

#include <QDir>

namespace {

using Answer = Dialogs::Answer;

enum class Choice {
    Shared,   // choosing a user makes them the user every page shows
    NewCycle, // the user is chosen for a new cycle only
};

struct SelectorCase {
    const char* page;
    Choice choice = Choice::Shared;
};

void PrintTo(const SelectorCase& c, std::ostream* out) {
    *out << c.page;
}

class UserSelector : public ::testing::TestWithParam<SelectorCase>, public ReportFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        for (const auto& [id, name] : {std::pair{1, "Al"}, {200, "Ute"}, {255, "Max"}}) {
            ASSERT_TRUE(db.Exec("insert into UserDB values (?, ?, 'goal', 0, 78)", {id, QString(name)}));
            if (id != 1)
                StoreCycleOf(id);
        }
    }
    // The plans of the first day of each kind of workout (and of day 1, where a report starts for a user
    // chosen), a meal day, one measurement, vital and night: every page has something to show.
    void StoreCycleOf(int user) {
        ASSERT_TRUE(StoreUpper(user, 1, 0, kToday, "06:00:00", "06:46:00", "1,9,17,25,33", "3,11,19,27,35", " "));
        for (int day : {1, 3})
            ASSERT_TRUE(db.Exec("insert into DailyLowerBodyDB values (?, ?, '17:00:00', '17:42:00', '41,49,57,63', "
                                "'43,51,59,65', ?, ?, ?, ?, 0, ' ', 0, 32, ?)",
                                {day, kToday.addDays(day - 1), Numbers(1, 24), Numbers(2, 24), Numbers(0, 24, 0),
                                 Numbers(201, 24), user}));
        for (int day : {1, 2})
            ASSERT_TRUE(StoreAerobics(user, day, 0, 30, 73, Numbers(1, 30) + ","));
        ASSERT_TRUE(StoreMealDay(user, 1, 0, kToday, 8, " ", {0, 0, 0}, {"08:00:00", "10:00:00", "12:00:00"}));
        ASSERT_TRUE(db.Exec("insert into MeasurementDB values (?, 1, 1, 1, 1, 1, 1, 40, 32, 16, 40, 180, 20, ' ', 0, "
                            "32, ?, ?)",
                            {kToday, user * 2, user}));
        ASSERT_TRUE(db.Exec("insert into IrrMeasDB values (?, ?, ?, 120, 80, 60, 95, 180, 1, 2, 3, ' ', 0, 32)",
                            {user * 2, user, kToday}));
        ASSERT_TRUE(db.Exec("insert into SleepDB values (?, ?, ?, '23:00:00', '06:00:00', 7, 0, 0, 0, ' ', 0, 32)",
                            {user * 2, user, kToday}));
    }
    // Shows the page once its load has filled the user list.
    bool OpenWithUsers(const QString& page) {
        if (!h.Open(page))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (h.ShownPage() != page || UserValues().size() < 3) {
            if (waited.elapsed() > 15000)
                return false;
            QTest::qWait(20);
        }
        return h.WaitIdle();
    }
    QStringList UserValues() {
        QStringList values =
            h.Eval("Array.from((document.getElementsByName('AllUserCtrl')[0] || {options: []}).options)"
                   ".map(o => o.value)")
                .toStringList();
        std::sort(values.begin(), values.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return values;
    }
};

TEST_P(UserSelector, ListsUsers200And255ByTheirOwnNumbersAndLetsThemBeChosen) {
    const SelectorCase& c = GetParam();
    ProcessState::SetCurrentUserId(200);
    ASSERT_TRUE(OpenWithUsers(c.page)) << c.page;
    EXPECT_EQ(UserValues(), QStringList({"1", "200", "255"}));
    EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();

    if (c.choice == Choice::Shared) {
        EXPECT_EQ(Val("AllUserCtrl"), "200");
        h.Change("AllUserCtrl", "255");
        EXPECT_EQ(Val("AllUserCtrl"), "255");
        EXPECT_EQ(ProcessState::CurrentUserId(), 255);
        EXPECT_TRUE(h.dialogs.Boxes().empty()) << BoxTexts().join('|').toStdString();
        return;
    }
    // A new cycle for user 255 keeps the cycle in a backup named after that user's id.
    h.Change("AllUserCtrl", "255");
    EXPECT_EQ(Val("AllUserCtrl"), "255");
    h.dialogs.Answer(Answer::Yes);
    h.Click("CreateNewCycle");
    EXPECT_EQ(BoxTexts().size(), 1) << BoxTexts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(QDir(db.Home()).filePath("res/LumxBKMax_255_4_3_2024.mdb")))
        << QDir(db.Home() + "/res").entryList().join(' ').toStdString();
    EXPECT_EQ(db.QueryInt("select count(*) from MeasurementDB where UserID = 255"), 0);
    EXPECT_EQ(db.QueryInt("select count(*) from MeasurementDB where UserID = 200"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, UserSelector,
    ::testing::Values(SelectorCase{"USER_SETUP.HTM"}, SelectorCase{"DAILYEXEC1.HTM"}, SelectorCase{"DAILYEXEC2.HTM"},
                      SelectorCase{"DAILYAERO.HTM"}, SelectorCase{"DAILYMEAL.HTM"}, SelectorCase{"MEASUREMENTS.HTM"},
                      SelectorCase{"OPTMEASUREMENTS.HTM"}, SelectorCase{"SLEEP.HTM"}, SelectorCase{"ULREPORT.HTM"},
                      SelectorCase{"LOREPORT.HTM"}, SelectorCase{"AREPORT.HTM"}, SelectorCase{"MEALREPORT.HTM"},
                      SelectorCase{"MEASUREMENT_REPORT.HTM"}, SelectorCase{"IMAGE_REPORT.HTM"},
                      SelectorCase{"CHART_REPORT.HTM"}, SelectorCase{"VITAL_MEASUREMENT_REPORT.HTM"},
                      SelectorCase{"SLEEP_MEASUREMENT_REPORT.HTM"}, SelectorCase{"VITAL_CHART_REPORT.HTM"},
                      SelectorCase{"SLEEP_CHART_REPORT.HTM"}, SelectorCase{"NEWCYCLE.HTM", Choice::NewCycle}),
    [](const auto& info) {
        QString name = QString(info.param.page).section('.', 0, 0);
        return name.remove('_').toStdString();
    });

} // namespace
