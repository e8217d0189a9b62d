#pragma once

#include "PageTable.h"

// What sets one entry report apart from the other: its table, title and the cells of one record.
struct EntryReportTraits {
    const char* table;
    const char* title; // the main window title while the page is shown
    int noteColumn;
    // Writes the record's own cells ("measure1" ...); the date and the note are written by the report.
    void (*fillCells)(PageDocument& document, const CRow& row);
};

// A read-only page that shows one of a user's entries at a time, numbered in ID order and chosen in the
// select "day". A choice that finds nothing to show says "Not Yet Performed" and puts the previous choice
// back. The vital measurement report and the sleep report are this one flow over their own cells.
class CEntryReport : public CReportTable {
public:
    explicit CEntryReport(const EntryReportTraits& traits);

    void Load(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;

    quint8 User() const { return m_user; }

private:
    // Shows the record the selects ask for. `dataChanged`: the database changed outside; nothing is said
    // when the record is not there.
    void Show(PageDocument& document, bool dataChanged);
    void FillPage(PageDocument& document, const CRow& row, int position);
    void ClearPage(PageDocument& document);

    const EntryReportTraits& m_traits;
    quint8 m_user = 0;
    int m_shownNo = 1;
    int m_previousUser = -1;
    int m_previousNo = -1;
    int m_previousNoOfUser = 1;
    bool m_selectionValid = true;
};
