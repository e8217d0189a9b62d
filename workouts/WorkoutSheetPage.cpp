// The page values every workout sheet shares: date, times, keys and status, and the end of reading a page.
#include "WorkoutSheet.h"

#include "CommonFunc.h"
#include "Messages.h"

namespace {
// The longest note accepted is therefore 4095 characters.
constexpr int kMaxNote = 4096; // a note this long or longer is refused
} // namespace

int CWorkoutSheet::PageInt(PageDocument& page, const QString& name) {
    return int(CommonFunc::ToLong(page.GetValue(name).value_or("")));
}

int CWorkoutSheet::CategoryOf(const QString& text) {
    return text.compare(kPlan, Qt::CaseInsensitive) == 0 ? 0 : 1;
}

void CWorkoutSheet::WriteDate(PageDocument& page, const WorkoutRecord& record) {
    ShowDate(page, record.date);
}

// The page uses a 12-hour clock. Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM, and an invalid
// time shows as 12:00 AM.
void CWorkoutSheet::WriteTime(PageDocument& page, const QString& prefix, const QTime& time) {
    const int h = time.isValid() ? time.hour() : 0;
    const int shown = h == 0 ? 12 : (h <= 12 ? h : h - 12);
    page.SetValue(prefix + "_hours", QString::number(shown));
    page.SetValue(prefix + "_minutes", QString::number(time.isValid() ? time.minute() : 0));
    page.SetValue(prefix + "_amorpm", h < 12 ? "AM" : "PM");
}

void CWorkoutSheet::ReadDate(PageDocument& page, WorkoutRecord& record) {
    record.pageMonth = PageInt(page, "month");
    record.pageDay = PageInt(page, "cday");
    record.pageYear = PageInt(page, "year");
    // An impossible combination such as 31 February gives an invalid date. The raw parts are kept
    // so CheckDateChange can tell an implausible entry, and SaveRow refuses the invalid date.
    record.date = QDate(record.pageYear, record.pageMonth, record.pageDay);
}

QTime CWorkoutSheet::ReadTime(PageDocument& page, const QString& prefix) {
    // AM/PM first: it decides what the hour means.
    const QString amPm = page.GetValue(prefix + "_amorpm").value_or("AM");
    const int minutes = PageInt(page, prefix + "_minutes");
    const int shown = PageInt(page, prefix + "_hours");
    int hour;
    if (amPm.compare("AM", Qt::CaseInsensitive) == 0)
        hour = shown == 12 ? 0 : shown;
    else
        hour = shown == 12 ? 12 : shown + 12;
    // Out-of-range entries are clamped, not refused. Example: PM with hour 13 gives 25, which
    // becomes 23, and 75 minutes become 59.
    return QTime(qBound(0, hour, 23), qBound(0, minutes, 59));
}

void CWorkoutSheet::WriteKeys(PageDocument& page, const WorkoutRecord& record) {
    page.SetValue("category", ModeOf(record.category));
    // ConfirmLeave, the Cancel handling of SelectChanged and FinishReadPage all rely on these
    // shown values.
    m_shownCategory = record.category;
    page.SetValue("day", QString::number(record.day));
    m_shownDay = record.day;
}

void CWorkoutSheet::ReadKeys(PageDocument& page, WorkoutRecord& record) {
    record.category = quint8(CategoryOf(page.GetValue("category").value_or(kPlan)));
    record.day = quint8(PageInt(page, "day"));
    record.userId = quint8(PageInt(page, "AllUserCtrl"));
}

void CWorkoutSheet::WriteStatus(PageDocument& page, const WorkoutRecord& record) {
    FillStatusSelect(page, record.category);
    page.SetValue("status", m_statusFlag == 1 ? "1" : "0");
}

bool CWorkoutSheet::FinishReadPage(PageDocument& page, WorkoutRecord& record) {
    record.note = page.GetValue("note").value_or("");
    if (record.note.size() >= kMaxNote) {
        Messages::Refuse("Note too large. [Max 4096 chars.]");
        return false;
    }
    if (m_savingFromLeave) {
        // When a selector changes, the page already carries the new day, category or user, so a
        // save on leave keys the row by what was shown instead.
        record.day = m_shownDay;
        record.category = m_shownCategory;
        record.userId = m_user;
    }
    // Only a stored row clears the change mark: a refused save leaves the edits to be offered again.
    const bool stored = SaveRow(record);
    if (stored)
        page.SetValue("save_move", "0");
    return stored;
}
