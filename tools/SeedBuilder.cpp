/*
 * Builds the seed SQLite database directly. Build deletes the old file, runs schema.sql in one
 * transaction, and on request adds the exercise and tip scripts, the food table read from CSV
 * through SplitCsvLine, and the weight list. It then commits and vacuums. RowCounts reopens a
 * finished file read-only to count rows per table. Handles are held in unique_ptrs with custom
 * deleters, and every failure is reported through Fail, which also accepts a null error pointer.
 */
#include "SeedBuilder.h"

#include <QFile>
#include <QMap>
#include <QTextStream>

#include <sqlite3.h>

#include <memory>

namespace SeedBuilder {

namespace {

// Deleter for std::unique_ptr, so every early return closes the connection and finalizes
// statements.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Sets error only when the caller passed one, and always returns false, so a failing step can end
// with return Fail(...).
bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

bool ReadText(const QString& path, QString* text, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fail(error, "cannot read " + path);
    *text = QString::fromUtf8(file.readAll());
    return true;
}

// sqlite3_exec runs every statement in sql, so a whole script file goes through one call. SQLite's
// message is prefixed by where and then freed with sqlite3_free; where "commit" gives "commit: "
// followed by that message.
bool Exec(sqlite3* db, const QString& sql, QString* error, const QString& where) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    const QString text = QString("%1: %2").arg(where, QString::fromUtf8(message ? message : "unknown error"));
    sqlite3_free(message);
    return Fail(error, text);
}

// On a prepare error the statement pointer stays null, so the returned Statement is empty; callers
// test it.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

// The food table, IDs 1 .. n in NDB order, the food group code as the category.
bool LoadFoods(sqlite3* db, const QString& csvPath, QString* error) {
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fail(error, "cannot read " + csvPath);
    QTextStream in(&file);
    // The header must hold these thirteen names in this exact order, because the fields are read
    // by position.
    const QList<QString> header = SplitCsvLine(in.readLine());
    const QList<QString> expected = {"ndb_no",          "group_code",      "name",      "calories_kcal",
                                     "total_fat_g",     "saturated_fat_g", "sugar_g",   "cholesterol_mg",
                                     "dietary_fiber_g", "potassium_mg",    "sodium_mg", "total_carbs_g",
                                     "protein_g"};
    if (header != expected)
        return Fail(error, csvPath + ": unexpected header");
    QMap<QString, QList<QString>> byNdb; // sorted by NDB number, whatever order the file has
    // Counts file lines, including the header and blank lines, so a short third line is reported
    // as "path:3: 12 fields".
    int lineNo = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.isEmpty())
            continue;
        QList<QString> fields = SplitCsvLine(line);
        if (fields.size() != expected.size())
            return Fail(error, QString("%1:%2: %3 fields").arg(csvPath).arg(lineNo).arg(fields.size()));
        // Keyed by the ndb_no text, so rows come out in string order, and a repeated number keeps
        // only its last line.
        byNdb.insert(fields[0], fields);
    }
    // Parameter 1 is the id, 2 the name, 3 to 12 the numeric columns in header order, and 13 the
    // group code. The space and the trailing 0, 32, 0, 0 go into every row as they stand.
    Statement insert =
        Prepare(db, "INSERT INTO USDADB VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, 0, 32, 0, 0)");
    if (!insert)
        return Fail(error, QString("USDADB insert: ") + sqlite3_errmsg(db));
    int id = 0;
    for (const QList<QString>& fields : byNdb) {
        sqlite3_stmt* s = insert.get();
        sqlite3_reset(s);
        sqlite3_bind_int(s, 1, ++id);
        const QByteArray name = fields[2].toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since name is freed at the end of each
        // iteration.
        sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        for (int n = 0; n < 10; ++n)
            sqlite3_bind_double(s, 3 + n, fields[3 + n].toDouble());
        const QByteArray group = fields[1].toUtf8();
        sqlite3_bind_text(s, 13, group.constData(), int(group.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE)
            return Fail(error, QString("USDADB row %1: %2").arg(id).arg(sqlite3_errmsg(db)));
    }
    return true;
}

bool LoadWeights(sqlite3* db, QString* error) {
    Statement insert = Prepare(db, "INSERT INTO WeightsDB VALUES (?, ?, 0, 32)");
    // ID n holds WeightStep * (n - 1): ID 1 holds 0 and ID 201 holds 500.
    for (int n = 1; n <= WeightCount; ++n) {
        sqlite3_reset(insert.get());
        sqlite3_bind_int(insert.get(), 1, n);
        sqlite3_bind_double(insert.get(), 2, WeightStep * (n - 1));
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            return Fail(error, QString("WeightsDB: ") + sqlite3_errmsg(db));
    }
    return true;
}

} // namespace

// Commas split fields only outside quotes, and a doubled quote inside quotes adds one quote. For
// a,"b ""c""", the fields are a, b "c" and an empty last one.
QList<QString> SplitCsvLine(const QString& line) {
    QList<QString> fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    // The last field is always appended: k unquoted commas give k + 1 fields, and an empty line
    // gives one empty field.
    fields << field;
    return fields;
}

bool Build(const QString& contentDir, const QString& databaseFile, bool withContent, QString* error) {
    // The WAL and shared-memory files of an earlier database are removed too, so none of them is
    // applied to the new file.
    QFile::remove(databaseFile);
    QFile::remove(databaseFile + "-wal");
    QFile::remove(databaseFile + "-shm");
    QString schema;
    if (!ReadText(contentDir + "/schema.sql", &schema, error))
        return false;
    sqlite3* raw = nullptr;
    if (sqlite3_open(databaseFile.toUtf8().constData(), &raw) != SQLITE_OK) {
        Database closer(raw);
        return Fail(error, "cannot create " + databaseFile);
    }
    Database db(raw);
    // Everything up to COMMIT is one transaction, and a failed step returns without committing.
    // VACUUM runs after COMMIT because SQLite cannot vacuum inside a transaction.
    if (!Exec(db.get(), "BEGIN", error, "begin") || !Exec(db.get(), schema, error, "schema.sql"))
        return false;
    if (withContent) {
        QString exercises;
        QString tips;
        if (!ReadText(contentDir + "/exercises.sql", &exercises, error) ||
            !ReadText(contentDir + "/tips.sql", &tips, error) || !Exec(db.get(), exercises, error, "exercises.sql") ||
            !Exec(db.get(), tips, error, "tips.sql") || !LoadFoods(db.get(), contentDir + "/usda-foods.csv", error) ||
            !LoadWeights(db.get(), error))
            return false;
    }
    // The template stays in rollback-journal mode so it can be copied as one file; every connection of
    // the program switches it to WAL through its data source.
    return Exec(db.get(), "COMMIT", error, "commit") && Exec(db.get(), "VACUUM", error, "vacuum");
}

// Returns an empty list when the file cannot be opened; a table whose count cannot be read is left
// out.
QList<QPair<QString, qint64>> RowCounts(const QString& databaseFile) {
    QList<QPair<QString, qint64>> counts;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return counts;
    }
    Database db(raw);
    // Ordering by rowid lists the tables in the order the schema created them.
    Statement tables = Prepare(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    QList<QString> names;
    while (tables && sqlite3_step(tables.get()) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0)));
    for (const QString& name : names) {
        Statement count = Prepare(db.get(), ("SELECT count(*) FROM " + name).toUtf8().constData());
        if (count && sqlite3_step(count.get()) == SQLITE_ROW)
            counts.append({name, sqlite3_column_int64(count.get(), 0)});
    }
    return counts;
}

} // namespace SeedBuilder
