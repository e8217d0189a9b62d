#pragma once

#include "PageTable.h"

#include <optional>

// What the reports that show one user's day (or measurement) share: the user and day shown, the choice
// before the last change, put back when the new one has nothing to show, and the first-load flag that
// makes a fresh page take the shared current user.
class CDayReport : public CReportTable {
public:
    using CReportTable::CReportTable;

protected:
    enum class Change { None, User, Day };

    // A first load: the day the page's `day` holds (when it holds one), the shared current user, the user
    // list filled and that user chosen.
    void TakeFirstChoice(const PageSource& source, PageDocument& page);
    // Puts the shown user and day back into `AllUserCtrl` and `day`.
    void ShowChoice(PageDocument& page) const;
    // Goes back to the choice before the last change; the page keeps showing what it showed.
    void RevertChoice(PageDocument& page);
    // Remembers the choice a selection change is about to leave.
    void RememberChoice(Change change);

    // A page field as the whole number it holds (0 for anything else); nullopt when it holds nothing.
    static std::optional<int> PageNumber(PageDocument& page, const QString& name);
    // "Not Yet Performed", the one thing a report says when the chosen day has nothing stored.
    static void NotYetPerformed();

    bool m_firstLoad = true;
    quint8 m_shownUser = 0;
    int m_shownDay = 0;
    Change m_lastChange = Change::None;
    quint8 m_previousUser = 0;
    int m_previousDay = 0;
};
