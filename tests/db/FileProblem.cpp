// Says what DatabaseFile::Problem finds in FILE, in a process of its own, so that a test can give it a
// driver list of its own (the driver manager reads the list's folder once per process).
//
//     korvel_file_problem FILE
//
// Prints the sentence for the user, or nothing when the file is sound.
#include "DatabaseFile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 64;
    if (const std::optional<QString> problem = DatabaseFile::Problem(QString::fromLocal8Bit(argv[1])))
        std::printf("%s\n", problem->toUtf8().constData());
    return 0;
}
