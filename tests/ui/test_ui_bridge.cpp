// The page bridge on a real X display, used with real mouse clicks: leaving an edited page by every way
// it offers, saving many times in a row, and a page that stops answering in the middle of a save.
#include "PageHarness.h"
#include "RealInput.h"
#include "RecordingController.h"
#include "TempDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using Answer = Dialogs::Answer;

class RealDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(input.Available()) << "these tests need an X display (they run under xvfb-run)";
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(h.Open("START.HTM")); // creates the default user
        ASSERT_TRUE(h.Open("USER_SETUP.HTM"));
    }

    bool WaitForPage(const QString& page) {
        return RealInput::WaitFor([&] { return h.ShownPage() == page; }) && h.WaitIdle();
    }
    std::optional<QString> StoredGoal() { return db.QueryText("select Goal from UserDB where ID = 1"); }
    int Unanswered() { return h.View().Bridge().UnansweredReads(); }

    TempDatabase db;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
    RealInput input{h};
};

struct Route {
    const char* name;
    const char* hover; // an element to rest the mouse on first (a menu title), or nullptr
    const char* click;
    const char* next;
};

class LeavingAnEditedUser : public RealDisplay, public ::testing::WithParamInterface<Route> {};

// Whichever way the user leaves, the page that is still shown asks about its unsaved edit, and then the
// next page comes; no read of the leave step goes unanswered.
TEST_P(LeavingAnEditedUser, AsksOnTheLivePageAndThenShowsTheNextPage) {
    const Route route = GetParam();
    const std::optional<QString> before = StoredGoal();
    h.Change("user_goal", "An edit nobody saved");
    h.dialogs.Answer(Answer::No);
    if (route.hover) {
        ASSERT_TRUE(input.Hover(route.hover));
    }
    ASSERT_TRUE(input.Click(route.click));

    ASSERT_TRUE(WaitForPage(route.next)) << "still on " << h.ShownPage().toStdString();
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Do you want to Save Changes"});
    EXPECT_EQ(h.dialogs.AnswersLeft(), 0u);
    EXPECT_EQ(Unanswered(), 0);
    EXPECT_EQ(StoredGoal(), before);
}

INSTANTIATE_TEST_SUITE_P(Routes, LeavingAnEditedUser,
                         ::testing::Values(Route{"HomePicture", nullptr, "home_menu", "START.HTM"},
                                           Route{"MenuItem", "setup_menu", "menu_exercise_setup", "EXERCISE_SETUP.HTM"},
                                           Route{"HomeButton", nullptr, "home", "START.HTM"}),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

// Forty saves by real clicks: every one is stored with what the page showed, and no read is lost.
TEST_F(RealDisplay, FortySavesInARowLoseNoAnswer) {
    for (int i = 1; i <= 40; ++i) {
        const QString goal = QString("Goal %1: don't stop, \"push\"").arg(i);
        h.Change("user_goal", goal);
        ASSERT_TRUE(input.Click("Save"));
        ASSERT_TRUE(RealInput::WaitFor([&] { return StoredGoal() == goal; })) << "save " << i << " was not stored";
        ASSERT_TRUE(h.WaitIdle());
        ASSERT_EQ(Unanswered(), 0) << "save " << i;
        ASSERT_EQ(h.Value("save_move"), "0") << "save " << i;
    }
    EXPECT_TRUE(h.dialogs.Texts().isEmpty()) << h.dialogs.Texts().join('|').toStdString();
}

// A page that stops answering while a save reads it: the save ends with a message, writes nothing to the
// database or the page, and the next save starts clean.
TEST_F(RealDisplay, AReadWithoutAnswerEndsTheOperationAndWritesNothing) {
    const std::optional<QString> before = StoredGoal();
    h.Change("user_goal", "Written only by the second save");
    // The page's own script keeps the page busy for two seconds right after the click has been reported.
    h.Eval("document.getElementsByName('Save')[0].addEventListener('click', () => setTimeout(() => {"
           "  const start = Date.now(); while (Date.now() - start < 2000) {} }, 0))");
    h.View().Bridge().SetReadTimeout(300);
    h.dialogs.Answer(Answer::Ok);
    ASSERT_TRUE(input.Click("Save"));
    ASSERT_TRUE(RealInput::WaitFor([&] { return !h.dialogs.Boxes().empty(); }));
    EXPECT_TRUE(h.dialogs.Texts().value(0).startsWith("The page did not answer in time"))
        << h.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(StoredGoal(), before);
    EXPECT_GE(Unanswered(), 1);

    // Once the page answers again it still shows the unsaved edit, and a save stores it.
    h.View().Bridge().SetReadTimeout(10000);
    ASSERT_TRUE(RealInput::WaitFor([&] { return h.View().EvaluateInPage("1").toInt() == 1; }));
    EXPECT_EQ(h.Value("save_move"), "1");
    EXPECT_EQ(h.Value("user_goal"), "Written only by the second save");
    ASSERT_TRUE(input.Click("Save"));
    EXPECT_TRUE(RealInput::WaitFor([&] { return StoredGoal() == "Written only by the second save"; }));
    EXPECT_EQ(h.dialogs.Boxes().size(), 1u);
}

// A click that lands while the page's controller is still filling it never reaches the page: it would act
// on a half-filled page, and what it changed would be overwritten by the fill.
TEST(RealInputDuringLoad, IsHeldOffUntilThePageIsFilled) {
    PageHarness h;
    RealInput input(h);
    ASSERT_TRUE(input.Available());
    QStringList log;
    RecordingController controller("A", &log);
    h.Serve("UserSetup", &controller);
    ASSERT_TRUE(h.Open("TEST_DISPATCH.HTM"));
    ASSERT_TRUE(input.HoverSelector("#firstBrowse"));

    // The same page again: while its load runs (the window stays responsive), the user clicks.
    controller.onLoad = [&](PageDocument&) {
        controller.onLoad = nullptr;
        input.PressLeft();
        QElapsedTimer responsive;
        responsive.start();
        while (responsive.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    ASSERT_TRUE(h.Open("TEST_DISPATCH.HTM"));
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_FALSE(log.contains("A:Browse:firstBrowse")) << log.join(' ').toStdString();

    // Once filled, the page takes the same click.
    log.clear();
    ASSERT_TRUE(input.PressLeft());
    EXPECT_TRUE(RealInput::WaitFor([&] { return log.contains("A:Browse:firstBrowse"); }))
        << log.join(' ').toStdString();
}

} // namespace
