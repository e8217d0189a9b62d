/*
 * Keeps a day report's chosen user and day in step with the page fields AllUserCtrl and day. A
 * first load takes the page's day and the shared current user. A selection change saves the
 * previous choice, and a revert restores that choice and writes it back to the page.
 */
#include "DayReport.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "ProcessState.h"

void CDayReport::TakeFirstChoice(const PageSource& source, PageDocument& page) {
    if (const std::optional<int> day = PageNumber(page, "day"))
        m_shownDay = *day;
    // The list makes the smallest user the shared one while there is none yet.
    FillUserSelector(source, page);
    // This is read after the list is filled, so it picks up any shared user the list has just set.
    m_shownUser = ProcessState::CurrentUserId();
    page.SetValue("AllUserCtrl", QString::number(m_shownUser));
}

void CDayReport::ShowChoice(PageDocument& page) const {
    page.SetValue("AllUserCtrl", QString::number(m_shownUser));
    page.SetValue("day", QString::number(m_shownDay));
}

void CDayReport::RememberChoice(Change change) {
    m_lastChange = change;
    m_previousUser = m_shownUser;
    m_previousDay = m_shownDay;
}

void CDayReport::RevertChoice(PageDocument& page) {
    m_shownUser = m_previousUser;
    m_shownDay = m_previousDay;
    // This is cleared so that a later empty result does not revert a second time.
    m_lastChange = Change::None;
    ShowChoice(page);
}

std::optional<int> CDayReport::PageNumber(PageDocument& page, const QString& name) {
    const std::optional<QString> text = page.GetValue(name);
    // A missing field, or one holding only blanks, gives nullopt.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return int(CommonFunc::ToLong(*text));
}

void CDayReport::NotYetPerformed() {
    Messages::Inform("Not Yet Performed");
}
