// The tray menu's commands and what the main window does with them, offscreen (the clicks on the icon
// itself are tried on a real display in tests/ui).
#include "ReminderFixture.h"

#include "ExSetupApp.h"
#include "MealAlarmDialog.h"
#include "Registry.h"
#include "SplashDlg.h"
#include "TipDlg.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace {

using Answer = Dialogs::Answer;

// A Users List entry as the menu shows it.
struct Shown {
    QString text;
    bool enabled;
    bool checked;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& entry, std::ostream* out) {
    *out << '"' << entry.text.toStdString() << '"' << (entry.enabled ? "" : " disabled")
         << (entry.checked ? " checked" : "");
}

class TrayMenu : public ReminderFixture {
protected:
    // The Users List entries as the menu shows them.
    QList<Shown> UsersList() {
        QList<Shown> entries;
        for (int command : CTrayIcon::kUserCommands) {
            const QAction* action = Tray().Action(command);
            entries.append({action->text(), action->isEnabled(), action->isChecked()});
        }
        return entries;
    }
    // The menu is about to be shown, as before every right click.
    void OpenMenu() { emit Tray().Menu()->aboutToShow(); }
    void Choose(int command) { Frame().OnCommand(command); }
};

TEST_F(TrayMenu, UsersAddedOnTheUserPageAreCheckedAndDeletedOnesEmptyAndDisabled) {
    Start(QTime(9, 0), kToday, true);
    ASSERT_TRUE(H().Open("START.HTM")); // the default user
    ASSERT_TRUE(H().Open("USER_SETUP.HTM"));
    OpenMenu();
    EXPECT_EQ(UsersList()[0], (Shown{"Default User", true, true}));
    EXPECT_EQ(UsersList()[1], (Shown{"", false, false}));
    EXPECT_EQ(Tray().Action(CTrayIcon::kShowCommand)->text(), "Hide");

    for (const char* name : {"Cara & Co", "Dan"}) {
        H().Click("Add");
        H().Change("PFCombotxt_text", name);
        H().Click("Save");
    }
    Choose(CTrayIcon::kUserCommands[0]); // Default User unchecked
    OpenMenu();
    EXPECT_EQ(UsersList(), (QList<Shown>{{"Default User", true, false},
                                         {"Cara && Co", true, true},
                                         {"Dan", true, true},
                                         {"", false, false},
                                         {"", false, false}}));

    // Dan unchecked; Cara deleted: Dan moves up with his own check, and the last entry empties.
    Choose(CTrayIcon::kUserCommands[2]);
    EXPECT_FALSE(R().UserSound(4));
    H().Change("AllUserCtrl", "2");
    H().dialogs.Answer(Answer::Yes);
    H().Click("Delete");
    ASSERT_EQ(db.QueryInt("select count(*) from UserDB"), 2);
    OpenMenu();
    EXPECT_EQ(UsersList(), (QList<Shown>{{"Default User", true, false},
                                         {"Dan", true, false},
                                         {"", false, false},
                                         {"", false, false},
                                         {"", false, false}}));
    EXPECT_FALSE(R().UserSound(4));
    EXPECT_FALSE(R().UserSound(1));
}

TEST_F(TrayMenu, CheckingOneUserEndsMuteAllAndLeavesTheOthersUnchecked) {
    AddUser(2, "Anna");
    AddUser(4, "Ben");
    AddUser(6, "Cleo");
    Start(QTime(9, 0));
    OpenMenu();
    Choose(CTrayIcon::kMuteAllCommand);
    EXPECT_TRUE(R().MuteAll());
    EXPECT_TRUE(Tray().Action(CTrayIcon::kMuteAllCommand)->isChecked());
    EXPECT_EQ(UsersList()[0], (Shown{"Anna", true, false}));
    EXPECT_TRUE(R().UserSound(2)); // the reminders keep each user's own setting meanwhile

    // Ben checked: Mute All is off, the others stay unchecked, and they stay silent as the menu shows.
    Choose(CTrayIcon::kUserCommands[1]);
    EXPECT_FALSE(R().MuteAll());
    EXPECT_FALSE(Tray().Action(CTrayIcon::kMuteAllCommand)->isChecked());
    EXPECT_EQ(UsersList().mid(0, 3), (QList<Shown>{{"Anna", true, false}, {"Ben", true, true}, {"Cleo", true, false}}));
    EXPECT_FALSE(R().UserSound(2));
    EXPECT_TRUE(R().UserSound(4));
    EXPECT_FALSE(R().UserSound(6));

    // Mute All on and off again puts back what the menu showed before.
    Choose(CTrayIcon::kMuteAllCommand);
    EXPECT_EQ(UsersList()[1], (Shown{"Ben", true, false}));
    Choose(CTrayIcon::kMuteAllCommand);
    EXPECT_EQ(UsersList().mid(0, 3), (QList<Shown>{{"Anna", true, false}, {"Ben", true, true}, {"Cleo", true, false}}));
}

TEST_F(TrayMenu, ExitOffersTheShownPagesUnsavedChangesFirst) {
    Start(QTime(9, 0), kToday, true);
    int ended = 0;
    Frame().endProgram = [&] { ++ended; };
    ASSERT_TRUE(H().Open("START.HTM"));
    ASSERT_TRUE(H().Open("USER_SETUP.HTM"));
    H().Change("user_goal", "Walk to work");
    Choose(CTrayIcon::kShowCommand); // hidden in the notification area
    EXPECT_FALSE(Frame().isVisible());

    H().dialogs.Answer(Answer::Yes);
    Choose(CTrayIcon::kExitCommand);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended > 0; }, 10000));
    EXPECT_EQ(H().dialogs.Texts(), QStringList{"Do you want to Save Changes"});
    EXPECT_EQ(db.QueryText("select Goal from UserDB where ID = 1"), "Walk to work");
    EXPECT_FALSE(Tray().Icon()->isVisible());
    Choose(CTrayIcon::kExitCommand); // a second Exit while the first ends the program does nothing more
    QTest::qWait(300);
    EXPECT_EQ(ended, 1);
}

// Hide and Show (from the menu, or "command 32771" from another process) while a page asks something: the
// question goes away with the window and comes back with it, still waiting for its answer.
TEST_F(TrayMenu, HidingAndShowingKeepsAnOpenQuestionWaitingForItsAnswer) {
    Start(QTime(9, 0));
    QMessageBox box(QMessageBox::Question, "Korvel", "Do you want to Save Changes", QMessageBox::Yes | QMessageBox::No,
                    &Frame());
    int answer = -1;
    bool hidden = false, stillAsking = false, shown = false;
    QTimer::singleShot(0, [&] {
        Choose(CTrayIcon::kShowCommand);
        hidden = !Frame().isVisible() && !box.isVisible();
        // Runs inside the question's wait unless hiding ended it.
        QTimer::singleShot(50, [&] {
            stillAsking = answer == -1;
            Choose(CTrayIcon::kShowCommand);
            shown = Frame().isVisible() && box.isVisible();
            box.button(QMessageBox::Yes)->click();
        });
    });
    answer = box.exec();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown || stillAsking || !box.isVisible(); }, 2000));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(stillAsking);
    EXPECT_TRUE(shown);
    EXPECT_EQ(answer, QMessageBox::Yes);
}

TEST_F(TrayMenu, TheFirstMinuteAfterMidnightShowsNoMenu) {
    AddUser(2, "Anna");
    Start(QTime(0, 0, 20), kToday);
    EXPECT_FALSE(Tray().MenuBlocked());
    Frame().OnTimeChange(); // the clock was set to 00:00:20
    EXPECT_TRUE(Frame().MidnightMinute());
    EXPECT_TRUE(Tray().MenuBlocked());
    EXPECT_EQ(Tray().Icon()->contextMenu(), nullptr);
    EXPECT_TRUE(Frame().IsArmed(CMainFrame::kMidnightMenuTimer));
    // The reminders start the day over: the next midnight is a whole day less the 20 seconds away.
    EXPECT_NEAR(R().ArmedFor(CMealReminders::kMidnightTimer), (24 * 3600 - 20) * 1000, 1000);

    // A time change at another time leaves the menu alone.
    harness.reset();
    Start(QTime(14, 0));
    Frame().OnTimeChange();
    EXPECT_FALSE(Tray().MenuBlocked());
    EXPECT_EQ(Tray().Icon()->contextMenu(), Tray().Menu());
}

// The tip can always be seen again from the tray, also after "Show tip at startup" was unticked.
TEST_F(TrayMenu, TipOfTheDayOpensTheTipDialogAlsoWhenItNoLongerShowsAtStart) {
    Start(QTime(9, 0));
    ASSERT_TRUE(Registry::SetString(CTipDlg::kKey, CTipDlg::kShowTip, "0"));
    QAction* tip = Tray().Action(CTrayIcon::kTipCommand);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), "Ti&p of the Day...");
    OpenMenu();
    EXPECT_TRUE(tip->isEnabled());

    QString shown;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->windowTitle();
            modal->close();
        }
    });
    tip->trigger();
    EXPECT_EQ(shown, QString("Korvel Tip of the day"));
    EXPECT_FALSE(CTipDlg::IsOpen());
    EXPECT_EQ(Registry::GetString(CTipDlg::kKey, CTipDlg::kShowTip), "0"); // still not at start
}

// The window's splash names the product's one version, the one the about page and "--version" give.
TEST_F(TrayMenu, TheSplashShowsTheProductsVersion) {
    Start(QTime(9, 0));
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<CSplashDlg*>(widget); splash && splash->isVisible())
            for (const QLabel* label : splash->findChildren<QLabel*>())
                texts << label->text();
    EXPECT_TRUE(texts.contains("Version: 1.0")) << texts.join('|').toStdString();
    EXPECT_EQ(CExSetupApp::Version(), QString("1.0"));
}

TEST(MealAlarmDialog, ListsEachLineAndShowsTheTimeAfterItsHeading) {
    const CMealAlarmDialog dialog("Anna : \n    Oatmeal\n    Banana\n\nBen : \nChicken salad\n\nTime: 12:30 PM");
    EXPECT_EQ(dialog.windowTitle(), "Meal Alarm");
    EXPECT_EQ(dialog.Lines(), QStringList({"Anna : ", "    Oatmeal", "    Banana", "", "Ben : ", "Chicken salad", ""}));
    EXPECT_EQ(dialog.TimeLine(), " User: \tMeal/Supplement\t\t\t  Time: 12:30 PM");
}

TEST(Splash, FillsInTenStepsAndClosesWithoutHoldingUpTheWindow) {
    QElapsedTimer elapsed;
    elapsed.start();
    CSplashDlg* splash = CSplashDlg::Start(CExSetupApp::Version());
    QSignalSpy finished(splash, &CSplashDlg::finished);
    QSignalSpy gone(splash, &QObject::destroyed);
    QList<int> progress;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] {
        if (finished.isEmpty() && (progress.isEmpty() || progress.back() != splash->Progress()))
            progress << splash->Progress();
    });
    sample.start(5);
    EXPECT_LT(elapsed.elapsed(), 200); // shown, not waited for
    ASSERT_TRUE(gone.wait(3000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_GE(elapsed.elapsed(), 10 * CSplashDlg::kStepMs);
    EXPECT_EQ(progress, QList<int>({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(Tones, WithoutAnAudioOutputNothingSoundsAndNothingFails) {
    // The test machine has no sound server: the sequence starts and the call returns at once.
    QElapsedTimer elapsed;
    elapsed.start();
    Tones::Play({{900, 100}, {600, 100}});
    EXPECT_LT(elapsed.elapsed(), 1000);
    QTest::qWait(300);
    Tones::Play({{900, 100}});
}

} // namespace
