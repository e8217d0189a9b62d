#pragma once

#include "Odbc.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class CPageTable;

// One cycle backup being made for a user: the live database copied by SQLite's own consistent copy into a
// passing file beside the backups, filtered to that user on a connection of its own to that file, opened
// again and checked, the photos copied into the backup's folder, and only then put
// in place under the backup's name. Until then nothing that the page lists as a backup exists, and a
// backup dropped halfway (a failed step, the object going out of scope) leaves no file behind.
//
// The steps run in the order declared; each answers false with Failure() saying why, for the message.
class CCycleBackup {
public:
    // live: the cursor whose connection reaches the live database; name: the backup name (BackupFiles::Name).
    CCycleBackup(CPageTable& live, int user, const QString& name);
    ~CCycleBackup();
    CCycleBackup(const CCycleBackup&) = delete;
    CCycleBackup& operator=(const CCycleBackup&) = delete;

    bool Copy();
    // Keeps only the user's rows in the tables that hold users' cycles, in one transaction.
    bool Filter();
    // Opens the filtered copy again: SQLite's integrity check must pass, and it must hold the user, no other,
    // and as many of the user's rows in each table as `expected` (CountUserRows of the live database). The
    // user's rows it holds are then UserRows().
    bool Verify(const QList<qint64>& expected);
    // Every photo of the live folder into the backup's photo folder (made when missing).
    bool CopyPhotos();
    // The copy becomes res/<name>.mdb, replacing an older backup of that name.
    bool PutInPlace();

    const QList<qint64>& UserRows() const { return m_userRows; }
    const QString& Failure() const { return m_failure; }
    const QString& PhotoFolder() const { return m_name; }

    // How many rows of the user each table that a new cycle empties holds, in a fixed order; no value when a
    // count failed. The live database and a backup are counted alike, so the two can be compared.
    static std::optional<QList<qint64>> CountUserRows(SQLHDBC connection, int user);

private:
    bool Fail(const QString& why);
    bool Fail(const QString& why, const Odbc::Status& status);
    void RemovePassingFile();

    CPageTable& m_live;
    int m_user;
    QString m_name;
    QString m_passing; // the copy until it is put in place
    bool m_placed = false;
    bool m_madeFolder = false;
    QList<qint64> m_userRows;
    QString m_failure;
};
