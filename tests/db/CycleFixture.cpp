/*
 * Builds and inspects test data for one user's cycle. Arrange writes the user, both categories of
 * every day, the meal rows and weekly measurements with their photo files inside one transaction.
 * FillEveryColumn then updates those same rows so that every column holds a value, and
 * ArrangeMealCatalogue adds the meals the rows refer to. UserRows and UserRowsIn count the user's
 * rows in the order of kUserRowQueries, through the test database or straight from a file, and
 * ArrangedRows gives the expected counts in that same order. The remaining functions open a
 * database file with SQLite directly to read, change, damage or dump it, each with its own
 * short-lived connection.
 */
#include "CycleFixture.h"

#include "TempDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace CycleFixture {

namespace {

// The user's rows of each table, asked in the test's own words rather than the program's.
const char* const kUserRowQueries[] = {
    "select count(*) from UserDB where ID = ?",
    "select count(*) from DailyMealsDB where UserID = ?",
    "select count(*) from DailyAerobicsDB where UserID = ?",
    "select count(*) from DailyLowerBodyDB where UserID = ?",
    "select count(*) from DailyUpperBodyDB where UserID = ?",
    "select count(*) from UserMoreInfoDB where UserID = ?",
    "select count(*) from MealExtDB where id / 1024 = ?",
    "select count(*) from MealPortionsDB where id / 512 = ?",
    "select count(*) from MeasExtDB join MeasurementDB on MeasurementID = ID where UserID = ?",
    "select count(*) from MeasBitmapDB b join MeasurementDB m on b.id = m.ID where m.UserID = ?",
    "select count(*) from MeasurementDB where UserID = ?",
};

// Truncate keeps a rewritten photo from holding bytes of a longer earlier file. The result is true
// only when the open succeeded and every byte was written, so a short write counts as a failure.
bool WritePhoto(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Ids are even and start at the user's base, (user % 100) * 300, plus 2. For the default user 2,
// measurement 0 is 602 and measurement 11 is 624. The largest, i = 148, is 898, which stays below
// user 3's first id, 902.
int MeasurementId(const Cycle& cycle, int i) {
    return (cycle.user % 100) * 300 + 2 * (i + 1);
}

// For measurement 602 the name is 6020.jpg. Arrange writes the photo under this name in the home's
// images folder.
QString PhotoFile(const Cycle& cycle, int i) {
    return QString::number(MeasurementId(cycle, i)) + "0.jpg"; // measurement id and kind 0
}

// Each insert runs only while everything before it succeeded, so the first failure skips the rest
// and ROLLBACK undoes the rows. Photo files already written stay on disk.
QString Arrange(TempDatabase& db, const Cycle& cycle) {
    const int u = cycle.user;
    const QDate start(2006, 1, 1);
    // The check for an existing user runs even when BEGIN failed. A failed count reads as 0, so
    // the insert is then tried.
    bool ok = db.Exec("BEGIN");
    if (!db.QueryInt("select count(*) from UserDB where ID = ?", {u}).value_or(0))
        ok = ok && db.Exec("INSERT INTO UserDB VALUES (?, ?, 'Get fit', 0, 32)", {u, cycle.name});
    // UserMoreInfoDB gets a row on every call, so arranging the same user twice leaves two rows
    // there and ArrangedRows no longer matches.
    ok = ok && db.Exec("INSERT INTO UserMoreInfoDB VALUES (?, '1980-05-17', 1, 0, 32)", {u});
    // Days start at 1, each dated one day after the previous one from the fixed start date.
    // Category 0 is the plan row and 1 the done row, and the note says which.
    for (int day = 1; ok && day <= cycle.days; ++day) {
        const QDate date = start.addDays(day - 1);
        for (int category = 0; ok && category <= 1; ++category) {
            const QString note = QString("day %1 of user %2, it's %3").arg(day).arg(u).arg(category ? "done" : "plan");
            // The MealPortionsDB id is user * 512 + day * 2 + category, so dividing by 512 gives
            // the user back while day * 2 + 1 stays below 512, that is up to 255 days. For
            // example, user 2, day 1, category 1 gives 1027, and 1027 / 512 is 2. UserRows and
            // FillEveryColumn rely on this.
            ok = db.Exec("INSERT INTO DailyUpperBodyDB (day, date, ExList1, Reps, category, Note, HHRecordID, "
                         "RecordAttr, UserID) VALUES (?, ?, '1,3,', '10,10,', ?, ?, 0, 32, ?)",
                         {day, date, category, note, u}) &&
                 db.Exec("INSERT INTO DailyLowerBodyDB (day, date, ExList1, Reps, category, Note, HHRecordID, "
                         "RecAttribute, UserID) VALUES (?, ?, '2,4,', '12,12,', ?, ?, 0, 32, ?)",
                         {day, date, category, note, u}) &&
                 db.Exec("INSERT INTO DailyAerobicsDB (date, day, Minutes, ExerciseID, category, Note, HHRecordID, "
                         "Attribute, UserID) VALUES (?, ?, 30, 7, ?, ?, 0, 32, ?)",
                         {date, day, category, note, u}) &&
                 db.Exec("INSERT INTO DailyMealsDB (day, date, Water, Meal1, MealTime1, category, Note, ID, "
                         "Attribute, UserID) VALUES (?, ?, 8, 3, '07:30:00', ?, ?, 0, 32, ?)",
                         {day, date, category, note, u}) &&
                 db.Exec("INSERT INTO MealPortionsDB (id, Protein, HHRecordID, Attribute) VALUES (?, 2, 0, 32)",
                         {u * 512 + day * 2 + category});
            // There are two MealExtDB rows per day and category, with id user * 1024 + day * 4 +
            // category * 2 + kind. For example, user 2, day 84, category 1, kind 1 gives 2048 +
            // 336 + 3 = 2387, and 2387 / 1024 is 2. This holds while day * 4 + 3 stays below 1024.
            for (int kind = 0; ok && kind <= 1; ++kind)
                ok = db.Exec("INSERT INTO MealExtDB (id, Foods1, HHRecordID, Attribute) VALUES (?, '1,2,', 0, 32)",
                             {u * 1024 + day * 4 + category * 2 + kind});
        }
    }
    // Measurements fall a week apart from the start, and the weight drops by one each time (180,
    // 179, ...). Each measurement uses its id across MeasurementDB, MeasExtDB, MeasBitmapDB,
    // IrrMeasDB and SleepDB.
    for (int i = 0; ok && i < cycle.measurements; ++i) {
        const int id = MeasurementId(cycle, i);
        const QDate date = start.addDays(i * 7);
        // The bitmap is 4 rows of 4 bytes at 8 bits, so its 16 pixel bytes, all equal to i, match
        // DataSize 16.
        ok =
            db.Exec("INSERT INTO MeasurementDB (date, weight, Note, HHRecordID, Attribute, ID, UserID) "
                    "VALUES (?, ?, 'week', 0, 32, ?, ?)",
                    {date, 180.0 - i, id, u}) &&
            db.Exec("INSERT INTO MeasExtDB (MeasurementID, Height, HHRecordID, Attribute) VALUES (?, 70, 0, 32)",
                    {id}) &&
            db.Exec("INSERT INTO MeasBitmapDB (id, type, Height, Width, RowBytes, Planes, BitsPixel, Pixels, "
                    "HHRecordID, Attribute, DataSize) VALUES (?, 0, 4, 4, 4, 1, 8, ?, 0, 32, 16)",
                    {id, QByteArray(16, char(i))}) &&
            db.Exec(
                "INSERT INTO IrrMeasDB (ID, UserID, date, SysBP, HHRecordID, Attribute) VALUES (?, ?, ?, 120, 0, 32)",
                {id, u, date}) &&
            db.Exec("INSERT INTO SleepDB (ID, UserID, date, Hours, HHRecordID, Attribute) VALUES (?, ?, ?, 7.5, 0, 32)",
                    {id, u, date});
        // The photo repeats a short text to exactly photoBytes bytes. For measurement 602 of user
        // 2 the text is 20 bytes, so 2048 / 20 + 1 = 103 copies make 2060 bytes, cut to 2048. A
        // photoBytes of 0 gives an empty file.
        QByteArray bytes = QString("photo %1 of user %2 ").arg(id).arg(u).toUtf8();
        bytes = bytes.repeated(cycle.photoBytes / bytes.size() + 1).left(cycle.photoBytes);
        // The file goes into images/ under the home, which must already exist, since QFile does
        // not create folders.
        ok = ok && WritePhoto(db.Home() + "/images/" + PhotoFile(cycle, i), bytes);
    }
    // The error is taken before COMMIT or ROLLBACK runs, so those statements cannot replace it.
    // The database error alone cannot show that a photo failed, hence the added note.
    const QString failure = ok ? QString() : db.LastError() + " (or a photo file could not be written)";
    // A failed COMMIT after a complete write is reported with its own error. A failed ROLLBACK is
    // not reported; the earlier failure is returned instead.
    if (!db.Exec(ok ? "COMMIT" : "ROLLBACK") && ok)
        return db.LastError();
    return failure;
}

// Only rows that Arrange made for the user are touched. With no such rows, each UPDATE matches
// nothing and still succeeds, so an empty result then proves nothing. Everything runs in one
// transaction and stops at the first failed statement.
QString FillEveryColumn(TempDatabase& db, const Cycle& cycle) {
    // The note of a day, by the day's number, so every kind of text turns up in every table.
    const QString note = "CASE day % 6 WHEN 0 THEN 'plain ' || day WHEN 1 THEN 'comma, \"quoted\"' || char(10) || "
                         "'second line' || char(9) || 'tab' WHEN 2 THEN '=SUM(A1)' WHEN 3 THEN "
                         "'日本語 😀 עברית ' || day WHEN 4 THEN '-5 @home +1' ELSE ' ' END";
    // Builds the twelve meal and supplement assignments. n = 1 to 6 gives values 1, 2, -1, 1, 2,
    // -1, hours 08 to 18 in steps of 2 and minutes 05 to 30. So Meal1 = 1 with MealTime1 =
    // '08:05:00', and SuppTime6 = '18:30:00', each with flag 0. These replace the Meal1 and
    // MealTime1 that Arrange set.
    QStringList meals;
    for (const char* kind : {"Meal", "Supp"})
        for (int n = 1; n <= 6; ++n)
            meals << QString("%1%2 = %3, %1Time%2 = '%4:%5:00', %1Flag%2 = 0")
                         .arg(kind)
                         .arg(n)
                         .arg(n % 3 == 0 ? -1 : n % 3)
                         .arg(6 + n * 2, 2, 10, QChar('0'))
                         .arg(n * 5, 2, 10, QChar('0'));
    const QList<SqlValue> user = {cycle.user};
    // The note is an SQL CASE on each row's own day column, so it is evaluated per row: day 6 gets
    // 'plain 6' and day 5 a single blank. Both workout sheets take the same assignments.
    const QString sheet = "SET StartTime = '06:30:00', EndTime = '07:45:00', ExList2 = '5,6,', "
                          "SetWeights = '100,102.5,', Rests = '60,90,', Intensities = '7,8,', Note = " +
                          note + " WHERE UserID = ?";
    // Statements are chained with &&, so the first failure skips the rest. Meal portions and meal
    // lists are found by id / 512 and id / 1024 as in Arrange, and measurement details through the
    // user's measurement ids. Sleep quality comes from ID % 4, so measurement 602 gets 2.
    const bool ok =
        db.Exec("BEGIN") && db.Exec("UPDATE DailyUpperBodyDB " + sheet, user) &&
        db.Exec("UPDATE DailyLowerBodyDB " + sheet, user) &&
        db.Exec("UPDATE DailyAerobicsDB SET StartTime = '18:00:00', EndTime = '18:30:00', Intensities = "
                "'5,6,7,', Note = " +
                    note + " WHERE UserID = ?",
                user) &&
        db.Exec("UPDATE DailyMealsDB SET " + meals.join(", ") + ", Note = " + note + " WHERE UserID = ?", user) &&
        db.Exec("UPDATE MealPortionsDB SET Carbohydrate = 3, Vegetable = 4 WHERE id / 512 = ?", user) &&
        db.Exec("UPDATE MealExtDB SET Foods2 = '3,', Foods3 = '1,2,3,', Foods4 = '2,', Foods5 = '1,', "
                "Foods6 = '3,1,' WHERE id / 1024 = ?",
                user) &&
        db.Exec("UPDATE UserMoreInfoDB SET Salutation = 2 WHERE UserID = ?", user) &&
        db.Exec("UPDATE MeasurementDB SET l_thigh = 22.5, r_thigh = 22.25, l_arms = 13.1, r_arms = 13.2, "
                "l_calf = 15, r_calf = 15.5, chest = 40.3, waist = 32.7, neck = 15.9, hips = 38.1, fat = 18.4, "
                "Note = 'week ' || ID || ', \"measured\"' WHERE UserID = ?",
                user) &&
        db.Exec("UPDATE MeasExtDB SET Abdominals = 33.3, Forearm = 11.2, Wrist = 6.9 WHERE MeasurementID IN "
                "(SELECT ID FROM MeasurementDB WHERE UserID = ?)",
                user) &&
        db.Exec("UPDATE IrrMeasDB SET DiaBP = 80, HR = 61.5, Sugar = 95, Cholesterol = 180.25, Oth1 = 1234567.891, "
                "Oth2 = 0.001, Oth3 = 1e-7, Note = 'after the run' WHERE UserID = ?",
                user) &&
        db.Exec("UPDATE SleepDB SET SleepTime = '23:15:00', WakeupTime = '06:45:00', Quality = ID % 4, "
                "Extra1 = 0, Extra2 = 0, Note = ' ' WHERE UserID = ?",
                user);
    // The error is read before COMMIT or ROLLBACK, and the outcome of that last statement is not
    // checked here.
    const QString failure = ok ? QString() : db.LastError();
    db.Exec(ok ? "COMMIT" : "ROLLBACK");
    return failure;
}

// Adds three catalogue rows with ids 1 to 3, each a full row of 17 values in the table's column
// order. They are not in a transaction, so a failure keeps the rows written before it. Arrange
// names meal 3 and foods 1 and 2, all among these ids.
QString ArrangeMealCatalogue(TempDatabase& db) {
    const bool ok =
        db.Exec("INSERT INTO MealsSetupDB VALUES (1, 'Oats, \"steel cut\"', 150, 2.5, 0.5, 1, 0, 4, 150, 2, 27, 5, "
                "'with milk', 0, 0, 32, 1)") &&
        db.Exec("INSERT INTO MealsSetupDB VALUES (2, 'Chicken breast', 165, 3.6, 1, 0, 85, 0, 256, 74, 0, 31, ' ', "
                "0, 0, 32, 1)") &&
        db.Exec("INSERT INTO MealsSetupDB VALUES (3, 'Fish oil', 9, 1, 0.3, 0, 0, 0, 0, 0, 0, 0, '=1 capsule', 1, "
                "0, 32, 1)");
    return ok ? QString() : db.LastError();
}

// Gives one count per entry of kUserRowQueries, in its order, bound to the user. A failed query
// gives -1, so a broken database's list differs from ArrangedRows.
QList<qint64> UserRows(TempDatabase& db, int user) {
    QList<qint64> rows;
    for (const char* query : kUserRowQueries)
        rows << db.QueryInt(query, {user}).value_or(-1);
    return rows;
}

// Every query holds exactly one ?, which is replaced by the user's number as text. Each count
// opens the file anew through CountIn.
QList<qint64> UserRowsIn(const QString& file, int user) {
    QList<qint64> rows;
    for (const char* query : kUserRowQueries)
        rows << CountIn(file, QString(query).replace('?', QString::number(user))).value_or(-1);
    return rows;
}

// Mirrors kUserRowQueries entry by entry. Two categories a day give 2 * days rows in each daily
// table and in MealPortionsDB, and two kinds on top give 4 * days in MealExtDB. Each of the three
// measurement tables gets one row per measurement. The defaults give 168, 336 and 12. IrrMeasDB
// and SleepDB are not among the counts.
QList<qint64> ArrangedRows(const Cycle& cycle) {
    const qint64 days = cycle.days, m = cycle.measurements;
    return {1, 2 * days, 2 * days, 2 * days, 2 * days, 1, 4 * days, 2 * days, m, m, m};
}

// Lists only files, hidden ones included, not subfolders. A file that cannot be opened is left out
// without notice, and the map is keyed by name, so it compares in name order.
QMap<QString, QByteArray> FolderFiles(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + '/' + name);
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

// Opens without the create flag, so a missing file gives no value and is not made. The value is
// column 0 of the first row. A query with no rows gives no value, and an SQL NULL reads as 0.
std::optional<qint64> CountIn(const QString& file, const QString& sql) {
    sqlite3* db = nullptr;
    std::optional<qint64> value;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        // Finalizing or closing a null handle does nothing in SQLite, and sqlite3_open_v2 may hand
        // back a handle even when it fails, so both calls run on every path.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Column 0 must hold an ISO date text and column 1 a number. A NULL date becomes an invalid QDate
// rather than being skipped. Stepping stops at the first step that is not a row, so an error
// partway through returns the rows read so far.
QList<std::pair<QDate, double>> DatedValuesIn(const QString& file, const QString& sql) {
    QList<std::pair<QDate, double>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                rows.append({QDate::fromString(QString::fromUtf8(date ? date : ""), Qt::ISODate),
                             sqlite3_column_double(statement, 1)});
            }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// Opens read-write without create, so a missing file fails rather than being made. sqlite3_exec
// runs each statement of sql in turn and stops at the first error, keeping the earlier ones unless
// sql wraps them in a transaction.
bool ExecIn(const QString& file, const QString& sql) {
    sqlite3* db = nullptr;
    const bool ok =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Leaves the first 4096 bytes untouched and fills every later byte with one fixed value. A file of
// 4096 bytes or less, or one that cannot be opened, gives false and is left as it was. For a
// 40960-byte file, 36864 bytes are written.
bool DamagePages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || f.size() <= 4096 || !f.seek(4096))
        return false;
    return f.write(QByteArray(f.size() - 4096, '\x5a')) == f.size() - 4096;
}

// Switches the file to WAL and turns off automatic checkpoints, so the change stays in the -wal
// file. The main file, -wal and -shm are copied while the connection is still open, then put back
// after the close. A missing -wal or -shm makes the copy fail and the result false.
bool LeaveInLog(const QString& file, const QString& sql) {
    const QStringList parts{"", "-wal", "-shm"};
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr) ==
                  SQLITE_OK &&
              sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The files as they are while the connection is open; a clean close would play the log into the file.
    for (const QString& part : parts)
        ok = ok && QFile::copy(file + part, file + part + ".ended");
    sqlite3_close(db);
    // Each part is removed first because QFile::rename does not overwrite an existing file. The
    // copies then take the original names.
    for (const QString& part : parts) {
        QFile::remove(file + part);
        ok = ok && QFile::rename(file + part + ".ended", file + part);
    }
    return ok;
}

QStringList TableDump(const QString& file, const QString& table, const QStringList& without) {
    sqlite3* db = nullptr;
    QStringList rows;
    QStringList columns;
    sqlite3_stmt* statement = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, QString("PRAGMA table_info(%1)").arg(table).toUtf8().constData(), -1, &statement,
                                 nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(statement) == SQLITE_ROW) {
        const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
        if (!without.contains(column, Qt::CaseInsensitive))
            columns << "quote(" + column + ")";
    }
    sqlite3_finalize(statement);
    statement = nullptr;
    // quote() never yields NULL, since a NULL value becomes the word NULL, so the || chain always
    // gives text. A missing table lists no columns and ends in the single failure line.
    ok = ok && !columns.isEmpty() &&
         sqlite3_prepare_v2(db,
                            QString("SELECT %1 FROM %2").arg(columns.join(" || ',' || "), table).toUtf8().constData(),
                            -1, &statement, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(statement) == SQLITE_ROW)
        rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!ok)
        return {QString("%1 could not be read from %2").arg(table, file)};
    // Sorting makes the dump independent of row order, so two files holding the same rows in a
    // different order compare equal.
    rows.sort();
    return rows;
}

} // namespace CycleFixture
