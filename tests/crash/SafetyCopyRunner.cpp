// The program side of the safety-copy tests, in a process of its own so that it can be killed or write
// while another process copies.
//
//     korvel_safety_copy_runner copy HOME      keeps safety copies of HOME's database over and over
//     korvel_safety_copy_runner write HOME     commits pairs of rows (one in each of two tables) over and over
//
// Each prints "ready" when it starts its loop and a line per round.
#include "Connection.h"
#include "DataSource.h"
#include "SafetyCopy.h"
#include "Statement.h"
#include "Transaction.h"
#include "VerifiedCopy.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 64;
    const QString mode = argv[1];
    const QString home = QString::fromLocal8Bit(argv[2]);
    if (mode == "copy") {
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) {
            const SafetyCopy::Outcome kept = SafetyCopy::KeepSafetyCopy(home, "daily");
            std::printf("%s %s\n", kept.ok ? "kept" : "failed", qPrintable(kept.ok ? kept.path : kept.reason));
            std::fflush(stdout);
        }
    }
    if (mode == "write") {
        VerifiedCopy::FileConnection connection(DataSource::DatabaseFileUnder(home));
        CStatement statement = CStatement::OpenOn(connection.Get());
        if (!statement.Execute("create table if not exists WriterLeft (n INTEGER, pad VARCHAR(200))") ||
            !statement.Execute("create table if not exists WriterRight (n INTEGER, pad VARCHAR(200))"))
            return 2;
        std::printf("ready\n");
        std::fflush(stdout);
        const QString pad(200, 'x');
        for (qint64 n = 0;; ++n) {
            // Two rows that only exist together: a copy holding one without the other caught half a commit.
            CTransaction transaction(connection.Get());
            if (!statement.Execute("insert into WriterLeft values (?, ?)", {n, pad}) ||
                !statement.Execute("insert into WriterRight values (?, ?)", {n, pad}) || !transaction.Commit()) {
                std::printf("busy %lld\n", n);
                QThread::msleep(5);
            }
            QThread::usleep(500);
        }
    }
    return 64;
}
