// The saving side of the kill runs: saves one user through the user setup page's controller and one
// workout-sheet row through the cursor the sheets write with, over and over, each save a new generation,
// and says on standard output which generation each save committed. The kill run ends it with SIGKILL at
// a random moment and then looks at what the database holds.
//
//     korvel_crash_saver FIRST_GENERATION     (in the home, with ODBCINI naming its data source)
#include "CrashRecords.h"
#include "FakePage.h"
#include "UserDB.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 64;
    RecordingDialogs dialogs;
    Dialogs::Install(&dialogs);

    FakePage page;
    for (const char* input : {"error_found", "save_move", "user_goal", "gender", "month", "year", "cday"})
        page.AddInput(input);
    page.SetValue("error_found", "0");
    CUserSetup user;
    user.Load({}, page);
    CPageTable sheet(CrashRecords::SheetTable, CrashRecords::SheetFilter);
    std::printf("ready\n");
    std::fflush(stdout);

    for (qint64 generation = QByteArray(argv[1]).toLongLong();; ++generation) {
        const CrashRecords::UserRecord u = CrashRecords::UserOf(generation);
        page.SetAttribute("PFCombotxt_text", "value", u.name);
        page.SetValue("user_goal", u.goal);
        page.SetValue("gender", QString::number(u.salutation));
        page.SetValue("month", QString::number(u.birth.month()));
        page.SetValue("year", QString::number(u.birth.year()));
        page.SetValue("cday", QString::number(u.birth.day()));
        if (user.Save({}, page) != 0 || !dialogs.boxes.isEmpty()) {
            std::fprintf(stderr, "the user save failed: %s\n",
                         qPrintable(dialogs.boxes.isEmpty() ? QString("refused") : dialogs.boxes.first().text));
            return 2;
        }
        std::printf("user %lld\n", generation);
        std::fflush(stdout);

        sheet.Reopen();
        if (!sheet.FetchRow(1) || !sheet.StoreRecord(CrashRecords::SheetValues(generation), "The sheet")) {
            std::fprintf(stderr, "the sheet save failed: %s\n", qPrintable(sheet.LastWriteStatus().Text()));
            return 3;
        }
        std::printf("sheet %lld\n", generation);
        std::fflush(stdout);
    }
}
