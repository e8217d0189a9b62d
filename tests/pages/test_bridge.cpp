// The page host against the real engine: element matching, dispatch, load order, leaving pages.
#include "MainFrm.h"
#include "PageHarness.h"
#include "RecordingController.h"

#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

class BridgeTest : public ::testing::Test {
protected:
    QStringList log;
    PageHarness h;
};

TEST_F(BridgeTest, ElementsAreMatchedByNameOrIdIgnoringCase) {
    ASSERT_TRUE(h.Open("TEST_MATCH.HTM"));
    PageDocument& d = h.Document();

    // First element in document order whose name or id matches, any case.
    EXPECT_EQ(d.GetValue("ALPHA"), "first");
    EXPECT_EQ(d.GetValue("notes"), "hello");
    EXPECT_EQ(d.GetValue("Secret"), "h");
    // Missing, and of the wrong kind: no value at all, which is not an empty value.
    EXPECT_EQ(d.GetValue("nowhere"), std::nullopt);
    EXPECT_EQ(d.GetValue("pic"), std::nullopt);
    EXPECT_EQ(d.GetCaption("alpha"), std::nullopt);
    EXPECT_EQ(d.OptionCount("alpha"), std::nullopt);
    EXPECT_EQ(d.GetCaption("push"), "Press");
    // A select with nothing selected reads as empty, not missing.
    EXPECT_EQ(d.GetValue("nothing_selected"), QString(""));
    EXPECT_EQ(d.SelectedIndex("nothing_selected"), -1);
}

TEST_F(BridgeTest, WritesReachThePageInOrderBeforeTheNextRead) {
    ASSERT_TRUE(h.Open("TEST_MATCH.HTM"));
    PageDocument& d = h.Document();

    d.SetValue("alpha", "one");
    d.SetValue("alpha", "two"); // the later write wins, so order was kept
    d.SetValue("choice", "c");
    d.SetInnerText("box", "<b>plain</b>");
    d.SetCaption("push", "Pressed");
    d.SetDisabled("alpha", true); // a text input cannot be disabled this way
    d.SetDisabled("push", true);
    EXPECT_EQ(d.GetValue("Alpha"), "two");
    EXPECT_EQ(d.GetValue("choice"), "c");
    EXPECT_EQ(d.SelectedIndex("choice"), 2);
    EXPECT_EQ(h.Eval("document.getElementById('box').innerHTML").toString(), "&lt;b&gt;plain&lt;/b&gt;");
    EXPECT_EQ(d.GetCaption("push"), "Pressed");
    EXPECT_FALSE(h.Eval("document.getElementsByName('Alpha')[0].disabled").toBool());
    EXPECT_TRUE(h.Eval("document.getElementsByName('push')[0].disabled").toBool());

    d.SetValue("choice", "no such value");
    EXPECT_EQ(d.SelectedIndex("choice"), -1);
    EXPECT_EQ(d.GetValue("choice"), QString(""));
}

TEST_F(BridgeTest, SelectOptionsCanBeBuiltAndRemoved) {
    ASSERT_TRUE(h.Open("TEST_MATCH.HTM"));
    PageDocument& d = h.Document();

    d.ClearOptions("choice");
    EXPECT_EQ(d.OptionCount("choice"), 0);
    d.InsertOption("choice", "first", "1", 1); // beyond the end of an empty list: appended
    d.AppendOption("choice", "last", "9");
    d.InsertOption("choice", "middle", "5", 1);
    EXPECT_EQ(
        h.Eval("Array.from(document.getElementsByName('choice')[0].options).map(o => o.value).join(',')").toString(),
        "1,5,9");
    d.SetValue("choice", "5");
    EXPECT_TRUE(d.RemoveSelectedOption("choice"));
    EXPECT_EQ(d.OptionCount("choice"), 2);
    d.SetValue("choice", "nothing");
    EXPECT_FALSE(d.RemoveSelectedOption("choice"));
    EXPECT_FALSE(d.RemoveSelectedOption("alpha"));
}

TEST_F(BridgeTest, ClicksReachControllersByTheDispatchRules) {
    RecordingController users("users", &log);
    h.Serve("UserSetup", &users);
    ASSERT_TRUE(h.Open("TEST_DISPATCH.HTM"));
    log.clear();

    h.Click("Save");         // image input: Save
    h.Click("Add");          // a push button named Add is not an image input: nothing
    h.Click("delete");       // image input spelled "Delete", found through the lower-case name
    h.Click("secondBrowse"); // only the first element of a name is attached
    h.Click("firstBrowse");
    h.Click("bk_changed");
    h.Click("Nothing");
    h.Change("AllUserCtrl", "2");
    h.Change("notListed", "2"); // not in this form's select list
    EXPECT_EQ(log, QStringList({"users:Save", "users:Delete", "users:Browse:firstBrowse", "users:BackgroundChanged",
                                "users:SelectChanged:AllUserCtrl=2"}));

    h.Click("ab_dlg");
    ASSERT_EQ(h.dialogs.ModalsRun().size(), 1u);
    EXPECT_EQ(h.dialogs.ModalsRun()[0], Dialogs::Modal::About);
}

TEST_F(BridgeTest, PageScriptMessagesShowInAKorvelErrorBox) {
    RecordingController users("users", &log);
    h.Serve("UserSetup", &users);
    ASSERT_TRUE(h.Open("TEST_DISPATCH.HTM"));

    h.dialogs.Answer(Dialogs::Answer::Ok);
    h.Eval("complain('Name cannot be blank')");
    ASSERT_TRUE(h.WaitIdle());
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    const auto& box = h.dialogs.Boxes()[0];
    EXPECT_EQ(box.text, "Name cannot be blank");
    EXPECT_EQ(box.caption, "Korvel");
    EXPECT_EQ(box.icon, Dialogs::Icon::Error);
    EXPECT_EQ(box.buttons, Dialogs::Buttons::Ok);
}

TEST_F(BridgeTest, StartPageAnswersLoadsOnlyAndWeightSheetNothing) {
    int startLoads = 0;
    h.ServeStartPage([&](PageDocument&) { ++startLoads; });
    RecordingController any("weights", &log);
    h.Serve("WeightSheet", &any);
    h.Serve("start", &any);

    ASSERT_TRUE(h.Open("TEST_START.HTM"));
    h.Click("Save");
    EXPECT_EQ(startLoads, 1);

    ASSERT_TRUE(h.Open("TEST_WEIGHT.HTM"));
    h.Click("Save");
    h.Change("AllUserCtrl", "2");
    EXPECT_EQ(startLoads, 1);
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
}

TEST_F(BridgeTest, LoadRunsAfterThePagesOwnOnload) {
    RecordingController first("first", &log);
    QString stageAtLoad;
    first.onLoad = [&](PageDocument& d) { stageAtLoad = d.GetValue("stage").value_or("missing"); };
    h.Serve("ExSetup", &first);
    ASSERT_TRUE(h.Open("TEST_LEAVE_A.HTM"));
    EXPECT_EQ(stageAtLoad, "onload-ran");
    EXPECT_EQ(log.count("first:Load"), 1);
}

TEST_F(BridgeTest, LeavingAPageRunsItsBeforeUnloadFirstAndDropsItsLateEvents) {
    RecordingController first("first", &log), second("second", &log);
    h.Serve("ExSetup", &first);
    h.Serve("MealSetup", &second);
    ASSERT_TRUE(h.Open("TEST_LEAVE_A.HTM"));
    log.clear();

    // A link click, as the user makes it. The page's own unload handler clicks before_unload once
    // more while it goes; that click belongs to a page that has been left and must not arrive.
    const int generation = h.View().Generation();
    h.Click("next");
    for (int i = 0; i < 200 && (h.View().Generation() == generation || h.View().FormId() != "MealSetup"); ++i)
        h.WaitIdle();
    ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(h.ShownPage(), "TEST_LEAVE_B.HTM");
    EXPECT_EQ(log, QStringList({"first:BeforeUnload", "second:Load"}));
}

// The engine may report the end of the host's own navigation early, as failed, before the new document even
// exists (a stop of the refused link navigation before it), and then never report the real end. The new
// page still gets its load, once; the page being left is not hooked up for it and sends nothing more.
TEST_F(BridgeTest, ALoadReportedFailedBeforeThePageExistsStillGetsItsLoad) {
    RecordingController first("first", &log), second("second", &log);
    h.Serve("ExSetup", &first);
    h.Serve("UserSetup", &second);
    ASSERT_TRUE(h.Open("TEST_LEAVE_A.HTM"));
    log.clear();

    QWebEnginePage* page = h.View().WebView()->page();
    const QMetaObject::Connection early = QObject::connect(page, &QWebEnginePage::loadStarted, page, [page] {
        emit page->loadFinished(false);
        page->blockSignals(true);
    });
    const bool opened = h.Open("TEST_DISPATCH.HTM");
    QObject::disconnect(early);
    page->blockSignals(false);
    ASSERT_TRUE(opened);
    EXPECT_EQ(h.ShownPage(), "TEST_DISPATCH.HTM");
    EXPECT_EQ(h.View().FormId(), "UserSetup");
    h.Click("Save");
    EXPECT_EQ(log, QStringList({"first:BeforeUnload", "second:Load", "second:Save"}));
    EXPECT_TRUE(h.dialogs.Boxes().empty());
}

// Neither the engine's end of the load nor the page's ready report arrives: the host asks the page's agent
// again, and the page gets its load.
TEST_F(BridgeTest, APageWhoseReadyReportIsLostIsAskedAgain) {
    RecordingController users("users", &log);
    h.Serve("UserSetup", &users);
    h.View().SetLoadTimeouts(100, 20000);
    QWebEnginePage* page = h.View().WebView()->page();
    QObject* bridge = page->webChannel()->registeredObjects().value("korvelBridge");
    ASSERT_NE(bridge, nullptr);
    page->blockSignals(true);
    bridge->blockSignals(true);
    // Once the load has run, the page may talk again (the harness's wait for an idle page needs it).
    const QMetaObject::Connection loaded = QObject::connect(&h.View(), &CExSetupView::pageReady, bridge, [&] {
        page->blockSignals(false);
        bridge->blockSignals(false);
    });
    const bool opened = h.Open("TEST_DISPATCH.HTM");
    QObject::disconnect(loaded);
    page->blockSignals(false);
    bridge->blockSignals(false);
    ASSERT_TRUE(opened);
    EXPECT_EQ(log, QStringList{"users:Load"});
    EXPECT_TRUE(h.dialogs.Boxes().empty());
}

// A page that is not ready in time is not left looking merely empty: the user is told it could not be
// prepared, and the next page opens as always.
TEST_F(BridgeTest, APageNotReadyInTimeIsReportedToTheUser) {
    RecordingController users("users", &log);
    h.Serve("UserSetup", &users);
    h.View().SetLoadTimeouts(100, 300);
    h.dialogs.Answer(Dialogs::Answer::Ok);
    ASSERT_TRUE(h.Open("TEST_SLOW_LOAD.HTM"));
    EXPECT_EQ(h.dialogs.Texts(),
              QStringList{"This page could not be prepared, so it shows none of your data. Please open it again."});
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();

    h.View().SetLoadTimeouts(2000, 20000);
    ASSERT_TRUE(h.Open("TEST_DISPATCH.HTM"));
    EXPECT_EQ(log, QStringList{"users:Load"});
    EXPECT_EQ(h.dialogs.Boxes().size(), 1u);
}

TEST_F(BridgeTest, RefreshMessageAnswersAndReloadsTheShownPage) {
    RecordingController users("users", &log);
    h.Serve("UserSetup", &users);
    ASSERT_TRUE(h.Open("TEST_DISPATCH.HTM"));
    log.clear();

    EXPECT_EQ(h.Frame().OnMessage(0xBEC4, 0), 48836);
    h.WaitIdle();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(h.Frame().OnMessage(0xBEC4, 2), 0);
    h.WaitIdle();
    EXPECT_EQ(log, QStringList({"users:BackgroundChanged"}));
    EXPECT_EQ(h.Frame().OnMessage(0xBEC4, 7), 0);
    h.WaitIdle();
    EXPECT_EQ(log.size(), 1);
}

TEST_F(BridgeTest, OnlyTheProgramsOwnResourcesAreShown) {
    ASSERT_TRUE(h.Open("TEST_MATCH.HTM"));
    const int generation = h.View().Generation();
    h.Eval("location.href = 'https://example.org/'");
    h.WaitIdle();
    EXPECT_EQ(h.View().Generation(), generation);
    EXPECT_EQ(h.ShownPage(), "TEST_MATCH.HTM");

    // Names are matched without regard to case; an unknown page gets the host's notice.
    ASSERT_TRUE(h.Open("test_match.htm"));
    EXPECT_EQ(h.Document().GetValue("alpha"), "first");
    ASSERT_TRUE(h.Open("NO_SUCH_PAGE.HTM"));
    EXPECT_TRUE(h.Eval("document.body.innerText").toString().contains("Not yet available"));
}

} // namespace
