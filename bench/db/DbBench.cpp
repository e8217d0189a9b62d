// korvel_db_bench [iterations]: medians of the database operations behind the pages, measured through the
// real driver on a seeded temporary database.

#include "FakePage.h"
#include "PageTable.h"
#include "TempDatabase.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// Times each call of `operation` on the steady clock and passes it the run's index, so an
// operation can vary what it touches from run to run. main never asks for fewer than five runs.
double MedianMicroseconds(int iterations, const std::function<void(int)>& operation) {
    std::vector<double> samples;
    samples.reserve(iterations);
    for (int i = 0; i < iterations; ++i) {
        const auto start = std::chrono::steady_clock::now();
        operation(i);
        samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // nth_element orders only enough to put the middle sample in place. With an even count this
    // takes the upper of the two middle samples: for 200 runs it is index 100. Median in Timing.h
    // averages the two instead.
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

void Print(const char* what, int iterations, double median) {
    std::printf("| %-58s | %6d | %10.1f |\n", what, iterations, median);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A number given below five, or text that atoi reads as 0, becomes five runs.
    const int n = argc > 1 ? std::max(5, atoi(argv[1])) : 200;
    TempDatabase db(TempDatabase::Content::Seeded);
    if (!db.IsReady()) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(db.Error()));
        return 1;
    }
    // A user with a full cycle of upper-body plans and actuals, as a page switch sees it.
    db.Exec("INSERT INTO UserDB VALUES (1, 'Bench', 'goal', 0, 32)");
    // One transaction around the 168 inserts (84 days × 2 categories), so they are not committed
    // one by one.
    db.Exec("BEGIN");
    // The date is date('2024-01-01', '+N days') with N = day - 1, so day 1 falls on the first of
    // the month and day 84 on the 84th day from it.
    for (int day = 1; day <= 84; ++day)
        for (int category = 0; category <= 1; ++category)
            db.Exec("INSERT INTO DailyUpperBodyDB VALUES (?, date('2024-01-01', ?), '07:00:00', '08:00:00', '1,3,', "
                    "'5,7,', '10,10,', '50,50,', '60,60,', '1,1,', ?, ' ', 0, 32, 1)",
                    {day, QString("+%1 days").arg(day - 1), category});
    db.Exec("COMMIT");

    FakePage page;
    CPageTable sheet("DailyUpperBodyDB", " where UserID = 1 and category = 0 and day = 1");
    CPageTable foods("USDADB", "");
    // Fixed seed 7, so every run fetches the same sequence of positions.
    std::mt19937 random(7);

    std::printf("| %-58s | %6s | %10s |\n", "operation", "runs", "median µs");
    std::printf("|%s|%s|%s|\n", std::string(60, '-').c_str(), std::string(8, '-').c_str(),
                std::string(12, '-').c_str());
    // `1 + i % 84` steps through days 1 to 84 and starts again at day 1 after run 84.
    Print("page switch: count + select, one day of one user", n, MedianMicroseconds(n, [&](int i) {
              sheet.Open("DailyUpperBodyDB",
                         QString(" where UserID = 1 and category = 0 and day = %1").arg(1 + i % 84));
          }));
    Print("page switch: count + select, a user's 84 plans by day", n, MedianMicroseconds(n, [&](int) {
              sheet.Open("DailyUpperBodyDB", " where UserID = 1 and category = 0 order by day");
          }));
    // Only a tenth of the runs, and at least five, because each run opens the whole food table.
    Print("page switch: count + select, the whole food table (8148)", std::max(5, n / 10),
          MedianMicroseconds(std::max(5, n / 10), [&](int) { foods.Open("USDADB", ""); }));
    // Positions run from 1 to 8148, one random table row per fetch.
    Print("fetch by absolute position, food table snapshot", n * 10,
          MedianMicroseconds(n * 10, [&](int) { foods.FetchRow(1 + int(random() % 8148)); }));
    // The 84-plan selection is reopened and row 10 fetched, so the updates below all go to that
    // one row's rowid.
    sheet.Open("DailyUpperBodyDB", " where UserID = 1 and category = 0 order by day");
    sheet.FetchRow(10);
    const qint64 rowId = sheet.CurrentRowId();
    Print("keyed update: rowid + key (one column, attribute rule)", n, MedianMicroseconds(n, [&](int i) {
              CRecordValues values;
              values.Set("Note", QString("note %1").arg(i));
              sheet.UpdateRecord(rowId, values);
          }));
    Print("save: keyed update + re-open + find the row", n, MedianMicroseconds(n, [&](int i) {
              CRecordValues values;
              values.Set("Note", QString("again %1").arg(i));
              sheet.StoreRecord(values, "");
          }));
    CPageTable exercises("ExSetupDB", "");
    Print("NewId on the exercise catalogue", n, MedianMicroseconds(n, [&](int) { exercises.NewId(); }));
    // The selector is filled into the fake page, with an empty first argument.
    Print("user selector fill (one user)", n,
          MedianMicroseconds(n, [&](int) { exercises.FillUserSelector({}, page); }));
    return 0;
}
