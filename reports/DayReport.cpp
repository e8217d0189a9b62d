/*
 * Keeps the user and day a day report shows, plus the previous pair, so a choice that finds
 * nothing can be undone. Load, SelectChanged and BackgroundChanged each set m_firstLoad and call
 * the subclass's BuildReport. BuildReport calls BeginBuild first, which reads the page's choice
 * when m_firstLoad is set, and it calls NothingToShow when there is no row.
 */
#include "DayReport.h"

#include "CommonFunc.h"
#include "Messages.h"
#include "PageHost.h"
#include "ProcessState.h"

void CDayReport::Load(const PageSource& source, PageDocument& document) {
    // A page that has just been shown holds no choice yet: it starts from the shared current user.
    m_firstLoad = true;
    BuildReport(source, document, false);
}

void CDayReport::SelectChanged(const PageSource& source, PageDocument& document) {
    const QString name = document.SourceName(source);
    const int value = int(CommonFunc::ToLong(document.SourceValue(source).value_or("")));
    m_firstLoad = false;
    // A new user always starts at day 1, on the page as well as in the fields.
    if (IsNamed(name, "AllUserCtrl")) {
        RememberChoice(Change::User);
        m_shownUser = quint8(value);
        m_shownDay = 1;
        document.SetValue("day", "1");
    } else if (IsNamed(name, "day")) {
        RememberChoice(Change::Day);
        m_shownDay = value;
    } else {
        RememberChoice(Change::None); // another select of the page: user and day stay
    }
    BuildReport(source, document, false);
    // The shared current user is set after the build, so after a revert it is the restored user.
    ProcessState::SetCurrentUserId(m_shownUser);
}

void CDayReport::BackgroundChanged(const PageSource& source, PageDocument& document) {
    KeepExistingUser(document);
    m_firstLoad = true;
    BuildReport(source, document, true);
}

void CDayReport::BeginBuild(const PageSource& source, PageDocument& page, const char* title) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(title);
    if (m_firstLoad)
        TakeFirstChoice(source, page);
}

void CDayReport::NothingToShow(PageDocument& page, bool quiet) {
    if (!quiet)
        NotYetPerformed();
    if (m_lastChange != Change::None)
        RevertChoice(page); // the page keeps showing what it showed
    // The next build takes its choice from the page again.
    m_firstLoad = true;
}

void CDayReport::KeepExistingUser(PageDocument& page) {
    // When ReplaceRemovedUser reports a replacement, the page's user select is set to m_shownUser.
    if (ReplaceRemovedUser(m_shownUser))
        page.SetValue("AllUserCtrl", QString::number(m_shownUser));
}

void CDayReport::TakeFirstChoice(const PageSource& source, PageDocument& page) {
    if (const std::optional<int> day = PageNumber(page, "day"))
        m_shownDay = *day;
    m_shownUser = ShowSharedUser(source, page);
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
    m_lastChange = Change::None;
    ShowChoice(page);
}

// Gives no value for a missing or blank field; any other text goes through ToLong.
std::optional<int> CDayReport::PageNumber(PageDocument& page, const QString& name) {
    const std::optional<QString> text = page.GetValue(name);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return int(CommonFunc::ToLong(*text));
}

void CDayReport::NotYetPerformed() {
    Messages::Inform("Not Yet Performed");
}
