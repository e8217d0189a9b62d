#pragma once

#include "RecordValues.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class TempDatabase;

// What each generation of the kill runs' saves writes, and how a database is read back to tell whether
// each record is wholly one generation.
namespace CrashRecords {

// The sheet row the saver rewrites: user 1's plan of day 1.
inline constexpr const char* SheetTable = "DailyUpperBodyDB";
inline constexpr const char* SheetFilter = " where UserID = 1 and category = 0 and day = 1";

struct UserRecord {
    QString name; // "User <generation>"
    QString goal; // long enough to span several database pages
    QDate birth;
    int salutation = 0;
};
UserRecord UserOf(qint64 generation);
// Every column a sheet save writes, each telling the generation.
CRecordValues SheetValues(qint64 generation);

// Puts user 1 with its details and the sheet row into the database as generation 0.
bool Arrange(TempDatabase& db);

// The generation the user (both of its tables) or the sheet row holds; no value, with *problem set,
// when the record is missing or mixes generations.
std::optional<qint64> UserGeneration(TempDatabase& db, QString* problem);
std::optional<qint64> SheetGeneration(TempDatabase& db, QString* problem);

} // namespace CrashRecords
