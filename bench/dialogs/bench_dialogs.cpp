// How long the dialogs of the desktop take to open: the tip of the day (its own connection, the count
// and one tip on the seeded database) and the about and utility dialogs until their page has loaded.
// Run: QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 build/bench/dialogs/bench_dialogs [runs]
#include "PageBench.h"
#include "PageHarness.h"
#include "QtDialogs.h"
#include "TipDlg.h"
#include "Utilities.h"

#include <QTest>

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    PageHarness h{{.home = bench.db.Home()}};

    std::vector<double> tip;
    for (int i = 0; i < bench.runs; ++i)
        tip.push_back(TimeMs([] {
            CTipDlg dialog;
            dialog.NextTip();
        }));

    const auto pageDialog = [&](Dialogs::Modal which) {
        std::vector<double> times;
        int failed = 0;
        for (int i = 0; i < bench.runs; ++i) {
            const double ms = TimeMs([&] {
                std::unique_ptr<CUtilities> dialog = QtDialogs::PageDialog(&h.Frame(), which);
                dialog->show();
                if (!QTest::qWaitFor([&] { return dialog->Loaded(); }, 15000))
                    ++failed;
            });
            times.push_back(ms);
        }
        return std::make_pair(Median(times), failed);
    };
    const auto about = pageDialog(Dialogs::Modal::About);
    const auto utility = pageDialog(Dialogs::Modal::Utilities);

    std::printf("| dialog | median ms (%d runs) | not loaded |\n|---|---|---|\n", bench.runs);
    std::printf("| tip of the day, opened and one Next Tip | %.2f | - |\n", Median(tip));
    std::printf("| About Korvel, until ABOUT.HTM has loaded | %.1f | %d |\n", about.first, about.second);
    std::printf("| Utility, until UTILITIES.HTM has loaded | %.1f | %d |\n", utility.first, utility.second);
    return about.second + utility.second == 0 ? 0 : 1;
}
