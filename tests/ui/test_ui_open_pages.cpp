// Opening the measurement, vital and sleep sheets and their reports from the start page by real clicks,
// hundreds of times in a row, while another process keeps both cores busy: every opening fills its page.
#include "PageHarness.h"
#include "RealInput.h"
#include "TempDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Target {
    const char* link; // the start page's link to it
    const char* page;
    const char* title; // what its controller's load sets
};

const Target kTargets[] = {
    {"res://Korvel.exe/measurements.htm", "MEASUREMENTS.HTM", "Measurement - Korvel"},
    {"res://Korvel.exe/Optmeasurements.htm", "OPTMEASUREMENTS.HTM", "Vital Measurements - Korvel"},
    {"res://Korvel.exe/Sleep.htm", "SLEEP.HTM", "Sleep - Korvel"},
    {"res://Korvel.exe/measurement_report.htm", "MEASUREMENT_REPORT.HTM", " Measurement Report - Korvel"},
    {"res://Korvel.exe/Sleep_Measurement_report.htm", "SLEEP_MEASUREMENT_REPORT.HTM", " Sleep Report - Korvel"},
};
const Target kStart{nullptr, "START.HTM", " Korvel"};

// Both cores busy for as long as the test runs, and never longer than `seconds`, whatever happens to the
// test: GNU timeout ends its whole process group.
class BusyCores {
public:
    explicit BusyCores(int seconds) {
        m_process.start("timeout", {QString::number(seconds), "sh", "-c", "while :; do :; done & while :; do :; done"});
        m_process.waitForStarted();
    }
    ~BusyCores() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    bool Running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};

class OpeningPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(input.Available()) << "these tests need an X display (they run under xvfb-run)";
        ASSERT_TRUE(db.IsReady()) << db.Error().toStdString();
        ASSERT_TRUE(h.Open("START.HTM")); // creates the default user
        // Each sheet's first row is stored, so that leaving a sheet asks nothing.
        for (const char* sheet : {"MEASUREMENTS.HTM", "OPTMEASUREMENTS.HTM", "SLEEP.HTM"}) {
            ASSERT_TRUE(h.Open(sheet));
            if (h.Value("save_move") == "1")
                h.Click("Save");
            ASSERT_EQ(h.Value("save_move"), "0") << sheet;
        }
        ASSERT_TRUE(h.Open("START.HTM"));
        ASSERT_TRUE(h.dialogs.Texts().isEmpty()) << h.dialogs.Texts().join('|').toStdString();
    }

    QString Title() { return h.Frame().windowTitle(); }

    // The page's controller has filled it: its title is set, its user list or user count shows the user, and
    // nothing is left to run. A blank page shows the start page's title, no user and "of 0".
    bool Filled(const Target& target, int timeoutMs) {
        const QString usersShown = target.link ? "document.getElementsByName('AllUserCtrl')[0].options.length > 0"
                                               : "document.getElementById('userNos').textContent === '1'";
        return RealInput::WaitFor([&] { return h.ShownPage() == target.page && Title() == target.title; }, timeoutMs) &&
               h.WaitIdle(timeoutMs) && h.Eval(usersShown).toBool();
    }

    // What the page saw of the mouse, from marks set by listeners of the page's own world.
    struct Seen {
        bool answered = false;
        int moves = 0;
        int presses = 0;
    };
    Seen PageSaw() {
        const QVariantList marks =
            h.View().EvaluateInPage("window.__seen ? [window.__seen.moves, window.__seen.presses] : null").toList();
        if (marks.size() != 2)
            return {};
        return {true, marks[0].toInt(), marks[1].toInt()};
    }

    // Clicks `selector` with real input, as a person would once the page is on the screen. The engine drops
    // what arrives before a new page's first frame is shown, so the mouse first rests on the element until
    // the page sees it move. A click is made again only when it provably never reached the page: the page
    // saw a later movement of the mouse but not the press (input reaches the page in order). True once the
    // click reached the page.
    bool ClickWhenTaken(const QString& selector) {
        const int before = h.View().Generation();
        h.View().EvaluateInPage("window.__seen = {moves: 0, presses: 0};"
                                "addEventListener('mousemove', () => window.__seen.moves++, true);"
                                "addEventListener('mousedown', () => window.__seen.presses++, true);");
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!input.HoverSelector(selector, Aside()))
                return false;
            if (!RealInput::WaitFor([&] { return PageSaw().moves > 0; }, 500))
                continue;
            if (!input.PressLeft())
                return false;
            const int movesBefore = PageSaw().moves;
            input.HoverSelector(selector, Aside());
            bool dropped = false;
            const bool settled = RealInput::WaitFor(
                [&] {
                    if (h.View().Generation() != before)
                        return true;
                    const Seen seen = PageSaw();
                    if (seen.presses > 0)
                        return true;
                    dropped = seen.moves > movesBefore;
                    return dropped;
                },
                10000);
            if (!settled)
                return false;
            if (!dropped)
                return true;
            ++droppedClicks;
        }
        return false;
    }

    // Every move of the mouse goes one pixel beside the last, so that the page sees it move.
    int Aside() { return m_aside = 1 - m_aside; }

    TempDatabase db;
    PageHarness h{{.programControllers = true, .home = db.Home()}};
    RealInput input{h};
    int droppedClicks = 0;

private:
    int m_aside = 0;
};

// 500 openings, half of them a sheet or report and half the start page again, each by a real click on the
// link a person would use. A page that shows but is never filled (its title stays the start page's, no
// user in its list) counts as blank.
TEST_F(OpeningPages, EveryOpeningUnderLoadFillsItsPage) {
    const int openings = 500;
    BusyCores busy(900);
    ASSERT_TRUE(busy.Running());
    QElapsedTimer elapsed;
    elapsed.start();
    QStringList blank;
    // Opens the target by a click on the shown page and answers whether the page was filled; a blank one is
    // left for a filled start page by the program's own way, so the next opening starts as the others do.
    auto opened = [&](const Target& target, const QString& selector, int opening) {
        EXPECT_TRUE(ClickWhenTaken(selector)) << "opening " << opening << ": the click on " << selector.toStdString()
                                              << " never reached " << h.ShownPage().toStdString();
        if (Filled(target, 15000))
            return true;
        blank << QString("%1:%2").arg(opening).arg(target.page);
        qWarning("blank opening %d: %s shows %s titled \"%s\"", opening, target.page, qPrintable(h.ShownPage()),
                 qPrintable(Title()));
        h.View().NavigateTo(h.View().ResourceUrl("START.HTM"));
        EXPECT_TRUE(Filled(kStart, 20000));
        return false;
    };
    for (int opening = 0; opening < openings && !HasFailure(); opening += 2) {
        const Target& target = kTargets[(opening / 2) % std::size(kTargets)];
        if (opened(target, QString("a[href=\"%1\"]").arg(target.link), opening))
            opened(kStart, "#home_menu", opening + 1);
    }
    qInfo("%d openings in %lld s, %d clicks made again because the page had not taken them", openings,
          elapsed.elapsed() / 1000, droppedClicks);
    EXPECT_TRUE(blank.isEmpty()) << blank.size() << " blank openings: " << blank.join(' ').toStdString();
    EXPECT_TRUE(h.dialogs.Texts().isEmpty()) << h.dialogs.Texts().join('|').toStdString();
}

} // namespace
