#pragma once

// What the page benchmarks share: their timing and, for benchmarks on real data, the application with
// the program's page scheme and a seeded home.

#include "PageHarness.h"
#include "ResourceScheme.h"
#include "TempDatabase.h"
#include "Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// Navigations from the start page to `page`, each timed until the page is hooked up and idle and then
// until `shown`, when given, has seen it done (drawn, filled).
inline std::vector<double> PageLoads(PageHarness& h, const QString& page, int runs,
                                     const std::function<void()>& shown = {}) {
    std::vector<double> times;
    for (int n = 0; n < runs; ++n) {
        h.Open("START.HTM");
        times.push_back(TimeMs([&] {
            h.Open(page);
            if (shown)
                shown();
        }));
    }
    return times;
}

// The page scheme must be known before the application exists, and the application before the pages.
inline bool RegisterPageScheme() {
    ResourceScheme::RegisterScheme();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}

// The application and a seeded home; the first argument, when given, is the number of runs.
struct SeededPageBench {
    SeededPageBench(int& argc, char** argv)
        : registered(RegisterPageScheme()), application(argc, argv),
          runs(argc > 1 ? std::max(1, std::atoi(argv[1])) : 21) {}

    // False, having said why, when the home could not be made.
    bool Ready() {
        if (!db.IsReady())
            std::fprintf(stderr, "%s\n", qPrintable(db.Error()));
        return db.IsReady();
    }

    bool registered;
    QApplication application;
    int runs;
    TempDatabase db{TempDatabase::Content::Seeded};
};
