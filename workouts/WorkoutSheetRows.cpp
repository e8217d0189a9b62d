// The workout sheets' rows: the cursor over a user's days, reading and writing a row with the date check,
// and moving a proposal from the work table into the sheet table.
#include "WorkoutSheet.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "Transaction.h"

using Answer = Dialogs::Answer;
using Buttons = Dialogs::Buttons;
using Icon = Dialogs::Icon;

namespace {

// The date question is the one box with a caption of its own.
Answer AskDateChange(const QString& text, Buttons buttons) {
    return Dialogs::Current().Message(Messages::Owner(), text, "Korvel : Date Change", Icon::Question, buttons);
}

} // namespace

// --- Cursor helpers --------------------------------------------------------------------------------------

QString CWorkoutSheet::DayFilter(int category) const {
    return WorkoutCalendar::DayRowsFilter(quint8(category), m_user);
}

void CWorkoutSheet::OpenDays(const QString& table, int category) {
    // Counted without the order clause, selected with it: the cursor numbers the rows exactly as
    // LocateDayOf and RowNumberOfDay do.
    Open(table, QString(" where category = %1 and UserID = %2").arg(category).arg(m_user), DayFilter(category));
}

bool CWorkoutSheet::LocateDayOf(const QString& table, int category, int& dayInPositionOut) const {
    return LocateDay(table, DayFilter(category), dayInPositionOut);
}

// --- Rows ------------------------------------------------------------------------------------------------------

bool CWorkoutSheet::FetchRow(WorkoutRecord& record) {
    const std::optional<CRow> row = CPageTable::FetchRow(Position());
    if (!row) {
        if (m_traits.fetchFailed)
            Messages::Inform(m_traits.fetchFailed);
        return false;
    }
    const WorkoutSheetTraits::Columns& c = m_traits.columns;
    record.day = quint8(row->Int(c.day));
    record.date = row->Date(c.date);
    record.start = row->Time(c.start);
    record.end = row->Time(c.end);
    record.category = quint8(row->Int(c.category));
    // The handheld may store a text with its terminating zero; it is no part of the note.
    record.note = row->Text(c.note).remove(QChar(0));
    record.attribute = int(row->Int(c.attribute));
    record.userId = quint8(row->Int(c.user));
    LoadDetail(*row);
    return true;
}

void CWorkoutSheet::ReportSaveError() {
    Messages::Refuse("Error While Save. Please try again.");
}

bool CWorkoutSheet::CheckDateChange(const WorkoutRecord& record, const QDate& storedDate) {
    const bool pagePlausible = record.pageMonth >= 1 && record.pageMonth <= 12 && record.pageDay >= 1 &&
                               record.pageDay <= 31 && record.pageYear != 0;
    if (!pagePlausible || !storedDate.isValid())
        return true; // no check: the row is saved as it is
    if (!record.date.isValid()) {
        // A day the month does not have: no difference can be worked out.
        if (m_traits.reportsDateFailure)
            Messages::Refuse("Too much date difference");
        return true;
    }
    const qint64 d = storedDate.daysTo(record.date);
    if (d < 0) {
        const WorkoutDay previous = PreviousWorkoutDay(record.day, m_user);
        const DayDate before = DateOfDay(previous.day, record.category, m_user);
        if (before.fromRows && record.date <= before.date) {
            Messages::Refuse("Invalid Date");
            return false;
        }
        return true;
    }
    if (d == 0)
        return true;
    const QString question = "This change will affect next day plans. (If any).\nDo you want to change next day plan "
                             "dates accordingly.";
    const bool actual = record.category == 1;
    const Answer answer = AskDateChange(question, actual ? Buttons::YesNoCancel : Buttons::YesNo);
    if (answer == Answer::Yes) {
        if (!ShiftPlanDates(record.day, int(d), m_user)) {
            ReportSaveError();
            return false;
        }
        return true;
    }
    // An actual may be saved without moving the plans; a plan is not saved at all.
    return actual && answer == Answer::No;
}

bool CWorkoutSheet::SaveRow(WorkoutRecord& record) {
    if (!record.date.isValid()) {
        RefuseUnreadableDate(); // never written back as an empty date
        return false;
    }
    const bool adding = InAddMode();
    qint64 rowId = 0;
    if (!adding) {
        // The stored values, for the date check; the update is keyed by this row's rowid.
        const std::optional<CRow> stored = CPageTable::FetchRow(Position());
        if (!stored) {
            ReportSaveError();
            return false;
        }
        rowId = stored->RowId();
        if (!CheckDateChange(record, stored->Date(m_traits.columns.date)))
            return false;
    }
    CRecordValues values;
    values.Set("day", int(record.day))
        .Set("date", record.date)
        .Set("StartTime", QTime(record.start.hour(), record.start.minute(), 0))
        .Set("EndTime", QTime(record.end.hour(), record.end.minute(), 0))
        .Set("category", int(record.category))
        .Set("Note", CommonFunc::NoteToStore(record.note))
        .Set("UserID", int(record.userId));
    DetailColumns(values);
    m_useDefaultLists = 0;
    const bool ok = adding ? InsertRecord(values, &rowId) : UpdateRecord(rowId, values);
    if (!ok) {
        ReportSaveError();
        return false;
    }
    if (adding) {
        LeaveAddMode();
        const quint8 shownUser = m_user;
        m_user = record.userId;
        OpenDays(m_currentTable, record.category);
        m_user = shownUser;
    } else {
        Reopen();
    }
    MoveToRowId(rowId);
    return true;
}

void CWorkoutSheet::ShowRecord(PageDocument& document) {
    ShowCurrentRow(document);
}

void CWorkoutSheet::ShowCurrentRow(PageDocument& page) {
    WorkoutRecord record;
    if (FetchRow(record))
        ShowRow(page, record);
}

void CWorkoutSheet::ShowStored(PageDocument& page, int category, int position) {
    m_statusFlag = 1;
    m_currentTable = m_traits.realTable;
    OpenDays(m_currentTable, category);
    StandOnRow(position);
    ShowCurrentRow(page);
}

void CWorkoutSheet::ShowDayOfCategory(PageDocument& page, int category, int day) {
    ShowDay(page, ModeOf(category), day);
}

bool CWorkoutSheet::MoveProposal(int category, quint8 user, int day) {
    const QString work = m_traits.workTable;
    int position = day;
    if (!LocateDay(work, WorkoutCalendar::DayRowsFilter(quint8(category), user), position))
        return true; // nothing proposed for that category
    const quint8 shownUser = m_user;
    m_user = user;
    OpenDays(work, category);
    StandOnRow(position);
    WorkoutRecord record;
    const bool fetched = FetchRow(record);
    if (!fetched) {
        m_user = shownUser;
        return false;
    }
    CRecordValues values;
    values.Set("day", int(record.day))
        .Set("date", record.date)
        .Set("StartTime", record.start)
        .Set("EndTime", record.end)
        .Set("category", int(record.category))
        .Set("Note", CommonFunc::NoteToStore(record.note))
        .Set("UserID", int(record.userId));
    DetailColumns(values);

    OpenDays(m_traits.realTable, category);
    qint64 rowId = 0;
    bool moved = false;
    {
        // Into the sheet table and out of the work table together, or not at all.
        CTransaction transaction(Connection());
        moved = transaction.IsActive() && InsertRecord(values, &rowId) &&
                Execute(QString("DELETE FROM %1 WHERE category = ? and UserID = ?").arg(work), {category, int(user)}) &&
                transaction.Commit();
    }
    OpenDays(m_traits.realTable, category);
    m_user = shownUser;
    if (!moved) {
        ReportSaveError();
        return false;
    }
    MoveToRowId(rowId);
    return true;
}
