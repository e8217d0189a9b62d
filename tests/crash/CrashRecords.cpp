/*
 * Builds the values each save generation writes and reads a database back to tell which generation
 * each record holds. Arrange writes generation 0 of user 1 (UserDB, UserMoreInfoDB) and the sheet
 * row. UserGeneration and SheetGeneration take the generation from the leading word of the name or
 * note, then recompute every expected value with UserOf or SheetValues and compare, so a record
 * mixing two generations fails. Every failed check sets *problem and returns no value.
 */
#include "CrashRecords.h"

#include "TempDatabase.h"

namespace CrashRecords {

namespace {

QString Filler(qint64 generation, int size) {
    // One letter repeated size times, chosen by generation mod 26: generation 27 gives 'b'.
    return QString(size, QChar('a' + int(generation % 26)));
}

QString Numbers(qint64 generation) {
    // Thirty copies of generation mod 97, comma-joined: generation 100 gives "3,3,...,3".
    QStringList items;
    for (int i = 0; i < 30; ++i)
        items << QString::number(generation % 97);
    return items.join(',');
}

// The generation a text starts with ("User 12", "Note 12 ..."), or none.
std::optional<qint64> Leading(const QString& text, const QString& word) {
    if (!text.startsWith(word + ' '))
        return std::nullopt;
    bool ok = false;
    // section takes the text up to the next space, so "Note 12 aaa" gives 12, while "User x" fails
    // toLongLong and gives no value.
    const qint64 generation = text.mid(word.size() + 1).section(' ', 0, 0).toLongLong(&ok);
    return ok ? std::optional<qint64>(generation) : std::nullopt;
}

} // namespace

UserRecord UserOf(qint64 generation) {
    UserRecord r;
    r.name = QString("User %1").arg(generation);
    r.goal = QString("Goal %1 ").arg(generation) + Filler(generation, 3000);
    // Birth dates repeat every 20000 generations.
    r.birth = QDate(1950, 1, 1).addDays(generation % 20000);
    r.salutation = int(generation % 3);
    return r;
}

CRecordValues SheetValues(qint64 generation) {
    CRecordValues v;
    v.Set("date", QDate(2024, 1, 1).addDays(generation % 300))
        .Set("StartTime", QTime(6, int(generation % 60)))
        .Set("EndTime", QTime(7, int(generation % 60)))
        .Set("Reps", Numbers(generation))
        .Set("SetWeights", Numbers(generation))
        .Set("Rests", Numbers(generation))
        .Set("Intensities", Numbers(generation))
        .Set("Note", QString("Note %1 ").arg(generation) + Filler(generation, 3000));
    return v;
}

bool Arrange(TempDatabase& db) {
    const UserRecord u = UserOf(0);
    QStringList columns;
    QStringList marks;
    QList<SqlValue> values;
    const CRecordValues first = SheetValues(0);
    // Columns, placeholders and values grow in one loop, so the nth "?" binds the nth value.
    for (const CRecordValues::Entry& e : first.Entries()) {
        columns << e.column;
        marks << "?";
        values << e.value;
    }
    return db.Exec("INSERT INTO UserDB VALUES (1, ?, ?, 0, 32)", {u.name, u.goal}) &&
           db.Exec("INSERT INTO UserMoreInfoDB VALUES (1, ?, ?, 0, 32)", {u.birth, u.salutation}) &&
           db.Exec(
               QString("INSERT INTO %1 (day, category, UserID, RecordAttr, HHRecordID, %2) VALUES (1, 0, 1, 78, 0, %3)")
                   .arg(SheetTable, columns.join(", "), marks.join(", ")),
               values);
}

// problem must point to a string: each failure path writes it.
std::optional<qint64> UserGeneration(TempDatabase& db, QString* problem) {
    const std::optional<qint64> g =
        Leading(db.QueryText("select UserName from UserDB where ID = 1").value_or(""), "User");
    if (!g) {
        *problem = "the user is missing or unreadable";
        return std::nullopt;
    }
    const UserRecord expected = UserOf(*g);
    const bool whole =
        db.QueryText("select Goal from UserDB where ID = 1") == expected.goal &&
        db.QueryText("select BirthDate from UserMoreInfoDB where UserID = 1") == expected.birth.toString(Qt::ISODate) &&
        db.QueryInt("select Salutation from UserMoreInfoDB where UserID = 1") == expected.salutation &&
        db.QueryInt("select count(*) from UserMoreInfoDB") == 1;
    if (!whole) {
        *problem = QString("user %1 is half-written: UserDB and UserMoreInfoDB disagree").arg(*g);
        return std::nullopt;
    }
    return g;
}

std::optional<qint64> SheetGeneration(TempDatabase& db, QString* problem) {
    const QString where = QString(CrashRecords::SheetFilter);
    const std::optional<qint64> g =
        Leading(db.QueryText(QString("select Note from %1%2").arg(SheetTable, where)).value_or(""), "Note");
    // The count covers the whole table, not the filter, so any extra row anywhere reports as
    // doubled.
    if (!g || db.QueryInt(QString("select count(*) from %1").arg(SheetTable)) != 1) {
        *problem = "the sheet row is missing, doubled or unreadable";
        return std::nullopt;
    }
    const CRecordValues expectedValues = SheetValues(*g);
    // One count query per column, so the message names the first column that differs.
    for (const CRecordValues::Entry& e : expectedValues.Entries()) {
        // Compared in the database, with the value bound as the save binds it.
        if (db.QueryInt(QString("select count(*) from %1%2 and %3 = ?").arg(SheetTable, where, e.column), {e.value}) !=
            1) {
            *problem = QString("sheet row %1 is half-written: %2 differs").arg(*g).arg(e.column);
            return std::nullopt;
        }
    }
    return g;
}

} // namespace CrashRecords
