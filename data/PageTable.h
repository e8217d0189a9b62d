#pragma once

#include "Odbc.h"
#include "PageDocument.h"
#include "RecordValues.h"
#include "Row.h"
#include "Statement.h"
#include "WorkoutCalendar.h"

#include <QString>

#include <optional>

// Base of every page controller and of the short-lived side-table cursors: a scrollable cursor over one
// table and, at the same time, the object that serves one page. The virtual page operations keep the
// declaration order the dispatcher was designed around, the two reserved slots included.
//
// The cursor is the snapshot the driver returns for "SELECT rowid, * FROM <table><filter>": positions
// are 1-based, ShowRecord fetches by absolute position, and table column n is column n of a fetched
// CRow. Writes never go through the snapshot (the driver's positioned update would write every column
// from a stale copy): they are prepared statements keyed by the row's rowid and its key columns as shown,
// naming only the columns they change, and the cursor is opened again afterwards.
class CPageTable {
public:
    CPageTable(const QString& table, const QString& defaultFilter);
    virtual ~CPageTable();

    CPageTable(const CPageTable&) = delete;
    CPageTable& operator=(const CPageTable&) = delete;

    virtual void ShowRecord(PageDocument& document);
    virtual int Save(const PageSource& source, PageDocument& document);
    virtual void UpdateNavButtons(PageDocument& document);
    virtual void Add(const PageSource& source, PageDocument& document);
    virtual void First(const PageSource& source, PageDocument& document);
    virtual void Prev(const PageSource& source, PageDocument& document);
    virtual void Next(const PageSource& source, PageDocument& document);
    virtual void Last(const PageSource& source, PageDocument& document);
    virtual void Delete(const PageSource& source, PageDocument& document);
    virtual void Cancel(const PageSource& source, PageDocument& document);
    virtual void SelectChanged(const PageSource& source, PageDocument& document);
    virtual void Load(const PageSource& source, PageDocument& document);
    virtual void Reserved1(const PageSource& source, PageDocument& document);
    virtual void BeforeUnload(const PageSource& source, PageDocument& document, int flag);
    virtual void BackgroundChanged(const PageSource& source, PageDocument& document);
    virtual void Browse(const PageSource& source, PageDocument& document);
    virtual void Show(const PageSource& source, PageDocument& document);
    virtual void Reserved2(const PageSource& source, PageDocument& document);
    virtual void PrevPage(const PageSource& source, PageDocument& document);
    virtual void NextPage(const PageSource& source, PageDocument& document);
    virtual void DelImg(const PageSource& source, PageDocument& document);
    virtual void Restore(const PageSource& source, PageDocument& document);
    virtual void View(const PageSource& source, PageDocument& document);
    virtual void CopyUsda(const PageSource& source, PageDocument& document);
    virtual void UsdaButton(const PageSource& source, PageDocument& document);
    virtual void CreateNewCycle(const PageSource& source, PageDocument& document);
    virtual void RadioSim(const PageSource& source, PageDocument& document);
    virtual void RemoveFromInterval(const PageSource& source, PageDocument& document);
    virtual void AddToInterval(const PageSource& source, PageDocument& document);

    // Shows the source's "value" in the "Korvel" error box (the page's vc_msg element).
    void ShowMessage(const PageSource& source, PageDocument& document);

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

    // --- Page helpers --------------------------------------------------------------------------------

    // Fills "AllUserCtrl" with every user (short names) and makes the smallest user current if none is.
    // The user setup page shows every name in full (fullNames).
    void FillUserSelector(const PageSource& source, PageDocument& document, bool fullNames = false);
    // Adds one user option before position 1, appended while the list holds fewer than two (the list
    // shows u1, u4, u3, u2 for users read as u1..u4). Names of 21 or more characters show as their first
    // 15 and "..", unless full is set. The caller has made sure the page has "AllUserCtrl".
    void AddUserOption(PageDocument& document, const QString& name, int id, bool full);
    // Removes every option of the select; returns how many there were.
    int ClearSelect(PageDocument& document, const QString& name);
    // Gives "cday" the days of the month chosen in "month" and "year" ("01" .. "31", values 1 .. 31).
    void FillDaySelect(PageDocument& document);
    // Shows a date in the selects "month", "year" and "cday"; a year the list lacks is added to it. An
    // invalid date writes nothing.
    void ShowDate(PageDocument& document, const QDate& date);
    // The date the three selects hold; nullopt when they are missing or hold no real date.
    static std::optional<QDate> DateOnPage(PageDocument& document);
    // The refusal of a save whose page date cannot be read.
    static void RefuseUnreadableDate();
    int UsersListed() const { return m_usersListed; }
    // The text a combo box's field held before the last choice in its list put the chosen name there:
    // what the user typed for the record being left. No value when the field does not keep it.
    static std::optional<QString> TypedBeforeChoice(PageDocument& document, const QString& field);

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
    // the current row; open the cursor again and stand on the stored row. On failure, when what is not
    // empty, the "Korvel" error box says "<what> was not saved." with the driver's reason.
    bool StoreRecord(const CRecordValues& values, const QString& what);
    // Runs one statement on an extra statement of the cursor's connection. "No row matched" is success.
    bool Execute(const QString& sql, const QList<SqlValue>& parameters = {});
    // Why the last write or Execute failed.
    const Odbc::Status& LastWriteStatus() const { return m_writeStatus; }
    void ReportWriteFailure(const QString& what) { ReportWriteFailure(what, m_writeStatus); }
    // "<what> was not saved." with the reason of that status, in the "Korvel" error box.
    static void ReportWriteFailure(const QString& what, const Odbc::Status& status);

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
    void FillWorkoutDaySelect(PageDocument& page, quint8 type, quint8 user) const {
        Calendar().FillWorkoutDaySelect(page, type, user);
    }
    static void FillStatusSelect(PageDocument& page, quint8 category) {
        CWorkoutCalendar::FillStatusSelect(page, category);
    }
    // False (with LastWriteStatus) when the rows were not deleted.
    bool DeleteUserRows(const QString& table, quint8 user);
    // One update or delete on a statement of its own; "no row matched" is success.
    bool ExecuteStatement(const QString& sql, const QList<SqlValue>& parameters = {}) {
        return Execute(sql, parameters);
    }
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

    const QString& TableName() const { return m_tableName; }
    const QString& Filter() const { return m_filter; }
    // The table the cursor was last opened on (the table name before the first Open).
    const QString& OpenTable() const { return m_openTable.isEmpty() ? m_tableName : m_openTable; }

protected:
    // Field order follows the handles' lifetimes: the statement is released before the connection.
    quint8 m_addMode = 0;
    int m_position = 0;
    int m_count = 0;
    QString m_tableName;
    QString m_filter;
    EnvHandle m_environment;
    ConnectionHandle m_connection;
    quint8 m_usersListed = 0;
    CStatement m_statement;

private:
    void RunFirstCursorSetup();
    // An extra statement for a write; invalid (with LastWriteStatus saying why) when it cannot write.
    CStatement OpenWriteStatement();

    bool m_connected = false;
    qint64 m_currentRowId = 0;
    CRecordValues m_currentKey; // the shown row's key columns, as fetched
    QString m_openTable;
    QString m_openCountSuffix;
    QString m_openSelectSuffix;
    Odbc::Status m_writeStatus;
};

// Base of the report and chart controllers: shows no row and never stores.
class CReportTable : public CPageTable {
public:
    using CPageTable::CPageTable;
    void ShowRecord(PageDocument& document) override;
    int Save(const PageSource& source, PageDocument& document) override;
};
