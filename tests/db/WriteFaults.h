#pragma once

#include <QString>
#include <QStringList>

// Makes the database refuse a write on demand, the way a full disk, an I/O error or another writer's
// lock would: a trigger on every table counts the rows written (inserted, updated or deleted) and
// fails the n-th one. Installed through a connection of its own, so every connection of the program
// meets it; nothing in the program knows it is there.
//
//     WriteFaults faults(databaseFile);
//     faults.Arm(2, WriteFaults::Mode::Rollback);   // the second row written fails, as a full disk would
//     ... the save under test ...
//     faults.Disarm();                             // the database accepts again
class WriteFaults {
public:
    enum class Mode {
        // The statement fails and is undone; the transaction stays open (a constraint, a busy lock).
        Abort,
        // The statement fails and the engine rolls the whole transaction back by itself (a full disk,
        // an I/O error, out of memory): later statements of the connection run outside any transaction.
        Rollback,
    };

    explicit WriteFaults(const QString& databaseFile);

    // Installs the triggers (once); false with Error() when the database did not take them.
    bool Install();
    // The n-th row written from now on fails (n from 1); so does every later one until Disarm.
    bool Arm(int nth, Mode mode);
    bool Disarm();
    QString Error() const { return m_error; }

    // Every table of the database (but the triggers' own) as text, row by row in rowid order, for
    // comparing what a save left behind.
    static QStringList Dump(const QString& databaseFile);

private:
    bool Run(const QString& sql);

    QString m_file;
    QString m_error;
};
