/*
 * Makes writes to a SQLite file fail on demand by putting before-insert, before-update and
 * before-delete triggers on each user table, all reading a one-row control table that holds a
 * countdown and a mode. Install creates the control table and the triggers, so it must run before
 * Arm, whose update needs that table; Arm and Disarm only rewrite that row. Each Run opens its own
 * read-write connection, runs the SQL in autocommit and keeps any failure text in m_error. Dump
 * reads every user table back as text through a separate read-only connection.
 */
#include "WriteFaults.h"

#include <sqlite3.h>

namespace {

constexpr const char* kControl = "korvel_test_faults";

// One connection for one step: the program's own connections never share a handle with the fixture.
class Database {
public:
    // If the open fails, the handle is closed and set to null, and Error then reports "cannot
    // open". The busy timeout lets a statement wait up to ten seconds for another connection's
    // lock instead of failing at once.
    explicit Database(const QString& file, int flags) {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK)
            Close();
        else
            sqlite3_busy_timeout(m_db, 10000);
    }
    ~Database() { Close(); }
    sqlite3* Get() const { return m_db; }
    QString Error() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString("cannot open"); }

private:
    void Close() {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    sqlite3* m_db = nullptr;
};

// Returns the names sorted, leaving out SQLite's internal tables, or an empty list if the query
// cannot be prepared.
QStringList UserTables(sqlite3* db) {
    QStringList tables;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db,
                           "select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                           "order by name",
                           -1, &statement, nullptr) != SQLITE_OK)
        return tables;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The control table gets no trigger, so the countdown update inside each trigger is not
        // itself counted.
        if (name != kControl)
            tables << name;
    }
    sqlite3_finalize(statement);
    return tables;
}

} // namespace

WriteFaults::WriteFaults(const QString& databaseFile) : m_file(databaseFile) {}

// sqlite3_exec runs the semicolon-separated statements in order and stops at the first failure;
// only the first 200 characters of the SQL go into the message.
bool WriteFaults::Run(const QString& sql) {
    Database db(m_file, SQLITE_OPEN_READWRITE);
    if (!db.Get()) {
        m_error = db.Error();
        return false;
    }
    char* message = nullptr;
    if (sqlite3_exec(db.Get(), sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        m_error = QString::fromUtf8(message ? message : "failed") + " in: " + sql.left(200);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool WriteFaults::Install() {
    QStringList tables;
    {
        // The scope closes the read-only connection before Run opens its read-write one.
        Database db(m_file, SQLITE_OPEN_READONLY);
        tables = UserTables(db.Get());
    }
    // A file that could not be opened also ends up here.
    if (tables.isEmpty()) {
        m_error = "no tables in " + m_file;
        return false;
    }
    // countdown 0: disarmed. Each row written counts it down; the row that brings it to 0 fails. A failed
    // statement takes its own count back with it, so the countdown then stays at 1 and every later row
    // fails too, until Disarm.
    QString sql = QString("create table if not exists %1 (countdown integer, mode text);"
                          "delete from %1; insert into %1 values (0, 'abort');")
                      .arg(kControl);
    // Three user tables give nine triggers, named korvel_fault_<table>_<operation>. "if not
    // exists" makes a second Install leave the triggers as they are, but it still resets the
    // control row to disarmed.
    for (const QString& table : tables) {
        for (const char* operation : {"insert", "update", "delete"}) {
            sql += QString("create trigger if not exists korvel_fault_%1_%2 before %2 on %1 "
                           "when (select countdown from %3) > 0 begin "
                           "update %3 set countdown = countdown - 1; "
                           "select case (select mode from %3) when 'rollback' then "
                           "raise(rollback, 'injected write failure') else raise(abort, 'injected write failure') "
                           "end where (select countdown from %3) = 0; end;")
                       .arg(table, operation, kControl);
        }
    }
    return Run(sql);
}

// Arm(2, Abort) sets the countdown to 2: the first row written brings it to 1 and passes, and the
// second brings it to 0 and is refused.
bool WriteFaults::Arm(int nth, Mode mode) {
    return Run(QString("update %1 set countdown = %2, mode = '%3'")
                   .arg(kControl)
                   .arg(nth)
                   .arg(mode == Mode::Rollback ? "rollback" : "abort"));
}

bool WriteFaults::Disarm() {
    return Run(QString("update %1 set countdown = 0").arg(kControl));
}

// Each row becomes "table|rowid|values", with NULL as "NULL" and blobs as hex. A table that cannot
// be queried gives a "table: error" line, and the dump goes on with the next table.
QStringList WriteFaults::Dump(const QString& databaseFile) {
    QStringList lines;
    Database db(databaseFile, SQLITE_OPEN_READONLY);
    if (!db.Get())
        return {"cannot open " + databaseFile};
    for (const QString& table : UserTables(db.Get())) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.Get(), QString("select rowid, * from \"%1\" order by rowid").arg(table).toUtf8(), -1,
                               &statement, nullptr) != SQLITE_OK) {
            lines << table + ": " + db.Error();
            continue;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL)
                    values << "NULL";
                else if (sqlite3_column_type(statement, c) == SQLITE_BLOB)
                    values << QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                         sqlite3_column_bytes(statement, c))
                                  .toHex();
                else
                    values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            }
            lines << table + "|" + values.join('|');
        }
        sqlite3_finalize(statement);
    }
    return lines;
}
