// Medians of Progress Across Cycles through the real host on a seeded home where a user has ten cycles of 84
// days (nine backups New Cycle left and the cycle in use), a measurement, a vital and a night's sleep every
// day: the page from navigation to all ten lines drawn, against the same page drawing the same lines from the
// values handed in by the bench with no controller; and a change of measure. Goals: at most 300 ms from the
// click, and at most 1.5 times the page drawn by its script alone. Run it by hand:
//     build/bench/charts/bench_progress [runs]
#include "BackupFiles.h"
#include "PageBench.h"
#include "PageHarness.h"
#include "ProgressReport.h"

#include <QTest>

namespace {

constexpr int kCycles = 10;
constexpr int kDays = 84;
// The start page's default user, who is shown when the page opens.
constexpr int kUser = 1;

// Every cycle drawn, with the last change's values.
QString Drawn(const QString& label) {
    return QString("document.querySelectorAll('#progressGraph polyline').length === %1 && "
                   "document.querySelectorAll('#progressTable tbody tr').length === %1 && "
                   "document.querySelector('.progress_ylabel').innerText.indexOf('%2') === 0")
        .arg(kCycles)
        .arg(label);
}

// Cycle k of the user, the rows of a new cycle only (New Cycle removed the ones before); vitals and sleep stay.
bool FillCycle(TempDatabase& db, int k) {
    bool ok = db.Exec("BEGIN") && db.Exec("delete from MeasurementDB where UserID = ?", {kUser}) &&
              db.Exec("delete from DailyUpperBodyDB where UserID = ?", {kUser});
    const QDate start = QDate(2020, 1, 6).addDays(91 * k);
    for (int day = 1; ok && day <= kDays; ++day) {
        const QDate date = start.addDays(day - 1);
        const int id = 2 * (k * kDays + day);
        ok = db.Exec("insert into MeasurementDB values (?, 22, 23, 12, 12.5, 15, 15.5, 38, ?, 15, 39, ?, ?, ' ', 0, "
                     "32, ?, ?)",
                     {date, 34 - day / 40.0, 180 - k - day / 10.0, 20 - day / 50.0, id, kUser}) &&
             db.Exec("insert into IrrMeasDB values (?, ?, ?, ?, 80, ?, 95, 180, 1, 2, 3, ' ', 0, 32)",
                     {id, kUser, date, 130 - day / 12.0 - k, 70 - k / 2.0}) &&
             db.Exec("insert into SleepDB values (?, ?, ?, '23:15:00', '06:30:00', ?, ?, 0, 0, ' ', 0, 32)",
                     {id, kUser, date, 6.5 + k / 10.0, day % 4});
        for (int category = 0; ok && category <= 1; ++category)
            ok = db.Exec("insert into DailyUpperBodyDB (day, date, ExList1, Reps, SetWeights, category, Note, "
                         "HHRecordID, RecordAttr, UserID) values (?, ?, '1,3,', '10,8,', '2,3,', ?, ' ', 0, 32, ?)",
                         {day, date, category, kUser});
    }
    return db.Exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

bool Fill(TempDatabase& db) {
    const QString name = db.QueryText("select UserName from UserDB where ID = ?", {kUser}).value_or("");
    for (int k = 0; k < kCycles; ++k) {
        if (!FillCycle(db, k))
            return false;
        const QDate closed = QDate(2020, 1, 6).addDays(91 * k + kDays);
        if (k < kCycles - 1 &&
            !db.Exec("VACUUM INTO ?", {db.Home() + '/' + BackupFiles::FileOf(BackupFiles::Name(name, kUser, closed))}))
            return false;
    }
    return true;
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

    CProgressReport progress;
    h.Serve("ProgressReport", &progress);
    bool drawn = true;
    auto drawnWith = [&] { drawn = WaitUntil(h, Drawn("Body weight")) && drawn; };
    // Once, for what the controller hands the page.
    PageLoads(h, "PROGRESS_REPORT.HTM", 1, drawnWith);
    const int points = h.Eval("document.querySelectorAll('#progressGraph circle').length").toInt();
    const QString cycles = h.Value("pNames").value_or("").split('\n').join(", ");
    const QString problems = h.Value("pProblems").value_or("").trimmed();

    // A change of measure: read from the ten files again and drawn.
    std::vector<double> changes;
    for (int n = 0; n < runs; ++n) {
        const bool pressure = n % 2 == 0;
        changes.push_back(TimeMs([&] {
            h.Change("measure", pressure ? "sysbp" : "weight");
            drawn = WaitUntil(h, Drawn(pressure ? "Blood pressure" : "Body weight")) && drawn;
        }));
    }
    h.Change("measure", "weight"); // the controller keeps the choice for the loads below
    drawn = WaitUntil(h, Drawn("Body weight")) && drawn;

    // The same page drawing the same cycles with no controller: the fields the controller wrote, handed in by
    // one script call once the page is hooked up.
    const QString drawAlone = HandInFields(h, "p", "BuildProgress()");
    PageHarness alone({.home = bench.db.Home()});
    if (!alone.Open("START.HTM"))
        return 1;

    // The two in turn, so that what else the machine is doing weighs on both alike.
    std::vector<double> withTimes, aloneTimes;
    for (int n = 0; n < runs; ++n) {
        withTimes.push_back(PageLoads(h, "PROGRESS_REPORT.HTM", 1, drawnWith).front());
        aloneTimes.push_back(PageLoads(alone, "PROGRESS_REPORT.HTM", 1, [&] {
                                 alone.Eval(drawAlone);
                                 drawn = WaitUntil(alone, Drawn("Body weight")) && drawn;
                             }).front());
    }
    const double with = Median(withTimes);
    const double pageAlone = Median(aloneTimes);

    std::printf("| operation | runs | median ms |\n|---|---|---|\n");
    std::printf("| progress across cycles: page load to ten cycles of 84 days drawn | %d | %.1f |\n", runs, with);
    std::printf("| progress across cycles: the same lines drawn by the page with no controller | %d | %.1f |\n", runs,
                pageAlone);
    std::printf("| progress across cycles: change of measure, ten cycles read and drawn again | %d | %.1f |\n", runs,
                Median(changes));
    std::printf("page load with controller: %.1f ms (goal: at most 300); with controller / drawn alone: %.2f (goal: at "
                "most 1.5); slowest load: %.1f ms\n",
                with, with / pageAlone, *std::max_element(withTimes.begin(), withTimes.end()));
    std::printf("cycles: %s%s\n", qPrintable(cycles), problems.isEmpty() ? "" : qPrintable("; " + problems));
    std::printf("points drawn: %d (%d cycles of %d days); every page drawn: %s; boxes shown: %zu\n", points, kCycles,
                kDays, drawn ? "yes" : "no", h.dialogs.Boxes().size() + alone.dialogs.Boxes().size());
    return drawn ? 0 : 1;
}
