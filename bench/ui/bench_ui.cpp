// From a real click to its effect, on a real X display: leaving the user page and the upper-body sheet by
// each way they offer (until the next page's load has run), and Save (until the row is stored).
// Run: xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/bench/ui/bench_ui [runs]
#include "PageBench.h"
#include "PageHarness.h"
#include "RealInput.h"

#include <QElapsedTimer>
#include <functional>

namespace {

struct Result {
    double median = 0;
    double maximum = 0;
    int failed = 0;
};

// Times `runs` clicks: `prepare` sets the page up (not timed), `click` sends the real click, and the time
// runs until `done` holds.
Result Measure(int runs, const std::function<bool()>& prepare, const std::function<bool()>& click,
               const std::function<bool()>& done) {
    std::vector<double> times;
    Result result;
    for (int i = 0; i < runs; ++i) {
        if (!prepare()) {
            ++result.failed;
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        if (!click() || !RealInput::WaitFor(done, 20000)) {
            ++result.failed;
            continue;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    result.median = Median(times);
    result.maximum = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    return result;
}

void Print(const char* what, const Result& r) {
    std::printf("%-44s median %8.1f ms   max %8.1f ms%s\n", what, r.median, r.maximum,
                r.failed ? qPrintable(QString("   (%1 failed)").arg(r.failed)) : "");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    PageHarness h({.programControllers = true, .home = bench.db.Home()});
    RealInput input(h);
    if (!input.Available()) {
        std::fprintf(stderr, "bench_ui needs an X display: run it under xvfb-run with QT_QPA_PLATFORM=xcb\n");
        return 1;
    }
    h.Open("START.HTM");
    const int runs = bench.runs;
    std::printf("%d runs each, real clicks (XTest) on %s\n", runs, qPrintable(qEnvironmentVariable("DISPLAY")));

    // The next page's load has run once the view reports a page ready after the click.
    int readySeen = 0;
    QObject::connect(&h.View(), &CExSetupView::pageReady, [&] { ++readySeen; });
    // The mouse rests on the target before the timer starts: the time is the click's, not the aim's.
    auto leave = [&](const QString& what, const char* page, const char* menu, const QString& target) {
        int readyBefore = 0;
        Print(qPrintable(what),
              Measure(
                  runs,
                  [&] {
                      if (!h.Open(page) || (menu && !input.Hover(menu)) || !input.HoverSelector(target))
                          return false;
                      readyBefore = readySeen;
                      return true;
                  },
                  [&] { return input.PressLeft(); }, [&] { return readySeen > readyBefore; }));
    };
    for (const char* page : {"USER_SETUP.HTM", "DAILYEXEC1.HTM"}) {
        const QString name = QString(page).section('.', 0, 0);
        leave(name + ": menu bar Home picture", page, nullptr, "#home_menu");
        leave(name + ": menu item Setup > Exercise", page, "setup_menu", "#menu_exercise_setup");
        leave(name + ": Home button", page, nullptr, "input[type=image][alt=Home]");
    }

    // Save: a changed field, from the click until the database holds it.
    int n = 0;
    auto save = [&](const char* what, const char* field, const QString& stored) {
        QString expected;
        Print(what, Measure(
                        runs,
                        [&] {
                            expected = QString("%1 %2").arg(field).arg(++n);
                            h.Change(field, expected);
                            return input.Hover("Save");
                        },
                        [&] { return input.PressLeft(); }, [&] { return bench.db.QueryText(stored) == expected; }));
    };
    h.Open("USER_SETUP.HTM");
    save("USER_SETUP: Save until stored", "user_goal", "select Goal from UserDB where ID = 1");
    h.Open("DAILYEXEC1.HTM");
    h.dialogs.Answer(Dialogs::Answer::Yes); // the proposal of day 1 becomes its stored plan
    h.Click("Save");
    save("DAILYEXEC1: Save until stored", "note",
         "select Note from DailyUpperBodyDB where UserID = 1 and category = 0 and day = 1");
    if (!h.dialogs.Texts().isEmpty())
        std::printf("boxes shown: %s\n", qPrintable(h.dialogs.Texts().join(" | ")));
    return 0;
}
