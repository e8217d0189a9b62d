// Medians of the sheets' everyday operations on a seeded home, through the real host: on the upper-body
// sheet a day change that builds and shows a proposal and a save of a stored day; on the vital
// measurement and sleep sheets, with a few dozen records each, a move to the next record and a save of
// the shown one. Run it by hand:
//     build/bench/sheets/bench_sheets [runs]
#include "PageBench.h"
#include "PageHarness.h"

int main(int argc, char** argv) {
    SeededPageBench bench(argc, argv);
    if (!bench.Ready())
        return 1;
    const int runs = bench.runs;
    TempDatabase& db = bench.db;
    PageHarness h({.programControllers = true, .home = db.Home()});
    if (!h.Open("START.HTM") || !h.Open("DAILYEXEC1.HTM"))
        return 1;

    // Day changes between two proposals: each leaves a proposal (answered No) and builds the next one.
    std::vector<double> dayChange;
    for (int n = 0; n < runs; ++n) {
        h.dialogs.Answer(Dialogs::Answer::No);
        QElapsedTimer timer;
        timer.start();
        h.Change("day", n % 2 == 0 ? "5" : "10");
        dayChange.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Saves of a stored day.
    h.dialogs.Answer(Dialogs::Answer::No);
    h.Change("day", "1");
    h.Change("status", "1");
    std::vector<double> save;
    for (int n = 0; n < runs; ++n) {
        h.Change("reps1", QString::number(10 + n % 5));
        QElapsedTimer timer;
        timer.start();
        h.Click("Save");
        save.push_back(timer.nsecsElapsed() / 1e6);
    }
    const bool stored = db.QueryInt("select count(*) from DailyUpperBodyDB where day = 1").value_or(0) == 1;
    const size_t workoutBoxes = h.dialogs.Boxes().size();

    // The entry sheets: a move to the next record, and a save of the record shown.
    struct EntryPage {
        const char* page;
        const char* table;
        const char* row; // the values after ID and UserID
        const char* field;
        const char* label;
    };
    const EntryPage entryPages[] = {
        {"OPTMEASUREMENTS.HTM", "IrrMeasDB", "'2024-03-01', 120, 80, 60, 95, 180, 0, 0, 0, 'note', 0, 32", "sysBP",
         "vital measurements"},
        {"SLEEP.HTM", "SleepDB", "'2024-03-01', '23:00:00', '06:00:00', 7, 0, 0, 0, 'note', 0, 32", "totalSleep",
         "sleep"},
    };
    constexpr int kRecords = 40;
    std::vector<std::pair<QString, double>> entryMedians;
    QStringList entrySaved;
    for (const EntryPage& entry : entryPages) {
        for (int id = 1; id <= kRecords; ++id)
            db.Exec(QString("insert into %1 values (%2, 1, %3)").arg(entry.table).arg(id * 2 + 1).arg(entry.row));
        if (!h.Open(entry.page))
            return 1;
        // The sheet has loaded once it has written the count.
        while (h.Eval("document.getElementById('tot_meas').innerText").toString().isEmpty())
            h.WaitIdle(50);
        std::vector<double> next;
        for (int n = 0; n < runs; ++n) {
            QElapsedTimer timer;
            timer.start();
            h.Change("MeasureNo", QString::number((n + 1) % kRecords + 1));
            next.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::vector<double> saves;
        for (int n = 0; n < runs; ++n) {
            h.Change(entry.field, QString::number(5 + n % 5));
            QElapsedTimer timer;
            timer.start();
            h.Click("Save");
            saves.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Every save above changed a record from the handheld, so it is marked changed.
        entrySaved << QString("%1 %2")
                          .arg(entry.table)
                          .arg(db.QueryInt(QString("select count(*) from %1 where Attribute = 85").arg(entry.table))
                                   .value_or(0));
        entryMedians.emplace_back(QString(entry.label) + ": move to the next record", Median(next));
        entryMedians.emplace_back(QString(entry.label) + ": save of the shown record", Median(saves));
    }

    std::printf("| operation | runs | median ms |\n|---|---|---|\n");
    std::printf("| upper body: day change to a new proposal | %d | %.1f |\n", runs, Median(dayChange));
    std::printf("| upper body: save of a stored day | %d | %.1f |\n", runs, Median(save));
    for (const auto& [label, median] : entryMedians)
        std::printf("| %s | %d | %.1f |\n", qPrintable(label), runs, median);
    std::printf("boxes shown: %zu, stored row present: %s\n", workoutBoxes, stored ? "yes" : "no");
    std::printf("entry sheet boxes shown: %zu, rows marked changed: %s\n", h.dialogs.Boxes().size() - workoutBoxes,
                qPrintable(entrySaved.join(", ")));
    return 0;
}
