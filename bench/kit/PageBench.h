#pragma once

// What the page benchmarks share: their timing and, for benchmarks on real data, the application with
// the program's page scheme and a seeded home.

#include "PageHarness.h"
#include "ResourceScheme.h"
#include "TempDatabase.h"
#include "Timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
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

// Until `script` answers true in the page; false after ten seconds.
inline bool WaitUntil(PageHarness& h, const QString& script) {
    QElapsedTimer waited;
    waited.start();
    while (!h.Eval(script).toBool()) {
        if (waited.elapsed() > 10000)
            return false;
        QTest::qWait(1);
    }
    return true;
}

// A script that gives another copy of the page the hidden fields `from` shows now (those whose names start
// with `prefix`), as the controller wrote them, and then runs `draw`: the page drawing the same values with no
// controller, the measure a controller's own share is taken against.
inline QString HandInFields(PageHarness& from, const QString& prefix, const QString& draw) {
    const QString fields = from.Eval(QString(R"(JSON.stringify(Array.prototype.map.call(
        document.querySelectorAll('input[type=hidden][name^=%1]'), function (f) { return [f.name, f.value]; })))")
                                         .arg(prefix))
                               .toString();
    return QString(R"((function (fields) {
        fields.forEach(function (f) { document.getElementsByName(f[0])[0].value = f[1]; });
        %1;
    })(%2))")
        .arg(draw, fields);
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
