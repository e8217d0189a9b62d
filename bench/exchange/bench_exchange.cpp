// Medians of export and import for five users with a whole 84-day cycle each (every sheet both as plan and
// actual, the meal days with their lists and portions, 12 measurements, vitals and sleep records), through the
// real driver on seeded temporary homes. Run it by hand:
//     build/bench/exchange/bench_exchange [runs]
#include "CsvFile.h"
#include "CycleFixture.h"
#include "DataExport.h"
#include "DataImport.h"
#include "TableCursor.h"
#include "TempDatabase.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Prints one row of the results table. The last column is empty unless `more` is given.
void Row(const char* what, int runs, double median, const QString& more = {}) {
    std::printf("| %-46s | %5d | %10.1f | %-24s |\n", what, runs, median, qPrintable(more));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // At least one run; 11 when no count is given.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    QTemporaryDir out;
    const QString csv = out.filePath("csv");
    std::vector<double> csvTimes, xlsxTimes, importTimes, prepareTimes, previewTimes;
    int exported = 0, written = 0, databaseRows = 0;
    {
        TempDatabase db(TempDatabase::Content::Seeded);
        // `failure` carries the first error, and the loop stops arranging users once it is set.
        QString failure = db.IsReady() ? CycleFixture::ArrangeMealCatalogue(db) : db.Error();
        for (int user = 1; user <= 5 && failure.isEmpty(); ++user) {
            const CycleFixture::Cycle cycle{user, QString("User %1").arg(user)};
            failure = CycleFixture::Arrange(db, cycle);
            if (failure.isEmpty())
                failure = CycleFixture::FillEveryColumn(db, cycle);
        }
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "the home could not be arranged: %s\n", qPrintable(failure));
            return 1;
        }
        CTableCursor cursor("UserDB", "");
        for (int run = 0; run < runs; ++run) {
            Exchange::ExportResult result;
            // Both formats are exported on each run. `result` keeps the XLSX export's outcome, so
            // the error check and the row count come from it.
            csvTimes.push_back(TimeMs(
                [&] { result = Exchange::Export(cursor.Connection(), csv, std::nullopt, Exchange::Format::Csv); }));
            xlsxTimes.push_back(TimeMs([&] {
                result =
                    Exchange::Export(cursor.Connection(), out.filePath("xlsx"), std::nullopt, Exchange::Format::Xlsx);
            }));
            if (!result.error.isEmpty()) {
                std::fprintf(stderr, "the export failed: %s\n", qPrintable(result.error));
                return 1;
            }
            exported = result.rows;
        }
    }
    TempDatabase fresh(TempDatabase::Content::Seeded);
    CTableCursor cursor("UserDB", "");
    // Clearing these tables before each run leaves every CSV row new to the home, so each run
    // writes the same rows.
    for (int run = 0; run < runs; ++run) {
        // Every run imports into the template's content, so every row is new.
        for (const char* table :
             {"UserDB", "UserMoreInfoDB", "MealsSetupDB", "DailyUpperBodyDB", "DailyLowerBodyDB", "DailyAerobicsDB",
              "DailyMealsDB", "MealExtDB", "MealPortionsDB", "MeasurementDB", "MeasExtDB", "IrrMeasDB", "SleepDB"})
            fresh.Exec(QString("DELETE FROM ") + table);
        Exchange::CDataImport import;
        QString failure;
        QElapsedTimer timer;
        // One timer spans both steps. `prepareTimes` is read after Prepare, and `importTimes`
        // after Apply, so the import figure includes the preparing.
        timer.start();
        if (!import.Prepare(cursor, csv))
            failure = import.Errors().join("; ");
        prepareTimes.push_back(timer.nsecsElapsed() / 1e6);
        // Apply runs only when Prepare succeeded.
        if (failure.isEmpty())
            failure = import.Apply(cursor, {});
        importTimes.push_back(timer.nsecsElapsed() / 1e6);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "the import failed: %s\n", qPrintable(failure));
            return 1;
        }
        written = import.Writes();
        databaseRows = import.DatabaseRowsWritten();
        // The same files again: read, checked and compared, nothing to write.
        Exchange::CDataImport again;
        // Prepares the same files against the home just filled. Every row should match, so any
        // write counted is a failure.
        previewTimes.push_back(TimeMs([&] { again.Prepare(cursor, csv); }));
        if (again.Writes() != 0) {
            std::fprintf(stderr, "the second import would write %d rows\n", again.Writes());
            return 1;
        }
    }
    std::printf("| %-46s | %5s | %10s | %-24s |\n|%s|%s|%s|%s|\n", "five users' whole cycles", "runs", "median ms", "",
                std::string(48, '-').c_str(), std::string(7, '-').c_str(), std::string(12, '-').c_str(),
                std::string(26, '-').c_str());
    Row("export to CSV", runs, Median(csvTimes), QString("%1 rows").arg(exported));
    Row("export to XLSX", runs, Median(xlsxTimes), QString("%1 rows").arg(exported));
    // Rates divide rows by the median in seconds. For example, 20000 rows in a 250 ms median gives
    // 80000 rows/s.
    const double import = Median(importTimes);
    Row("import of the CSV files into a new home", runs, import,
        QString("%1 rows/s").arg(qRound(written / (import / 1000))));
    // What the files hold: a strength day is a row per set there, so its files have many more rows than the
    // database gets.
    qsizetype fileRows = 0;
    // Counts the data rows of each CSV file, which is its parsed rows less the header row. The max
    // keeps an empty file at 0.
    for (const QFileInfo& file : QDir(csv).entryInfoList({"*.csv"}, QDir::Files)) {
        QFile in(file.filePath());
        if (in.open(QIODevice::ReadOnly))
            fileRows += std::max<qsizetype>(0, Csv::Parse(in.readAll()).rows.size() - 1);
    }
    // These rates reuse the same import median, with a different row count for each.
    Row("  the same, rows of the CSV files read", runs, import,
        QString("%1 rows/s (%2)").arg(qRound(fileRows / (import / 1000))).arg(fileRows));
    Row("  the same, database rows written", runs, import,
        QString("%1 rows/s (%2)").arg(qRound(databaseRows / (import / 1000))).arg(databaseRows));
    Row("  of which reading and checking the files", runs, Median(prepareTimes));
    Row("the same import again (preview, all unchanged)", runs, Median(previewTimes));
    return 0;
}
