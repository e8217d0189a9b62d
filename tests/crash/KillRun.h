#pragma once

#include <QStringList>

// Starts the saver again and again on one database and ends it with SIGKILL at a random moment each
// time; after every kill the database must pass SQLite's integrity check, every record must be wholly
// one generation, and no save the saver reported as done may be missing.
struct KillRunFigures {
    int kills = 0;
    qint64 userSaves = 0; // saves reported as committed
    qint64 sheetSaves = 0;
    int halfWritten = 0; // records that mixed generations after a kill
    int lost = 0;        // records older than a save reported as committed
    int integrityFailures = 0;
    QStringList problems; // what went wrong, for the test's message
};
KillRunFigures RunKills(int kills, quint32 seed);
