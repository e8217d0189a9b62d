// The program side of the new-cycle kill runs: starts as the program does (start-up recovery included),
// runs one operation of the New Cycle page on the home it is started in, says each step it passes on
// standard output, and ends itself with SIGKILL on reaching the step it was given. Every box is answered
// Yes (or OK); the error boxes it showed go to standard error. Today is 7 March 2006.
//
//     korvel_cycle_runner REGISTRY new-cycle USER [STOP]
//     korvel_cycle_runner REGISTRY view BACKUP [STOP]           (ends in backup mode, as a quit there does)
//     korvel_cycle_runner REGISTRY view-restore BACKUP [STOP]
//
// Exit code 0 when no error box was shown.
#include "BackupMode.h"
#include "Clock.h"
#include "FakePage.h"
#include "NewCycle.h"
#include "Registry.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 4)
        return 64;
    Registry::UseFile(QString::fromLocal8Bit(argv[1]));
    const QByteArray operation = argv[2];
    const QString subject = QString::fromLocal8Bit(argv[3]);
    const QString stop = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    RecordingDialogs dialogs;
    Dialogs::Install(&dialogs);
    Clock::Fix(QDateTime(QDate(2006, 3, 7), QTime(9, 30)));

    CBackupMode::InstallStartupRecovery();
    CNewCycle cycle;
    FakePage page;
    page.AddSelect("AllUserCtrl");
    page.AddSelect("backup");
    page.AddInput("AllUserCtrl", subject);
    page.AddInput("backup", subject);
    cycle.SetProgress([&](const QString& step) {
        std::printf("%s\n", qPrintable(step));
        std::fflush(stdout);
        if (step == stop)
            std::raise(SIGKILL);
    });
    std::printf("ready\n");
    std::fflush(stdout);

    if (operation == "new-cycle") {
        cycle.CreateNewCycle({}, page);
    } else if (operation == "view" || operation == "view-restore") {
        cycle.View({}, page);
        if (operation == "view-restore")
            cycle.View({}, page);
    } else {
        return 64;
    }
    int errors = 0;
    for (const RecordingDialogs::Box& box : dialogs.boxes) {
        if (box.icon != Dialogs::Icon::Error)
            continue;
        std::fprintf(stderr, "error box: %s\n", qPrintable(box.text));
        ++errors;
    }
    return errors == 0 ? 0 : 1;
}
