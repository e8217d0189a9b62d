// korvel-demo: the demo home outside the program.
//   korvel-demo pictures DIR               draws the measurement photos (at build time)
//   korvel-demo home DIR [YYYY-MM-DDTHH:MM:SS]
//                                          seeds DIR from the template and fills it as "korvel --demo" does,
//                                          at that time or now (the same time gives the same home)
// The data source the program registers while it puts the earlier cycle away goes to a file of its own,
// never into the user's.
#include "DemoHome.h"
#include "HomeFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    // No GUI application: the pictures are drawn without fonts, so the tool needs no display.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString error;
    if (args.size() == 3 && args[1] == "pictures") {
        if (!DemoHome::DrawPictures(args[2], &error)) {
            std::fprintf(stderr, "korvel-demo: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    if ((args.size() == 3 || args.size() == 4) && args[1] == "home") {
        const QDateTime now =
            args.size() == 4 ? QDateTime::fromString(args[3], Qt::ISODate) : QDateTime::currentDateTime();
        if (!now.isValid()) {
            std::fprintf(stderr, "korvel-demo: %s is not a time (YYYY-MM-DDTHH:MM:SS)\n", qPrintable(args[3]));
            return 2;
        }
        const QString home = QDir(args[2]).absolutePath();
        if (!HomeFolder::Seed(home, &error) || !DemoHome::Fill(home, now, DemoHome::PictureFolder(), &error)) {
            std::fprintf(stderr, "korvel-demo: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("demo home %s, today is day %d of the cycle\n", qPrintable(home), DemoHome::TodayDay);
        return 0;
    }
    std::fprintf(stderr, "usage: korvel-demo pictures DIR | korvel-demo home DIR [YYYY-MM-DDTHH:MM:SS]\n");
    return 2;
}
