// The notification-area icon and the window's close button on a real X display, used with real clicks.
// Xvfb has no notification area: the tests that need one start a small one of their own (TrayHost.cpp);
// the others try what happens without one, in the program itself and as a process.
#include "MainFrm.h"
#include "MealReminders.h"
#include "PageHarness.h"
#include "ProgramProcesses.h"
#include "RealInput.h"
#include "TempDatabase.h"
#include "TrayIcon.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Answer = Dialogs::Answer;

// The notification area of the tests, running while the object lives.
class TrayHost {
public:
    TrayHost() {
        m_process.start(KORVEL_TRAY_HOST, {});
        m_ready = m_process.waitForStarted() && m_process.waitForReadyRead(10000) &&
                  m_process.readLine().trimmed() == "ready";
    }
    ~TrayHost() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    bool Ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

QPoint Centre(QMenu* menu, QAction* action) {
    return menu->mapToGlobal(menu->actionGeometry(action).center());
}

class WithNotificationArea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host && host->Ready()) << "the test notification area did not start";
        ASSERT_TRUE(input.Available()) << "these tests need an X display (they run under xvfb-run)";
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(h.Open("START.HTM"));
        ASSERT_TRUE(RealInput::WaitFor([&] { return Tray().Shown() && Tray().Icon()->geometry().isValid(); }))
            << "the icon was not docked";
    }
    CTrayIcon& Tray() { return h.Frame().Tray(); }
    QPoint Icon() { return Tray().Icon()->geometry().center(); }
    bool RightClickForMenu() {
        return input.ClickAt(Icon(), 3) && RealInput::WaitFor([&] { return Tray().Menu()->isVisible(); }, 5000);
    }
    bool Choose(int command) {
        QAction* action = Tray().Action(command);
        return input.ClickAt(Centre(Tray().Menu(), action)) &&
               RealInput::WaitFor([&] { return !Tray().Menu()->isVisible(); }, 5000);
    }

    // One notification area for all the tests of the program: the toolkit keeps track of the area it docked
    // in, and an area that goes away while the next one comes up can leave it waiting for a dock that never
    // comes (seen under load).
    static void SetUpTestSuite() { host = new TrayHost; }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    static inline TrayHost* host = nullptr;
    TempDatabase db;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
    RealInput input{h};
};

TEST_F(WithNotificationArea, TheCloseButtonHidesEveryTitledWindowAndALeftClickOnTheIconShowsThem) {
    QDialog other(&h.Frame());
    other.setWindowTitle("Korvel Tip of the day");
    other.resize(300, 200);
    other.show();
    ASSERT_TRUE(RealInput::WaitFor([&] { return other.isVisible(); }));

    ASSERT_TRUE(input.CloseWindow(h.Frame().winId()));
    ASSERT_TRUE(RealInput::WaitFor([&] { return !h.Frame().isVisible() && !other.isVisible(); }, 5000));
    EXPECT_TRUE(h.dialogs.Boxes().empty()); // the icon is there: nothing to explain

    ASSERT_TRUE(input.ClickAt(Icon()));
    ASSERT_TRUE(RealInput::WaitFor([&] { return h.Frame().isVisible() && other.isVisible(); }, 5000));
    EXPECT_TRUE(h.Frame().windowState() & Qt::WindowMaximized);
}

TEST_F(WithNotificationArea, TheMenuHidesShowsSwitchesTheSoundAndExits) {
    int ended = 0;
    h.Frame().endProgram = [&] { ++ended; };
    ASSERT_TRUE(h.Open("USER_SETUP.HTM"));

    ASSERT_TRUE(RightClickForMenu());
    EXPECT_EQ(Tray().Action(CTrayIcon::kShowCommand)->text(), "Hide");
    EXPECT_EQ(Tray().Action(CTrayIcon::kUserCommands[0])->text(), "Default User");
    ASSERT_TRUE(Choose(CTrayIcon::kMuteAllCommand));
    EXPECT_TRUE(h.Frame().Reminders().MuteAll());

    // Users List opens on the mouse; its first entry turns Mute All off again.
    ASSERT_TRUE(RightClickForMenu());
    QMenu* users = Tray().Menu()->actions()[1]->menu();
    ASSERT_TRUE(input.ClickAt(Centre(Tray().Menu(), Tray().Menu()->actions()[1])));
    ASSERT_TRUE(RealInput::WaitFor([&] { return users->isVisible(); }, 5000));
    ASSERT_TRUE(input.ClickAt(Centre(users, Tray().Action(CTrayIcon::kUserCommands[0]))));
    ASSERT_TRUE(RealInput::WaitFor([&] { return !h.Frame().Reminders().MuteAll(); }, 5000));
    EXPECT_TRUE(Tray().Action(CTrayIcon::kUserCommands[0])->isChecked());

    ASSERT_TRUE(RightClickForMenu());
    ASSERT_TRUE(Choose(CTrayIcon::kShowCommand));
    ASSERT_TRUE(RealInput::WaitFor([&] { return !h.Frame().isVisible(); }, 5000));
    ASSERT_TRUE(RightClickForMenu());
    EXPECT_EQ(Tray().Action(CTrayIcon::kShowCommand)->text(), "Show");

    // Exit with an edit nobody saved: the page asks first, and then the program ends.
    h.Change("user_goal", "Stretch every morning");
    h.dialogs.Answer(Answer::Yes);
    ASSERT_TRUE(Choose(CTrayIcon::kExitCommand));
    ASSERT_TRUE(RealInput::WaitFor([&] { return ended == 1; }));
    EXPECT_EQ(h.dialogs.Texts(), QStringList{"Do you want to Save Changes"});
    EXPECT_EQ(db.QueryText("select Goal from UserDB where ID = 1"), "Stretch every morning");
}

class WithoutNotificationArea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(input.Available()) << "these tests need an X display (they run under xvfb-run)";
        ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this display has a notification area";
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(h.Open("START.HTM"));
    }

    TempDatabase db;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
    RealInput input{h};
};

TEST_F(WithoutNotificationArea, ClosingHidesTheWindowAndSaysOnceHowToBringItBack) {
    int ended = 0;
    h.Frame().endProgram = [&] { ++ended; };
    h.dialogs.Answer(Answer::Ok);
    ASSERT_TRUE(input.CloseWindow(h.Frame().winId()));
    ASSERT_TRUE(RealInput::WaitFor([&] { return !h.Frame().isVisible(); }, 5000));
    ASSERT_EQ(h.dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(h.dialogs.Boxes()[0].text.contains("start Korvel again to bring the window back"));
    EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Information);

    // What a second start asks of the running one.
    h.Frame().Activate();
    ASSERT_TRUE(RealInput::WaitFor([&] { return h.Frame().isVisible(); }, 5000));
    EXPECT_TRUE(h.Frame().windowState() & Qt::WindowMaximized);
    ASSERT_TRUE(input.CloseWindow(h.Frame().winId()));
    ASSERT_TRUE(RealInput::WaitFor([&] { return !h.Frame().isVisible(); }, 5000));
    EXPECT_EQ(h.dialogs.Boxes().size(), 1u);
    QTest::qWait(300);
    EXPECT_EQ(ended, 0);
}

// --- The program as a process -----------------------------------------------------------------------

// The top-level window of the process with that title, mapped; 0 when there is none.
Window FindWindow(Display* display, qint64 pid, const QString& title) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        qint64 owner = 0;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            owner = *reinterpret_cast<unsigned long*>(data);
            XFree(data);
        }
        char* name = nullptr;
        if (owner == pid && XFetchName(display, children[i], &name) && name) {
            if (QString::fromUtf8(name) == title)
                found = children[i];
            XFree(name);
        }
    }
    XFree(children);
    return found;
}

class ProgramWithoutNotificationArea : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
    }
    void TearDown() override {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished();
        }
        if (display)
            XCloseDisplay(display);
    }
    Window WaitForWindow(const QString& title) {
        Window window = 0;
        RealInput::WaitFor([&] { return (window = FindWindow(display, first.processId(), title)) != 0; }, 60000);
        return window;
    }
    // Without a window manager nothing maximises the window: it must still come at the size the pages are
    // laid out for, and within the screen.
    void ExpectPageSized(Window window) {
        // The size is set before the window is mapped; the server may report it a moment later.
        XWindowAttributes attributes{};
        RealInput::WaitFor([&] {
            XGetWindowAttributes(display, window, &attributes);
            return attributes.width >= 1024;
        }, 5000);
        const Screen* screen = DefaultScreenOfDisplay(display);
        EXPECT_GE(attributes.width, 1024);
        EXPECT_GE(attributes.height, 768);
        EXPECT_LE(attributes.width, WidthOfScreen(screen));
        EXPECT_LE(attributes.height, HeightOfScreen(screen));
    }
    void PressReturn(Window window) {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        const KeyCode key = XKeysymToKeycode(display, XStringToKeysym("Return"));
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
    }

    TempDatabase db;
    QTemporaryDir dir;
    ProgramProcesses runs{KORVEL_BINARY, db.Home(), dir.path()};
    QProcess first;
    Display* display = nullptr;
};

TEST_F(ProgramWithoutNotificationArea, KeepsRunningWhenClosedAndASecondStartShowsIt) {
    // No tip of the day over the window: its modal dialog would hold the close button.
    QSettings settings(dir.path() + "/config/Korvel/registry.ini", QSettings::IniFormat);
    settings.setValue("Software/Microsoft/windows/CurrentVersion/LumoraKey15/ShowTip", "0");
    settings.sync();
    ASSERT_TRUE(runs.Start(first));
    const Window window = WaitForWindow(" Korvel");
    ASSERT_NE(window, 0u) << "the start page's window did not come";
    ASSERT_EQ(runs.WaitForState("maximized"), "maximized");
    ExpectPageSized(window);

    // The close button: the program says how to come back, and goes on hidden.
    ASSERT_TRUE(RealInput::CloseWindow(window));
    const Window notice = WaitForWindow("Korvel");
    ASSERT_NE(notice, 0u) << "no word on how to bring the window back";
    PressReturn(notice);
    ASSERT_EQ(runs.WaitForState("hidden", 10000), "hidden");
    EXPECT_EQ(first.state(), QProcess::Running);

    QProcess second;
    ASSERT_TRUE(runs.Start(second));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(runs.WaitForState("maximized", 10000), "maximized");
    ExpectPageSized(window);

    EXPECT_EQ(runs.Ask({"--command", "32772"}), "ok");
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
