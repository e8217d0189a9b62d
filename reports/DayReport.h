#pragma once

// reports/: every report page and the graph pages; they read what the sheets stored and write nothing. Three
// bases serve them: CDayReport (a user's day: the workout, body-part, aerobics, meal and measurement reports),
// CEntryReport (the vital and sleep reports) and CGraphReport (the chart pages); the photo report stands on
// CReportTable alone. What a report shares with a sheet lives below both (data/, pagetable/), in no sheet's header.

#include "PageTable.h"

#include <optional>

// What the reports that show one user's day (or measurement) share: the user and day shown, the choice
// before the last change, put back when the new one has nothing to show, and the first-load flag that
// makes a fresh page take the shared current user.
//
// The flow here is the meal and measurement reports': every page load starts afresh, a new user starts at
// day 1, and the shown user becomes the shared one after each choice. The workout reports keep their own.
class CDayReport : public CReportTable {
public:
    using CReportTable::CReportTable;

    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    // Shows the chosen day of the chosen user; without one (said unless quiet) the choice before comes back.
    virtual void BuildReport(const PageSource& source, PageDocument& document, bool quiet) = 0;

protected:
    enum class Change { None, User, Day };

    // The start of every build: the window's title, and on a first load the choice it starts from.
    void BeginBuild(const PageSource& source, PageDocument& page, const char* title);
    // The chosen day has nothing to show: said unless quiet, and the choice before a change comes back.
    void NothingToShow(PageDocument& page, bool quiet);
    // A first load: the day the page's `day` holds (when it holds one), the shared current user, the user
    // list filled and that user chosen.
    void TakeFirstChoice(const PageSource& source, PageDocument& page);
    // Puts the shown user and day back into `AllUserCtrl` and `day`.
    void ShowChoice(PageDocument& page) const;
    // Goes back to the choice before the last change; the page keeps showing what it showed.
    void RevertChoice(PageDocument& page);
    // Remembers the choice a selection change is about to leave.
    void RememberChoice(Change change);
    // After a change of backup mode: a shown user the database now open lacks gives way to the smallest
    // user, who becomes the shared one too.
    void KeepExistingUser(PageDocument& page);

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
