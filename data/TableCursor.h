#pragma once

#include "Odbc.h"
#include "RecordValues.h"
#include "Row.h"
#include "Statement.h"
#include "WorkoutCalendar.h"

#include <QString>

#include <functional>
#include <optional>

// A scrollable cursor over one table, the base of every page controller (through CPageTable) and of the
// short-lived side-table cursors. It knows SQL, keys and transactions and nothing of pages: a failure is
// returned as a value (false, with LastWriteStatus saying why), and what the user sees of it is decided
// above, by the page binding and the controllers.
//
// The cursor is the snapshot the driver returns for "SELECT rowid, * FROM <table><filter>": positions
// are 1-based, ShowRecord fetches by absolute position, and table column n is column n of a fetched
// CRow. Writes never go through the snapshot (the driver's positioned update would write every column
// from a stale copy): they are prepared statements keyed by the row's rowid and its key columns as shown,
// naming only the columns they change, and the cursor is opened again afterwards.
class CTableCursor {
public:
    CTableCursor(const QString& table, const QString& defaultFilter);
    virtual ~CTableCursor();

    CTableCursor(const CTableCursor&) = delete;
    CTableCursor& operator=(const CTableCursor&) = delete;

    // --- The cursor -------------------------------------------------------------------------------

    // Count query, then the snapshot; position 1 when rows were selected, else add mode at position 0.
    // A count query that fails keeps the previous count. No row is fetched here.
    void Open(const QString& table, const QString& filter);
    // The same with a count suffix apart from the select suffix (for filters that end in an order clause).
    void Open(const QString& table, const QString& countSuffix, const QString& selectSuffix);
    // Opens again with what the last Open used.
    void Reopen();
    // Opens again and stands where the cursor stood before a write that failed: the same position and add
    // mode, the shown row fetched again, so that the next save writes the same row (or inserts again).
    void ReopenAt(int position, bool addMode);
    // The select a cursor on table + suffix runs. Anything that numbers rows as the cursor does runs
    // exactly this text, so both see the rows in the same order even where the suffix has no order clause.
    static QString CursorSelect(const QString& table, const QString& suffix);

    // Position + 1 in add mode (the new record shows after the last one), else the position.
    int DisplayPosition() const { return m_addMode ? m_position + 1 : m_position; }
    int Position() const { return m_position; }
    int Count() const { return m_count; }
    bool InAddMode() const { return m_addMode != 0; }
    void EnterAddMode() { m_addMode = 1; }
    void LeaveAddMode() { m_addMode = 0; }
    // Moves the position without fetching; the add mode stays as it is.
    void StandAt(int position) { m_position = position; }
    // Stands on the stored row at that position, out of add mode, without fetching it.
    void StandOnRow(int position) {
        LeaveAddMode();
        StandAt(position);
    }
    // The new record was stored: it becomes the last row.
    void RecordAdded();

    // Fetches the row at the display position (or the given one) and remembers its rowid as the row a
    // later update writes. No row there: nullopt, and the page is to be left as it is.
    std::optional<CRow> FetchRecord();
    std::optional<CRow> FetchRow(int position);
    qint64 CurrentRowId() const { return m_currentRowId; }
    // Moves the position to the row of that rowid in the snapshot; false when it is not in it.
    bool MoveToRowId(qint64 rowId);

    // --- Shared look-ups ---------------------------------------------------------------------------

    // The next desktop id of this table: largest ID + 1 if odd, + 2 if even, 2 for an empty table, so
    // every id made here is even and can never meet one the handheld makes.
    int NewId();
    int NewIdOf(const QString& table);
    bool UserExists(int id);
    quint8 SmallestUserId();
    // The user every page shows: the shared current one, made the smallest user while there is none
    // (the start page may have made the first user after the controllers came up); 0 without users.
    quint8 CurrentUser();
    // After a change of backup mode or on the handheld: a shown `user` the database lacks gives way to the
    // smallest user, who becomes the shared one too. True when it gave way.
    bool ReplaceRemovedUser(quint8& user);

    // --- Writes --------------------------------------------------------------------------------------

    // Inserts a row into the cursor's table with the desktop's marks: the next even id where the table
    // takes one (unless given), attribute 'N', handheld record id 0, mark 1. Sets *rowId when given.
    bool InsertRecord(CRecordValues values, qint64* rowId = nullptr);
    // The same into another table, on this cursor's connection (so inside its transaction).
    bool InsertInto(const QString& table, CRecordValues values, qint64* rowId = nullptr);
    // Updates the shown row (the one last fetched, whose rowid is given): only the given columns, never
    // the id, the handheld record id or the mark; the attribute becomes 'U' unless the stored row is
    // still 'N'. The row is found by its rowid and by its key columns as they were shown. When no row
    // matches (the conduit deleted the record, or another record took its rowid) nothing is written and
    // it is a failure: the caller's changes were not stored.
    bool UpdateRecord(qint64 rowId, CRecordValues values);
    // Inserts in add mode, otherwise updates the row at the display position; rowId is the row written.
    // Says nothing on failure: the caller knows what was not saved.
    bool WriteShownRecord(const CRecordValues& values, qint64& rowId);
    // The same rules for the rows of table that match every column of `where`; no match is a failure.
    bool UpdateWhere(const QString& table, CRecordValues values, const CRecordValues& where);
    // The saving pattern of every controller: insert in add mode (then RecordAdded), otherwise update
    // the current row; open the cursor again and stand on the stored row. False (with LastWriteStatus)
    // when nothing was stored; the cursor then stands where it stood.
    bool StoreRecord(const CRecordValues& values);
    // One update, delete or other statement on an extra statement of the cursor's connection (so inside
    // its transaction). "No row matched" is success.
    bool Execute(const QString& sql, const QList<SqlValue>& parameters = {});
    // Why the last write or Execute failed.
    const Odbc::Status& LastWriteStatus() const { return m_writeStatus; }

    // --- Workout calendar ----------------------------------------------------------------------------
    // Every controller asks these through its cursor; each runs on a statement of its own, so the
    // cursor's position survives them. The rules are those of CWorkoutCalendar.

    static quint8 DefaultDayType(quint8 day) { return WorkoutCalendar::DefaultDayType(day); }
    quint8 DayTypeOf(quint8 day, quint8 user) const { return Calendar().DayTypeOf(day, user); }
    WorkoutDay FirstWorkoutDay(quint8 user, bool onlyType, quint8 type) const {
        return Calendar().FirstWorkoutDay(user, onlyType, type);
    }
    WorkoutDay PreviousWorkoutDay(quint8 day, quint8 user) const { return Calendar().PreviousWorkoutDay(day, user); }
    WorkoutDay NextWorkoutDay(quint8 day, quint8 user) const { return Calendar().NextWorkoutDay(day, user); }
    DayDate DateOfDay(quint8 day, quint8 category, quint8 user) const {
        return Calendar().DateOfDay(day, category, user);
    }
    static QDate AddDays(const QDate& date, int days) { return WorkoutCalendar::AddDays(date, days); }
    // False (with LastWriteStatus) when the plans were not moved; then none of them was.
    bool ShiftPlanDates(quint8 day, int days, quint8 user);
    bool EarlierActualsComplete(quint8& target, const QString& filter, quint8 user) const {
        return Calendar().EarlierActualsComplete(target, filter, user);
    }
    bool LocateDay(const QString& table, const QString& filter, int& dayInPositionOut) const {
        return Calendar().LocateDay(table, filter, dayInPositionOut);
    }
    int RowNumberOfDay(const QString& table, quint8 day, quint8 category, quint8 user) const {
        return Calendar().RowNumberOfDay(table, day, category, user);
    }
    // False (with LastWriteStatus) when the rows were not deleted.
    bool DeleteUserRows(const QString& table, quint8 user);
    CWorkoutCalendar Calendar() const { return CWorkoutCalendar(Connection()); }

    // --- Connection ----------------------------------------------------------------------------------

    SQLHDBC Connection() const { return m_connection.Get(); }
    bool IsConnected() const { return m_connected; }
    // An extra statement on this cursor's connection, for one operation only.
    CStatement OpenExtraStatement() const { return CStatement::OpenOn(m_connection.Get()); }
    // Connects anew to the process's database file (backup mode); the caller opens the cursor again.
    bool Reconnect();
    // Every cursor that exists, controllers and side-table cursors alike, connects anew to the process's
    // database file and opens its cursor again with what it last opened. Backup mode switches files this
    // way: a cursor left on the other file would go on reading and writing the wrong database. True when
    // every one of them is connected.
    static bool ReconnectAll();
    // Connections that are not cursors (the reminders') follow ReconnectAll through a listener that connects
    // them anew; the handle removes it again.
    static int AddReconnectListener(std::function<bool()> reconnect);
    static void RemoveReconnectListener(int handle);

    const QString& TableName() const { return m_tableName; }
    const QString& Filter() const { return m_filter; }
    // The table the cursor was last opened on (the table name before the first Open).
    const QString& OpenTable() const { return m_openTable.isEmpty() ? m_tableName : m_openTable; }

protected:
    // Called once for every write that the missing database file stops, with the text that says so,
    // before the write returns false. The cursor shows nothing; the page binding tells the user.
    virtual void WriteStopped(const QString& reason);

private:
    void RunFirstCursorSetup();
    // An extra statement for a write; invalid (with LastWriteStatus saying why) when it cannot write.
    CStatement OpenWriteStatement();
    // Runs an insert or update on the statement kept for writes, prepared again only when the text differs
    // from the last one: a run of writes of one shape (an import writes thousands) prepares it once. False,
    // with LastWriteStatus saying why, when it did not run.
    bool RunWrite(const QString& sql, const QList<SqlValue>& parameters);
    // Drops the kept write statement; it belongs to the connection, which is about to go.
    void ForgetWrite();

    // Field order follows the handles' lifetimes: the statement is released before the connection.
    quint8 m_addMode = 0;
    int m_position = 0;
    int m_count = 0;
    QString m_tableName;
    QString m_filter;
    EnvHandle m_environment;
    ConnectionHandle m_connection;
    CStatement m_statement;
    CStatement m_write; // the last insert or update, prepared (RunWrite)
    QString m_writeSql;
    bool m_connected = false;
    qint64 m_currentRowId = 0;
    CRecordValues m_currentKey; // the shown row's key columns, as fetched
    QString m_openTable;
    QString m_openCountSuffix;
    QString m_openSelectSuffix;
    Odbc::Status m_writeStatus;
};
