// Medians of the graph pages and the entry reports through the real host on a seeded home, for a user
// with a full cycle of 84 records in each table: the body measurement graph page from navigation to its
// overview drawn, against the same page loaded with no controller in the same run (bare, and drawing the
// same graphs from the data handed in by the bench); a change of user while a graph is shown large; and
// the vital and sleep graph pages and reports. Run it by hand:
//     build/bench/charts/bench_charts [runs]
#include "ChartReport.h"
#include "PageBench.h"
#include "PageHarness.h"

#include <QTest>

namespace {

constexpr int kRecords = 84;

// The program's controller, its Load's start noted: the bench times from there to the overview drawn,
// without a read of its own that the program would not make.
class TimedChartReport : public CChartReport {
public:
    void Load(const PageSource& source, PageDocument& document) override {
        loadStart.start();
        CChartReport::Load(source, document);
    }
    QElapsedTimer loadStart;
};

// Until the script has drawn the last small graph of the page (or the large one).
bool WaitDrawn(PageHarness& h, const QString& selector) {
    const QString script = QString("document.querySelectorAll('%1').length > 0").arg(selector);
    return WaitUntil(h, script);
}

bool Fill(TempDatabase& db) {
    bool ok = db.Exec("insert into UserDB values (2, 'Bea', 'g', 0, 78)");
    for (int n = 0; n < kRecords; ++n) {
        const QString date = QDate(2024, 1, 1).addDays(n).toString(Qt::ISODate);
        const int id = 2 * n + 2;
        for (int user = 1; user <= 2; ++user) {
            const double grow = n / 10.0 + user;
            ok = ok &&
                 db.Exec("insert into MeasurementDB values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', 0, 32, ?, ?)",
                         {date, 22 + grow, 23 + grow, 12 + grow, 12.5 + grow, 15 + grow, 15.5 + grow, 38 + grow,
                          32 - grow, 15 + grow, 39 - grow, 170 - grow, 18 - grow / 10, id + 200 * user, user}) &&
                 db.Exec("insert into IrrMeasDB values (?, ?, ?, ?, 80, 60, 95.5, 180, 1, 2, 3, ' ', 0, 32)",
                         {id + 200 * user, user, date, 120 + n % 7}) &&
                 db.Exec("insert into SleepDB values (?, ?, ?, '23:15:00', '06:30:00', 7.25, ?, 0, 0, ' ', 0, 32)",
                         {id + 200 * user, user, date, n % 4});
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    const int runs = bench.runs;
    PageHarness h({.home = bench.db.Home()});
    if (!h.Open("START.HTM") || !Fill(bench.db))
        return 1;

    // The body measurement graph page without a controller, then with the program's own.
    // Both runs end on the same question to the page: without a controller, the last graph's (empty) place.
    bool drawn = true;
    const double without =
        Median(PageLoads(h, "CHART_REPORT.HTM", runs, [&] { drawn = WaitDrawn(h, "#graphCALF") && drawn; }));
    TimedChartReport charts;
    h.Serve("ChartReport", &charts);
    std::vector<double> loads;
    const std::vector<double> withTimes = PageLoads(h, "CHART_REPORT.HTM", runs, [&] {
        drawn = WaitDrawn(h, "#graphCALF .graph_bars > div") && drawn;
        loads.push_back(charts.loadStart.nsecsElapsed() / 1e6);
    });
    const double with = Median(withTimes);
    const int bars = h.Eval("document.querySelectorAll('.graph_bars > div').length").toInt();

    // The same page drawing the same graphs with no controller: the fields the controller wrote, handed
    // in by one script call once the page is hooked up. Against this, what is left is the controller's
    // own share: its reads of the database and its traffic with the page.
    const QString drawAlone = HandInFields(h, "g", "BuildGraph()");
    PageHarness alone({.home = bench.db.Home()});
    if (!alone.Open("START.HTM"))
        return 1;
    const double pageAlone = Median(PageLoads(alone, "CHART_REPORT.HTM", runs, [&] {
        alone.Eval(drawAlone);
        drawn = WaitDrawn(alone, "#graphCALF .graph_bars > div") && drawn;
    }));
    const int barsAlone = alone.Eval("document.querySelectorAll('.graph_bars > div').length").toInt();

    // A change of user while the thigh graph is shown large: read, fill and drawn again.
    h.Click("graphTHIGH");
    std::vector<double> userChanges;
    for (int n = 0; n < runs; ++n) {
        const QString user = n % 2 == 0 ? "2" : "1";
        userChanges.push_back(TimeMs([&] {
            h.Change("AllUserCtrl", user);
            drawn = WaitDrawn(h, "#graphDIV .graph_bars > div") && drawn;
        }));
    }
    const int largeBars = h.Eval("document.querySelectorAll('#graphDIV .graph_bars > div').length").toInt();

    // The vital and sleep pages with the program's own controllers.
    PageHarness all({.programControllers = true, .home = bench.db.Home()});
    if (!all.Open("START.HTM"))
        return 1;
    struct Page {
        const char* page;
        const char* drawn;
    };
    const Page pages[] = {{"VITAL_CHART_REPORT.HTM", "#graphARM .graph_bars > div"},
                          {"SLEEP_CHART_REPORT.HTM", "#graphQuality .graph_bars > div"},
                          {"VITAL_MEASUREMENT_REPORT.HTM", "#date:not(:empty)"},
                          {"SLEEP_MEASUREMENT_REPORT.HTM", "#date:not(:empty)"}};
    std::vector<std::pair<QString, double>> others;
    for (const Page& page : pages)
        others.emplace_back(
            page.page, Median(PageLoads(all, page.page, runs, [&] { drawn = WaitDrawn(all, page.drawn) && drawn; })));

    std::printf("| operation | runs | median ms |\n|---|---|---|\n");
    std::printf("| body graphs: page load, no controller | %d | %.1f |\n", runs, without);
    std::printf("| body graphs: page load to the overview drawn (84 measurements) | %d | %.1f |\n", runs, with);
    std::printf("| body graphs: from its controller's Load to the overview drawn | %d | %.1f |\n", runs, Median(loads));
    std::printf("| body graphs: page load, the same graphs drawn with no controller | %d | %.1f |\n", runs, pageAlone);
    std::printf("| body graphs: change of user, large thigh graph drawn again | %d | %.1f |\n", runs,
                Median(userChanges));
    for (const auto& [page, median] : others)
        std::printf("| %s: page load to drawn (84 records) | %d | %.1f |\n", qPrintable(page.toLower()), runs, median);
    std::printf("overview with controller / without: %.2f (goal: at most 1.5); slowest load with controller: %.1f ms\n",
                with / without, *std::max_element(withTimes.begin(), withTimes.end()));
    std::printf("overview with controller / the same graphs with no controller: %.2f\n", with / pageAlone);
    std::printf(
        "bars in the overview: %d (with no controller: %d), in the large thigh graph: %d; every page drawn: %s; "
        "boxes shown: %zu\n",
        bars, barsAlone, largeBars, drawn ? "yes" : "no", h.dialogs.Boxes().size() + all.dialogs.Boxes().size());
    return 0;
}
