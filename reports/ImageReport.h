#pragma once

#include "PageTable.h"

#include <QList>
#include <QSize>

// The photo album (IMAGE_REPORT.HTM): a user's measurement photos four to a page in date order, each
// with its date and four of its values; "<" and ">" page back and forth. Measurements without a photo
// file take no place in it.
class CImageReport : public CReportTable {
public:
    static constexpr int kSlots = 4;

    CImageReport();

    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;
    void PrevPage(const PageSource& source, PageDocument& document) override;
    void NextPage(const PageSource& source, PageDocument& document) override;

    // The shown size of a picture of width × height fitted into 400 × 350 with its proportions kept, in
    // whole pixels as the album always sized them.
    static QSize FitSize(int width, int height);

private:
    void ShowAlbum(PageDocument& page);
    // Fills the slots from the album row after m_albumRow on, as far as four photos go.
    void FillPage(PageDocument& page);
    void FillSlot(PageDocument& page, int slot, const CRow& row);
    static void ClearSlot(PageDocument& page, int slot);

    quint8 m_user = 0;
    int m_albumRow = 0; // album rows consumed so far
    int m_filled = 0;   // slots filled on the page shown
    // The album row before the first photo of each page shown so far, the shown page last: "<" goes
    // back to where the page before began, however many measurements without photo lay between.
    QList<int> m_pageStarts;
};
