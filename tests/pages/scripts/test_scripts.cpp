// The shared page scripts in the real engine, used as a user would: typing into the combo box, its
// arrow keys and Enter, the input checks' messages through the program's error box, the menu bar.
#include "PageHarness.h"
#include "RecordingController.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

class ScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Serve("UserSetup", &users);
        ASSERT_TRUE(h.Open("TEST_SCRIPTS.HTM"));
        h.Frame().activateWindow();
        log.clear();
    }
    QWidget* Keys() { return h.View().WebView()->focusProxy(); }
    // Keys travel to the page on their own way, not behind evaluations; wait until the page has seen
    // every key go up, by then it has handled the key.
    void AwaitKeyUps(int count) {
        for (int i = 0; i < 200 && h.Eval("window.keyUps").toInt() < count; ++i)
            QTest::qWait(10);
        h.WaitIdle();
    }
    void Type(const QString& text) {
        const int before = h.Eval("window.keyUps").toInt();
        QTest::keyClicks(Keys(), text);
        AwaitKeyUps(before + text.size());
    }
    void Press(Qt::Key key) {
        const int before = h.Eval("window.keyUps").toInt();
        QTest::keyClick(Keys(), key);
        AwaitKeyUps(before + 1);
    }
    // Keys reach the page only once the view has the focus and the page knows it.
    void FocusName() {
        Keys()->setFocus();
        for (int i = 0; i < 100 && !h.Eval("document.hasFocus()").toBool(); ++i)
            QTest::qWait(20);
        h.Eval("document.getElementById('pfcombotxt_text').focus()");
    }
    QString Js(const QString& script) { return h.Eval(script).toString(); }
    int PopupIndex() { return h.Eval("document.getElementById('pfcombotxt_popup').selectedIndex").toInt(); }
    // The middle of an element, in the view's coordinates.
    QPoint Centre(const QString& id) {
        const QVariantList xy =
            h.Eval("(() => { const r = document.getElementById('" + id +
                   "').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                .toList();
        return QPoint(xy.value(0).toInt(), xy.value(1).toInt());
    }
    void Hover(QPoint at) {
        QTest::mouseMove(Keys(), at);
        QTest::qWait(100); // the engine updates its hover state on its own schedule
        h.WaitIdle();
    }

    QStringList log;
    RecordingController users{"users", &log};
    RecordingController next{"next", &log}; // the page a menu link leads to
    PageHarness h;
};

TEST_F(ScriptsTest, ComboBoxIsBuiltFromItsSpanBeforeTheProgramHooksUp) {
    // The parts and their names, the selected option's text in the field, the list over the field's end.
    EXPECT_EQ(Js("document.getElementById('pfcombotxt_popup').getAttribute('name')"), "AllUserCtrl");
    EXPECT_EQ(Js("document.getElementById('pfcombotxt_popup').title"), "User name");
    EXPECT_EQ(Js("document.getElementById('pfcombotxt_text').getAttribute('name')"), "pfcombotxt");
    // The field never cuts what is typed or pasted; the program's check of the length speaks instead.
    EXPECT_EQ(Js("document.getElementById('pfcombotxt_text').maxLength"), "-1");
    EXPECT_TRUE(h.Eval("document.getElementById('pfcombotxt_text').nextElementSibling.getAttribute('name') === "
                       "'pfcombotxt'")
                    .toBool());
    EXPECT_EQ(h.Document().GetAttribute("PFCombotxt_text", "value"), "Default User");
    EXPECT_EQ(h.Document().OptionCount("AllUserCtrl"), 4);
    EXPECT_TRUE(h.Eval(R"((() => {
        const f = document.getElementById('pfcombotxt_text').getBoundingClientRect();
        const p = document.getElementById('pfcombotxt_popup').getBoundingClientRect();
        return Math.abs(f.right - p.right) < 2 && Math.abs(f.top - p.top) < 2;
    })())")
                    .toBool());

    // The host hooked its change listener to the list: choosing reaches the controller, and the
    // field follows the choice first.
    h.Eval("isNewSetupRecord = true");
    h.Change("AllUserCtrl", "6");
    EXPECT_EQ(log, QStringList({"users:SelectChanged:AllUserCtrl=6"}));
    EXPECT_EQ(h.Value("pfcombotxt_text"), "Bob");
    EXPECT_FALSE(h.Eval("isNewSetupRecord").toBool());
}

TEST_F(ScriptsTest, TypingCompletesFromTheListAndSelectsTheCompletedPart) {
    FocusName();
    h.Eval("document.getElementById('pfcombotxt_text').value = ''");
    Type("d"); // "Dean" comes first
    EXPECT_EQ(h.Value("pfcombotxt_text"), "Dean");
    Type("ef");
    EXPECT_EQ(h.Value("pfcombotxt_text"), "Default User");
    EXPECT_EQ(Js("(() => { const f = document.getElementById('pfcombotxt_text');"
                 " return f.selectionStart + '-' + f.selectionEnd; })()"),
              "3-12");
    EXPECT_EQ(PopupIndex(), 2);
    EXPECT_EQ(h.Value("save_move"), "1");

    // Typing over the selection keeps only what was typed when nothing in the list starts with it.
    Type("x");
    EXPECT_EQ(h.Value("pfcombotxt_text"), "Defx");
    // Leaving the field selects the exact match only: none here.
    h.Eval("document.getElementsByName('reps')[0].focus()");
    EXPECT_EQ(PopupIndex(), -1);
    // Case matters for the exact match on leaving, not for completing.
    h.Change("pfcombotxt_text", "anna");
    EXPECT_EQ(PopupIndex(), -1);
    h.Change("pfcombotxt_text", "Anna");
    EXPECT_EQ(PopupIndex(), 0);
    EXPECT_TRUE(log.filter("SelectChanged").isEmpty()) << log.join(' ').toStdString();
}

TEST_F(ScriptsTest, EnterNeitherReloadsNorClicksTheFirstButton) {
    const double marker = h.Eval("window.pageMarker").toDouble();
    FocusName();
    Press(Qt::Key_Return);
    h.Eval("document.getElementsByName('day')[0].focus()");
    Press(Qt::Key_Enter);
    EXPECT_EQ(h.Eval("window.pageMarker").toDouble(), marker);
    EXPECT_EQ(h.ShownPage(), "TEST_SCRIPTS.HTM");
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString(); // no First, no Save, no Load
}

TEST_F(ScriptsTest, ArrowKeysStepThroughTheListAsAChoiceWould) {
    FocusName();
    Press(Qt::Key_Down); // from "Default User" (index 2) to "Bob"
    EXPECT_EQ(PopupIndex(), 3);
    EXPECT_EQ(h.Value("pfcombotxt_text"), "Bob");
    Press(Qt::Key_Down); // the last stays
    EXPECT_EQ(PopupIndex(), 3);
    Press(Qt::Key_Up);
    EXPECT_EQ(h.Value("pfcombotxt_text"), "Default User");

    h.Eval("document.getElementById('pfcombotxt_popup').selectedIndex = -1");
    Press(Qt::Key_Up); // nothing selected: the last
    EXPECT_EQ(PopupIndex(), 3);
    h.Eval("document.getElementById('pfcombotxt_popup').selectedIndex = -1");
    Press(Qt::Key_Down); // nothing selected: the first
    EXPECT_EQ(h.Value("pfcombotxt_text"), "Anna");
    EXPECT_EQ(log, QStringList({"users:SelectChanged:AllUserCtrl=6", "users:SelectChanged:AllUserCtrl=1",
                                "users:SelectChanged:AllUserCtrl=6", "users:SelectChanged:AllUserCtrl=2"}));
}

TEST_F(ScriptsTest, TheProgramCanMakeTheFieldFollowItsSelection) {
    PageDocument& d = h.Document();
    d.ClearOptions("AllUserCtrl");
    d.AppendOption("AllUserCtrl", "Carla", "8");
    d.AppendOption("AllUserCtrl", "Default User", "1");
    d.SetValue("AllUserCtrl", "8");
    // The program's own writes do not move the field...
    EXPECT_EQ(d.GetAttribute("PFCombotxt_text", "value"), "Default User");
    // ...until it asks for it.
    d.Click("pfcombotxt_sync");
    EXPECT_EQ(d.GetAttribute("PFCombotxt_text", "value"), "Carla");
    d.SetAttribute("PFCombotxt_text", "value", "Someone New");
    EXPECT_EQ(d.GetValue("pfcombotxt"), "Someone New"); // the field comes first under the span's name
}

TEST_F(ScriptsTest, ChecksShowTheirMessagesInTheProgramsErrorBox) {
    h.dialogs.Answer(Dialogs::Answer::Ok);
    h.Change("day", "0");
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_EQ(h.dialogs.Boxes()[0].text, "\nEnter day from 1 to 84.");
    EXPECT_EQ(h.dialogs.Boxes()[0].caption, "Korvel");
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Error);
    EXPECT_EQ(h.Value("day"), "1");
    EXPECT_EQ(Js("document.activeElement.name"), "day");

    h.dialogs.Answer(Dialogs::Answer::Ok);
    h.Change("reps", "12x");
    ASSERT_EQ(h.dialogs.Boxes().size(), 2u);
    EXPECT_EQ(h.dialogs.Boxes()[1].text, "\nThis field must have numeric value.");
    EXPECT_EQ(h.Value("reps"), "0");

    h.Change("reps", ""); // empty: the default, silently
    h.Change("reps", "15");
    EXPECT_EQ(h.dialogs.Boxes().size(), 2u);
    EXPECT_EQ(h.Value("reps"), "15");
}

TEST_F(ScriptsTest, TheSaveCheckRunsBeforeTheProgramsSave) {
    h.Eval("before_new_usersetup()");
    EXPECT_EQ(Js("document.activeElement.id"), "pfcombotxt_text");
    h.Document().SetAttribute("PFCombotxt_text", "value", "BOB");
    h.dialogs.Answer(Dialogs::Answer::Ok);
    h.Click("Save");
    ASSERT_EQ(h.dialogs.Texts(),
              QStringList({"Profile with user name 'BOB' already present. \nPlease try other name to create new "
                           "profile."}));
    EXPECT_EQ(h.Value("error_found"), "2");
    EXPECT_EQ(log, QStringList({"users:Save"})); // the program's Save still runs and reads error_found
}

TEST_F(ScriptsTest, MenuBarHasEveryEntryAndOpensItsMenus) {
    // Every entry of the bar, white on the theme blue, no print button on an editing page.
    EXPECT_EQ(Js("Array.from(document.querySelectorAll('#MenuBarTD .menu_title')).map(e => e.id).join(' ')"),
              "setup_menu daily_menu reports_menu progress_reports_menu utility_menu exchange_menu help_menu");
    EXPECT_EQ(h.Eval("document.querySelectorAll('#MenuBarTD .menu_item').length").toInt(), 24);
    EXPECT_EQ(Js("getComputedStyle(document.querySelector('.menubar')).backgroundColor"), "rgb(51, 102, 153)");
    EXPECT_EQ(Js("getComputedStyle(document.getElementById('setup_menu')).color"), "rgb(255, 255, 255)");
    EXPECT_FALSE(h.Eval("!!document.getElementById('print_button')").toBool());

    // A click on an entry opens its menu, a click elsewhere closes it.
    const QString visible = "getComputedStyle(document.getElementById('setup_options')).visibility";
    EXPECT_EQ(Js(visible), "hidden");
    h.Click("setup_menu");
    EXPECT_EQ(Js(visible), "visible");
    h.Click("reps");
    EXPECT_EQ(Js(visible), "hidden");

    // Hovering opens a menu, a hovered item takes the inverse colours, leaving closes the menu.
    Hover(Centre("daily_menu"));
    EXPECT_EQ(Js("getComputedStyle(document.getElementById('daily_options')).visibility"), "visible");
    Hover(Centre("menu_dailyaero"));
    EXPECT_EQ(Js("getComputedStyle(document.getElementById('menu_dailyaero')).backgroundColor"), "rgb(255, 255, 255)");
    Hover(QPoint(600, 500));
    EXPECT_EQ(Js("getComputedStyle(document.getElementById('daily_options')).visibility"), "hidden");
    EXPECT_EQ(Js("getComputedStyle(document.getElementById('menu_dailyaero')).backgroundColor"), "rgb(51, 102, 153)");

    // The pointer opens the menu on its way to the entry; the click that follows keeps it open, and a second
    // click on the entry closes it.
    Hover(Centre("setup_menu"));
    QTest::mouseClick(Keys(), Qt::LeftButton, {}, Centre("setup_menu"));
    QTest::qWait(100);
    h.WaitIdle();
    EXPECT_EQ(Js(visible), "visible");
    QTest::mouseClick(Keys(), Qt::LeftButton, {}, Centre("setup_menu"));
    QTest::qWait(100);
    h.WaitIdle();
    EXPECT_EQ(Js(visible), "hidden");
}

TEST_F(ScriptsTest, UtilityAndAboutOpenTheProgramsDialogs) {
    h.Click("help_menu");
    h.Click("utility_menu");
    ASSERT_EQ(h.dialogs.ModalsRun().size(), 2u);
    EXPECT_EQ(h.dialogs.ModalsRun()[0], Dialogs::Modal::About);
    EXPECT_EQ(h.dialogs.ModalsRun()[1], Dialogs::Modal::Utilities);
}

TEST_F(ScriptsTest, MenuLinkLeavesThePageThroughBeforeUnload) {
    // A menu link: the page's controller is asked about leaving before the next page loads.
    h.Serve("ExSetup", &next);
    h.Eval("changes_made()");
    Hover(Centre("setup_menu"));
    const int generation = h.View().Generation();
    h.Click("menu_exercise_setup");
    for (int i = 0; i < 400 && (h.View().Generation() == generation || h.View().FormId() != "ExSetup"); ++i)
        ASSERT_TRUE(h.WaitIdle());
    EXPECT_EQ(h.ShownPage(), "EXERCISE_SETUP.HTM");
    EXPECT_EQ(log, QStringList({"users:BeforeUnload", "next:Load"}));
}

TEST(ReportPage, PrintHidesTheBarAndTheDaySelectAndNamesTheDay) {
    QStringList log;
    RecordingController report("report", &log);
    PageHarness h;
    h.Serve("UpperBodyReport", &report);
    ASSERT_TRUE(h.Open("TEST_SCRIPTS_REPORT.HTM"));
    // The day select was written while the page was parsed.
    EXPECT_EQ(h.Document().OptionCount("day"), 18);
    EXPECT_EQ(h.Eval("document.getElementById('print_button').value").toString(), "Print...");

    h.Change("day", "10");
    h.Eval(R"(window.print = () => {
        window.atPrint = [document.getElementById('MenuBarTD').style.visibility,
                          document.getElementById('DaySelectBox').style.visibility,
                          document.getElementById('DayDiv').innerText].join('|');
    })");
    h.Click("print_button");
    EXPECT_EQ(h.Eval("window.atPrint").toString(), "hidden|hidden|10");
    auto shown = [&] {
        return h
            .Eval("[document.getElementById('MenuBarTD').style.visibility,"
                  " document.getElementById('DaySelectBox').style.visibility,"
                  " document.getElementById('DayDiv').innerText].join('|')")
            .toString();
    };
    // The dialog is still open until the program clicks print_done: the page stays as it prints.
    EXPECT_EQ(shown(), "hidden|hidden|10");
    h.Click("print_done");
    EXPECT_EQ(shown(), "visible|visible|");
}

// Pictures of the demo page, to look at: the bar, the buttons, a combo box, a table; once with a menu
// open. The checks make sure the picture shows the page and its bar.
TEST(DemoPage, Screenshots) {
    QStringList log;
    RecordingController users("users", &log);
    PageHarness h;
    h.Serve("UserSetup", &users);
    ASSERT_TRUE(h.Open("TEST_SCRIPTS_DEMO.HTM"));
    // Pictures load after the page; wait until every one has arrived.
    for (int i = 0;
         i < 100 && !h.Eval("Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)").toBool(); ++i)
        QTest::qWait(50);
    EXPECT_TRUE(h.Eval("Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)").toBool());
    QTest::qWait(300);

    QImage shot = h.View().WebView()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(QString(KORVEL_SHOTS_DIR) + "/scripts_demo.png");
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, 10)).name(), "#336699"); // the menu bar
    EXPECT_NE(QColor(shot.pixel(shot.width() / 2, 300)).name(), "#336699");

    h.Eval("menu_open('daily_options')");
    QTest::qWait(300);
    h.View().WebView()->grab().save(QString(KORVEL_SHOTS_DIR) + "/scripts_demo_menu.png");
}

} // namespace
