/*
 * Repeatedly starts the saver process in a temporary database home, lets it save for a random
 * 0–249 ms, kills it with SIGKILL and then checks the database. From the saver's output, the last
 * "user N" and "sheet N" lines give the lowest generation each record may still hold. Integrity
 * failures, half-written records and lost saves are counted into KillRunFigures. The committed
 * generations carry over from round to round, so each new saver starts numbering above anything
 * already stored.
 */
#include "KillRun.h"

#include "CrashRecords.h"
#include "TempDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

namespace {

// The last "<word> <generation>" line the saver printed, or fallback.
qint64 LastReported(const QList<QByteArray>& lines, const QByteArray& word, qint64 fallback) {
    // Scanning from the end makes the newest report win: lines "user 5", "sheet 5", "user 6" give
    // 6 for "user".
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->startsWith(word + ' '))
            return it->mid(word.size() + 1).toLongLong();
    // With no matching line, the previous round's committed generation stands, so a kill before
    // any save expects nothing newer.
    return fallback;
}

} // namespace

KillRunFigures RunKills(int kills, quint32 seed) {
    KillRunFigures figures;
    TempDatabase db;
    if (!db.IsReady() || !CrashRecords::Arrange(db)) {
        figures.problems << "could not arrange the database: " + db.Error() + db.LastError();
        return figures;
    }
    QRandomGenerator random(seed);
    qint64 committedUser = 0;
    qint64 committedSheet = 0;
    qint64 next = 1;
    for (int run = 0; run < kills; ++run) {
        QProcess saver;
        saver.setWorkingDirectory(db.Home());
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(KORVEL_CRASH_SAVER, {QString::number(next)});
        QByteArray output;
        QElapsedTimer started;
        started.start();
        // Waits at most 30 s for "ready", and stops early if the saver has already exited.
        while (!output.contains("ready\n") && started.elapsed() < 30000 && saver.state() != QProcess::NotRunning) {
            saver.waitForReadyRead(100);
            output += saver.readAllStandardOutput();
        }
        if (!output.contains("ready\n")) {
            figures.problems << "the saver did not start";
            break;
        }
        // A random moment in the saves that follow.
        QElapsedTimer saving;
        saving.start();
        const int wait = int(random.bounded(250));
        while (saving.elapsed() < wait && saver.state() != QProcess::NotRunning) {
            // qMax keeps the timeout at least 1, because a negative timeout would make
            // waitForReadyRead wait with no limit.
            saver.waitForReadyRead(qMax(1, wait - int(saving.elapsed())));
            output += saver.readAllStandardOutput();
        }
        if (saver.state() == QProcess::NotRunning) {
            figures.problems << QString("the saver ended on its own (code %1)").arg(saver.exitCode());
            break;
        }
        saver.kill(); // SIGKILL
        saver.waitForFinished(10000);
        // Reading after the process has finished picks up lines printed just before the kill.
        output += saver.readAllStandardOutput();
        ++figures.kills;

        const QList<QByteArray> lines = output.split('\n');
        const qint64 reportedUser = LastReported(lines, "user", committedUser);
        const qint64 reportedSheet = LastReported(lines, "sheet", committedSheet);
        for (const QByteArray& line : lines) {
            figures.userSaves += line.startsWith("user ");
            figures.sheetSaves += line.startsWith("sheet ");
        }

        if (db.QueryText("PRAGMA integrity_check") != QString("ok")) {
            ++figures.integrityFailures;
            figures.problems << QString("kill %1: the integrity check failed").arg(run + 1);
        }
        // A record must be whole and no older than the last save reported as committed.
        auto check = [&](const char* what, std::optional<qint64> (*read)(TempDatabase&, QString*), qint64 reported) {
            QString problem;
            const std::optional<qint64> stored = read(db, &problem);
            if (!stored) {
                ++figures.halfWritten;
                figures.problems << QString("kill %1: %2").arg(run + 1).arg(problem);
            } else if (*stored < reported) {
                ++figures.lost;
                figures.problems << QString("kill %1: %2 save %3 was lost (%4 stored)")
                                        .arg(run + 1)
                                        .arg(what)
                                        .arg(reported)
                                        .arg(*stored);
            }
            return stored.value_or(0);
        };
        const qint64 user = check("user", CrashRecords::UserGeneration, reportedUser);
        const qint64 sheet = check("sheet", CrashRecords::SheetGeneration, reportedSheet);
        // The stored generation can be newer than the reported one when the kill fell after a
        // commit but before its line was printed; the larger of the two becomes the floor for the
        // next round.
        committedUser = qMax(reportedUser, user);
        committedSheet = qMax(reportedSheet, sheet);
        // Committed user 7 and sheet 6 give next = 9, above both.
        next = qMax(committedUser, committedSheet) + 2;
        // Ends the run once more than 20 problems are listed.
        if (figures.problems.size() > 20)
            break;
    }
    return figures;
}
