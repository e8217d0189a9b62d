// How fast the page bridge is: one read's round trip, a batch of writes, and the time from asking for
// a page to its controller's Load being done, against the same page with no controller at all.
#include "PageBench.h"
#include "PageHarness.h"
#include "PageTable.h"
#include "ResourceScheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A light but typical Load: read one field, write the record and fill the user list.
class BenchController : public CReportTable {
public:
    BenchController() : CReportTable("UserDB", "") {}
    void Load(const PageSource&, PageDocument& d) override {
        d.GetValue("stage");
        d.ClearOptions("AllUserCtrl");
        for (int i = 1; i <= 5; ++i)
            d.InsertOption("AllUserCtrl", QString("User %1").arg(i), QString::number(i), 1);
        d.SetValue("name", "Anna");
        d.SetValue("goal", "Run 10 km");
        d.SetValue("note", "Note");
        d.SetDisabled("First", true);
        d.SetDisabled("Prev", true);
        d.SetDisabled("Next", false);
        d.SetDisabled("Last", false);
        d.GetValue("name"); // the last write has landed when Load is done
    }
};

double PageLoadMedian(PageHarness& h, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        h.Open("BENCH_OTHER.HTM");
        times.push_back(TimeMs([&] { h.Open("BENCH_PAGE.HTM"); }));
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv) {
    RegisterPageScheme();
    QApplication application(argc, argv);
    constexpr int kRuns = 21;

    PageHarness h;
    h.Open("BENCH_PAGE.HTM");
    PageDocument& d = h.Document();

    std::vector<double> reads, batches;
    for (int run = 0; run < kRuns; ++run) {
        constexpr int kReads = 200;
        reads.push_back(TimeMs([&] {
                            for (int i = 0; i < kReads; ++i)
                                d.GetValue("name");
                        }) /
                        kReads);
        batches.push_back(TimeMs([&] {
            for (int i = 0; i < 100; ++i)
                d.SetValue("note", QString::number(i));
            d.GetValue("note");
        }));
    }

    const double without = PageLoadMedian(h, kRuns);
    BenchController controller;
    h.Serve("UserSetup", &controller);
    const double with = PageLoadMedian(h, kRuns);

    std::printf("%-48s %10s\n", "measure (median of 21 runs)", "ms");
    std::printf("%-48s %10.3f\n", "read round trip (GetValue)", Median(reads));
    std::printf("%-48s %10.3f\n", "100 writes + 1 read, one batch", Median(batches));
    std::printf("%-48s %10.3f\n", "page load to idle, no controller", without);
    std::printf("%-48s %10.3f\n", "page load to Load done, with controller", with);
    std::printf("%-48s %10.2f\n", "ratio with / without", with / without);
    return 0;
}
