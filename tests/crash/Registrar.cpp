// The program side of the registration kill runs: registers the data source NAME for FILE_A and FILE_B in
// turn, in the user's data-source file that ODBCINI names, until it is killed. Says "ready" on standard
// output before the first registration.
//
//     korvel_registrar NAME FILE_A FILE_B
//
// Exit code 1 (with the reason on standard error) when a registration fails.
#include "DataSource.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 64;
    const QString name = QString::fromLocal8Bit(argv[1]);
    const QString files[] = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        for (const QString& file : files) {
            if (!DataSource::Register(name, file)) {
                std::fprintf(stderr, "%s\n", qPrintable(DataSource::LastError()));
                return 1;
            }
        }
    }
}
