#pragma once

// workouts/: the workout pages. CWorkoutSheet is the day flow the three daily sheets share (plan and actual,
// proposals waiting in the tmp tables, the calendar); CStrengthSheet adds the body-part sets of the upper-
// and lower-body sheets (DailyUpperBodyDB, DailyLowerBodyDB), DailyAerobicsDB the aerobics sheet, and
// ExSetupDb is the exercise setup the sheets offer their exercises from. Their reports are in reports/.

#include "Dialogs.h"
#include "PageTable.h"

#include <QDate>
#include <QString>
#include <QTime>

// What sets one daily workout sheet apart from the others in the day flow: its tables, its kind of
// day, its page and its wording. Each sheet keeps one constant of this kind.
struct WorkoutSheetTraits {
    const char* realTable;     // the sheet table ("DailyUpperBodyDB")
    const char* workTable;     // where proposals wait ("tmpUpperBodyDB")
    const char* defaultFilter; // what the cursor opens with before the first load
    quint8 dayType;            // WorkoutCalendar::UpperBodyDay, ...
    const char* title;         // the main window title
    const char* fetchFailed;   // the box when the row at the cursor cannot be read; null: no box
    bool reportsDateFailure;   // "Too much date difference" when the date check cannot be computed
    bool pendingAlwaysActual;  // a pending navigation opens an actual whatever category it carries
    // Table columns (1-based) of the fields every workout row has.
    struct Columns {
        int day, date, start, end, category, note, attribute, user;
    } columns;
};

// One row of a workout table as the flow moves it between page, work table and sheet table. What
// differs by sheet (the body-part lists, the aerobics minutes) lives in the sheet itself.
struct WorkoutRecord {
    quint8 day = 1;
    QDate date;
    // The date as the page gave it, so that the date check can tell a page date it cannot use.
    int pageYear = 0, pageMonth = 0, pageDay = 0;
    QTime start{6, 0};
    QTime end{6, 0};
    quint8 category = 0;
    QString note;
    int attribute = 0;
    quint8 userId = 0;
};

// The day flow the three daily workout sheets share: a page shows one day of one category (plan or
// actual); a day that has no row yet shows a proposal kept in the work table until the user gives it
// the status "Planned" or "Performed". The sheets supply the page reading and writing.
class CWorkoutSheet : public CPageTable {
public:
    explicit CWorkoutSheet(const WorkoutSheetTraits& traits);

    void ShowRecord(PageDocument& document) override;
    int Save(const PageSource& source, PageDocument& document) override;
    void Cancel(const PageSource& source, PageDocument& document) override;
    void First(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BeforeUnload(const PageSource& source, PageDocument& document, int flag) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    // The page of a day type's sheet.
    static QString PageOfType(quint8 type);

protected:
    enum class State { Proposal = 0, Stored = 1 };

    // --- What each sheet supplies ------------------------------------------------------------------
    virtual void FillSelectors(PageDocument& page) = 0;
    // Reads the sheet's own columns of a fetched row into the sheet.
    virtual void LoadDetail(const CRow& row) = 0;
    // A proposal that starts from nothing: the sheet's defaults into the record and the sheet.
    virtual void StartFromNothing(WorkoutRecord& record) = 0;
    virtual void ShowRow(PageDocument& page, WorkoutRecord& record) = 0;
    // Reads the page and saves it at the cursor; true when it was stored.
    virtual bool ReadPage(PageDocument& page) = 0;
    // The sheet's own columns of the row SaveRow writes.
    virtual void DetailColumns(CRecordValues& values) = 0;
    // A change of an element the flow does not handle.
    virtual void DetailChanged(PageDocument&, const QString&, const QString&) {}
    // After the selectors were filled again (the page script may have to regroup them).
    virtual void SelectorsFilled(PageDocument&) {}

    // --- The flow ----------------------------------------------------------------------------------
    void ShowDay(PageDocument& page, const QString& mode, int day);
    // Stores the row the page shows as the day's proposal in the work table.
    void ProposeShownRow(PageDocument& page);
    bool FetchRow(WorkoutRecord& record);
    bool SaveRow(WorkoutRecord& record);
    struct LeaveAnswer {
        bool asked = false;
        Dialogs::Answer answer = Dialogs::Answer::No;
    };
    LeaveAnswer ConfirmLeave(PageDocument& page, bool allowCancel);
    Dialogs::Answer ConfirmSave(PageDocument& page, bool allowCancel);
    void ApplyStatus(PageDocument& page);
    bool StoreProposal(int day, int category, quint8 user);
    bool RemoveStoredRow(PageDocument& page);

    static constexpr const char* kPlan = "Plan";
    static constexpr const char* kActual = "Actual";
    static QString ModeOf(int category); // "Actual" for 1, else "Plan"

    // --- Shared page values --------------------------------------------------------------------------
    // Page fields as the integers they hold (0 for anything else, as every page number reads).
    static int PageInt(PageDocument& page, const QString& name);
    static int CategoryOf(const QString& text); // 0 for "Plan" (case ignored), else 1
    void WriteDate(PageDocument& page, const WorkoutRecord& record);
    static void WriteTime(PageDocument& page, const QString& prefix, const QTime& time);
    static void ReadDate(PageDocument& page, WorkoutRecord& record);
    static QTime ReadTime(PageDocument& page, const QString& prefix);
    // `category`, `day` and `AllUserCtrl`, with shownCategory and shownDay.
    void WriteKeys(PageDocument& page, const WorkoutRecord& record);
    void ReadKeys(PageDocument& page, WorkoutRecord& record);
    void WriteStatus(PageDocument& page, const WorkoutRecord& record);
    // The end of every ReadPage: the note check, the keys of a save on leave, SaveRow and save_move.
    bool FinishReadPage(PageDocument& page, WorkoutRecord& record);

    // Opens the cursor on the user's rows of one category of a table, in day order.
    void OpenDays(const QString& table, int category);
    bool LocateDayOf(const QString& table, int category, int& dayInPositionOut) const;
    QString DayFilter(int category) const;

    const WorkoutSheetTraits& m_traits;
    QString m_currentTable;
    quint8 m_user = 0;
    quint8 m_prevUser = 0;
    quint8 m_shownDay = 1;
    quint8 m_shownCategory = 0;
    int m_statusFlag = 0;
    int m_useDefaultLists = 0;
    int m_savingFromLeave = 0;
    int m_firstShown = 0;

private:
    void ShowStored(PageDocument& page, int category, int position);
    void ShowCurrentRow(PageDocument& page);
    bool MoveProposal(int category, quint8 user, int day);
    // False when the row must not be saved; may move later plans first.
    bool CheckDateChange(const WorkoutRecord& record, const QDate& storedDate);
    void ReportSaveError();
    void ShowDayOfCategory(PageDocument& page, int category, int day);
};
