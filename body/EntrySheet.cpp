#include "EntrySheet.h"

#include "Clock.h"
#include "CommonFunc.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"

#include <QRegularExpression>

#include <map>

using Answer = Dialogs::Answer;
using Buttons = Dialogs::Buttons;
using Kind = SheetField::Kind;

namespace {

// Both tables open with ID, UserID and the date.
constexpr int kDateColumn = 3;
const char* const kUserSelector = "AllUserCtrl";
const char* const kNumberSelector = "MeasureNo";
const char* const kNotAMeasure = "\nOnly positive numerical values allowed";

// The head of every sheet: the record's date, its number among the user's and the user.
const SheetField kHead[] = {
    {"month", SheetField::Kind::Month},      {"year", SheetField::Kind::Year},
    {"cday", SheetField::Kind::Day},         {kNumberSelector, SheetField::Kind::Number},
    {kUserSelector, SheetField::Kind::User},
};

// The page's check on leaving a field lets only decimal numbers of at least 0 through, and makes an
// empty field 0. A value typed and saved without leaving its field never met that check, so the same
// rule holds here: otherwise "abc" would be stored as 0 and "-5" as -5 without a word.
bool IsMeasure(const QString& text) {
    static const QRegularExpression decimal(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)");
    const QString value = text.trimmed();
    return value.isEmpty() || (decimal.match(value).hasMatch() && CommonFunc::ToDouble(value) >= 0);
}

// One time column as the page shows it, gathered from its three selects.
struct PageTime {
    const char* column = nullptr;
    int hour = -1;
    int minute = -1;
    int pm = 0;
};

} // namespace

CEntrySheet::CEntrySheet(const EntrySheetTraits& traits)
    : CPageTable(traits.table, " where UserID = 0"), m_traits(traits), m_fields(std::begin(kHead), std::end(kHead)) {
    m_fields.insert(m_fields.end(), traits.fields.begin(), traits.fields.end());
}

void CEntrySheet::OpenRows() {
    // Counted without the order clause, selected with it, as every numbered cursor here.
    Open(m_traits.table, QString(" where UserID = %1").arg(m_user),
         QString(" where UserID = %1 order by ID").arg(m_user));
}

void CEntrySheet::GoToStartPage() {
    if (PageHost* host = PageHost::ActiveView())
        host->NavigateTo(host->ResourceUrl("START.HTM"));
}

// --- Showing ---------------------------------------------------------------------------------------------

void CEntrySheet::ShowNumbers(PageDocument& document, int count, int selected) {
    ClearSelect(document, kNumberSelector);
    for (int n = 1; n <= count; ++n)
        document.AppendOption(kNumberSelector, QString::number(n), QString::number(n));
    document.SetValue(kNumberSelector, QString::number(selected));
    document.SetInnerText("tot_meas", QString::number(count));
}

void CEntrySheet::ShowRecord(PageDocument& document) {
    if (const std::optional<CRow> row = FetchRecord())
        FillPage(document, *row);
}

void CEntrySheet::FillPage(PageDocument& document, const CRow& row) {
    ShowNumbers(document, Count(), DisplayPosition());
    for (const SheetField& field : m_fields) {
        const QTime stored = row.Time(field.column);
        const QTime time = stored.isValid() ? stored : QTime(0, 0);
        switch (field.kind) {
        case Kind::Month:
            ShowDate(document, row.Date(kDateColumn));
            break;
        case Kind::Year:
        case Kind::Day:
        case Kind::Number:
            break; // written with the month, and with the numbers above
        case Kind::User:
            document.SetValue(field.element, QString::number(m_user));
            break;
        case Kind::Measure:
            document.SetValue(field.element, QString::number(row.Real(field.column), 'f', 2));
            break;
        case Kind::Choice:
            document.SetValue(field.element, QString::number(row.Int(field.column)));
            break;
        case Kind::Hour:
            document.SetValue(field.element,
                              QString::number(CommonFunc::To12Hour(CommonFunc::Pack(time.hour(), time.minute())).hour));
            break;
        case Kind::Minute:
            document.SetValue(field.element, QString::number(time.minute()));
            break;
        case Kind::AmPm:
            document.SetValue(field.element, time.hour() < 12 ? "AM" : "PM");
            break;
        }
    }
    // The handheld may keep a note with its terminating zero; it is no part of the note.
    document.SetValue("note", CommonFunc::NoteToShow(row.Text(m_traits.noteColumn).remove(QChar(0))));
}

void CEntrySheet::ShowBlank(PageDocument& document, int number) {
    ShowDate(document, Clock::Today());
    for (const SheetField& field : m_fields)
        if (field.blank)
            document.SetValue(field.element, field.blank);
    document.SetValue("note", "");
    ShowNumbers(document, number, number);
    // A new record is a change: leaving it asks whether to keep it.
    document.SetValue("save_move", "1");
    // The new record follows the last one.
    StandAt(Count());
    EnterAddMode();
}

// --- Reading and storing -----------------------------------------------------------------------------------

bool CEntrySheet::ReadPage(PageDocument& document, CRecordValues& values) {
    int month = 0, year = 0, day = 0;
    bool datePresent = false;
    std::map<int, PageTime> times;
    for (const SheetField& field : m_fields) {
        const std::optional<QString> text = document.GetValue(field.element);
        if (!text)
            continue; // an element the page lacks leaves its column alone
        const int number = int(CommonFunc::ToLong(*text));
        switch (field.kind) {
        case Kind::Month:
            month = number;
            datePresent = true;
            break;
        case Kind::Year:
            year = number;
            datePresent = true;
            break;
        case Kind::Day:
            day = number;
            datePresent = true;
            break;
        case Kind::Number:
            break; // the cursor's position, not a part of the record
        case Kind::User:
            values.Set("UserID", number);
            break;
        case Kind::Measure:
            if (!IsMeasure(*text)) {
                Messages::Refuse(kNotAMeasure);
                return false;
            }
            values.Set(field.columnName, CommonFunc::ToDouble(*text));
            break;
        case Kind::Choice:
            values.Set(field.columnName, number);
            break;
        case Kind::Hour:
            times[field.column].column = field.columnName;
            times[field.column].hour = number;
            break;
        case Kind::Minute:
            times[field.column].column = field.columnName;
            times[field.column].minute = number;
            break;
        case Kind::AmPm:
            times[field.column].column = field.columnName;
            times[field.column].pm = text->compare("AM", Qt::CaseInsensitive) == 0 ? 0 : 1;
            break;
        }
    }
    if (datePresent) {
        const QDate date(year, month, day);
        if (!date.isValid()) {
            Messages::Refuse("The date on the page could not be read, so nothing was saved.\n"
                             "Please choose the day, month and year again.");
            return false;
        }
        values.Set("date", date);
    }
    for (const auto& [column, time] : times) {
        if (time.hour < 1 || time.hour > 12 || time.minute < 0 || time.minute > 59) {
            Messages::Refuse("A time on the page could not be read, so nothing was saved.\n"
                             "Please choose its hours, minutes and AM or PM again.");
            return false;
        }
        const CommonFunc::TimeOfDay shown = CommonFunc::To24Hour(time.hour, time.minute, time.pm);
        values.Set(time.column, QTime(shown.hour, shown.minute, 0));
    }
    for (const char* column : m_traits.zeroColumns)
        values.Set(column, 0.0);
    if (const std::optional<QString> note = document.GetValue("note")) {
        if (note->size() > kMaxNote) {
            Messages::Refuse(QString("Note too large. [Max %1 chars.]").arg(kMaxNote));
            return false;
        }
        values.Set("Note", CommonFunc::NoteToStore(*note));
    }
    return true;
}

int CEntrySheet::Save(const PageSource&, PageDocument& document) {
    CRecordValues values;
    if (!ReadPage(document, values))
        return 1;
    // A write that did not happen is said so, and the edits stay marked as unsaved.
    if (!StoreRecord(values, m_traits.what))
        return 1;
    document.SetValue("save_move", "0");
    UpdateNavButtons(document);
    document.SetDisabled("Add", false);
    return 0;
}

std::optional<Answer> CEntrySheet::ConfirmSave(const PageSource& source, PageDocument& document, Buttons buttons,
                                               const std::optional<QString>& chosenUser) {
    if (document.GetValue("save_move") != "1")
        return std::nullopt;
    const Answer answer = Messages::Ask("Do you want to Save Changes?", buttons);
    if (answer != Answer::Yes)
        return answer;
    // The record is saved for the user it belongs to, not for the one just chosen.
    if (chosenUser)
        document.SetValue(kUserSelector, QString::number(m_user));
    if (Save(source, document) != 0)
        return Answer::Cancel;
    if (chosenUser)
        document.SetValue(kUserSelector, *chosenUser);
    return Answer::Yes;
}

// --- Operations ------------------------------------------------------------------------------------------

void CEntrySheet::Load(const PageSource& source, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(m_traits.title);
    m_user = CurrentUser();
    OpenRows();
    FillUserSelector(source, document);
    document.SetValue(kUserSelector, QString::number(m_user));
    First(source, document);
}

void CEntrySheet::First(const PageSource& source, PageDocument& document) {
    if (Count() > 0)
        CPageTable::First(source, document);
    else
        ShowBlank(document, 1); // a user without entries starts on an unsaved first one
}

void CEntrySheet::Add(const PageSource& source, PageDocument& document) {
    if (ConfirmSave(source, document, Buttons::YesNo) == Answer::Cancel)
        return; // the pending record could not be saved: it stays on the page
    ShowBlank(document, Count() + 1);
}

void CEntrySheet::Cancel(const PageSource&, PageDocument& document) {
    Reload(document, false);
}

void CEntrySheet::Reload(PageDocument& document, bool toStartPage) {
    const int shown = Position();
    OpenRows();
    StandAt(Count() < shown ? 0 : shown);
    if (const std::optional<CRow> row = FetchRecord())
        FillPage(document, *row);
    else if (toStartPage)
        GoToStartPage();
}

void CEntrySheet::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    const QString chosen = document.SourceValue(source).value_or(source.value);
    const bool user = IsNamed(name, kUserSelector);
    const bool number = IsNamed(name, kNumberSelector);
    if (!user && !number)
        return; // the date selects are part of the record; nothing to show for them

    const std::optional<Answer> answer =
        ConfirmSave(source, document, Buttons::YesNoCancel, user ? std::optional<QString>(chosen) : std::nullopt);
    if (answer == Answer::Cancel) {
        if (number)
            document.SetValue(kNumberSelector, QString::number(InAddMode() ? Count() + 1 : Position()));
        else
            document.SetValue(kUserSelector, QString::number(m_user));
        return;
    }
    if (answer) {
        LeaveAddMode();
        document.SetValue("save_move", "0");
    }

    if (number) {
        const int position = int(CommonFunc::ToLong(chosen));
        if (position < 1 || position > Count())
            return;
        StandOnRow(position);
        ShowRecord(document);
        return;
    }
    m_user = quint8(CommonFunc::ToLong(chosen));
    OpenRows();
    First(source, document);
    ProcessState::SetCurrentUserId(m_user);
}

void CEntrySheet::BeforeUnload(const PageSource& source, PageDocument& document, int) {
    ConfirmSave(source, document, Buttons::YesNo);
}

void CEntrySheet::BackgroundChanged(const PageSource& source, PageDocument& document) {
    if (ReplaceRemovedUser(m_user)) {
        // The user was removed on the handheld: nothing on the page can be stored for it any more.
        document.SetValue("save_move", "0");
        GoToStartPage();
        return;
    }
    const std::optional<QString> shownUser = document.GetValue(kUserSelector);
    FillUserSelector(source, document);
    if (shownUser)
        document.SetValue(kUserSelector, *shownUser);
    Reload(document, true);
}
