// Shows one page with the program's own controllers on a home folder and saves what a user would see:
//     korvel_page_shot HOME PAGE OUT.png [WIDTH HEIGHT] [SCRIPT]
// SCRIPT, when given, runs in the page first (for example to open a menu); what it gives back is printed,
// so that "document.documentElement.outerHTML" shows the page as the controllers see it, to compare two
// builds of a page. Used to look at pages while working on them; the home keeps its database, so the
// shot shows real data.
#include "PageHarness.h"
#include "ResourceScheme.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    ResourceScheme::RegisterScheme();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: korvel_page_shot HOME PAGE OUT.png [WIDTH HEIGHT] [SCRIPT]\n");
        return 2;
    }
    PageHarness h({.programControllers = true, .home = args[1]});
    if (args.size() >= 6)
        h.Frame().resize(args[4].toInt(), args[5].toInt());
    if (!h.Open("START.HTM") || (args[2].toUpper() != "START.HTM" && !h.Open(args[2]))) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    if (args.size() >= 7) {
        const QVariant value = h.Eval(args[6]);
        if (value.isValid() && !value.isNull())
            std::printf("%s\n", qPrintable(value.toString()));
    }
    QTest::qWait(500); // pictures and layout settle
    if (!h.View().WebView()->grab().save(args[3])) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    for (const auto& box : h.dialogs.Boxes())
        std::fprintf(stderr, "message box: %s\n", qPrintable(box.text));
    return 0;
}
