#include "UserRecords.h"

#include "MeasurementTables.h"
#include "Schema.h"
#include "Statement.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>

bool DeleteUserData(CTableCursor& cursor, int user, bool withUserRow) {
    CTransaction transaction(cursor.Connection());
    if (!transaction.IsActive())
        return false;
    // The photo files are found now and removed only once the rows are gone for good.
    QStringList photos;
    if (!DeleteUserRecords(cursor, user, withUserRow, photos) || !transaction.Commit())
        return false;
    for (const QString& photo : photos)
        QFile::remove(QDir::current().filePath(photo));
    return true;
}

bool DeleteUserRecords(CTableCursor& cursor, int user, bool withUserRow, QStringList& photos) {
    // The photo files are looked up while the rows that name them are still there.
    {
        CStatement measurements = cursor.OpenExtraStatement();
        measurements.Execute("select id from MeasurementDB where userID = ?", {user});
        QList<qint64> ids;
        while (measurements.Fetch())
            ids << measurements.Int(1).value_or(0);
        for (qint64 id : ids)
            if (!MeasurementTables::DeleteAttachments(cursor, id, photos))
                return false;
    }
    for (const Schema::UserRows& rows : Schema::UserRowSets()) {
        if (!withUserRow && QLatin1String(rows.table) == QLatin1String("UserDB"))
            continue;
        if (!cursor.Execute(QString("DELETE FROM %1 WHERE %2").arg(rows.table, rows.owned),
                            Schema::UserRowParameters(rows, user)))
            return false;
    }
    return true;
}
