#include "ImageReport.h"

#include "CommonFunc.h"
#include "MeasurementTables.h"
#include "PageHost.h"
#include "PhotoFiles.h"
#include "ProcessState.h"

#include <QFile>
#include <QImageReader>
#include <QLocale>

namespace {

const char* const kTable = "MeasurementDB";

QString SlotName(const char* item, int slot) {
    return QString("%1%2").arg(item).arg(slot);
}

} // namespace

CImageReport::CImageReport() : CReportTable(kTable, " ") {}

QSize CImageReport::FitSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return QSize(0, 0);
    const int fitted = 350 * width / height;
    if (fitted > 400)
        return QSize(400, 400 * 350 / fitted);
    return QSize(fitted, 350);
}

void CImageReport::Load(const PageSource& source, PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" Photo Comparison Report - Korvel");
    m_user = ShowSharedUser(source, document);
    ShowAlbum(document);
}

void CImageReport::SelectChanged(const PageSource& source, PageDocument& document) {
    m_user = quint8(CommonFunc::ToLong(document.SourceValue(source).value_or("")));
    ProcessState::SetCurrentUserId(m_user);
    ShowAlbum(document);
}

void CImageReport::BackgroundChanged(const PageSource& source, PageDocument& document) {
    ReplaceRemovedUser(m_user); // the load then shows the shared user
    Load(source, document);
}

void CImageReport::NextPage(const PageSource&, PageDocument& document) {
    // Only from a full page (or an empty one): a page with room left was the last.
    if (m_filled != 0 && m_filled != kSlots)
        return;
    const int start = m_albumRow;
    m_filled = 0;
    FillPage(document);
    if (m_filled > 0)
        m_pageStarts << start;
}

void CImageReport::PrevPage(const PageSource&, PageDocument& document) {
    if (m_pageStarts.size() > 1)
        m_pageStarts.removeLast();
    m_albumRow = m_pageStarts.isEmpty() ? 0 : m_pageStarts.last();
    m_filled = 0;
    FillPage(document);
}

void CImageReport::ShowAlbum(PageDocument& page) {
    m_albumRow = 0;
    m_filled = 0;
    m_pageStarts = {0};
    // In date order; measurements of one day keep the order they were taken in.
    const QString where = QString(" where UserID = %1").arg(m_user);
    Open(kTable, where, where + " order by date, ID");
    FillPage(page);
}

void CImageReport::FillPage(PageDocument& page) {
    const int start = m_albumRow;
    for (;;) {
        const std::optional<CRow> row = FetchRow(++m_albumRow);
        if (!row)
            break;
        if (m_filled == kSlots) {
            --m_albumRow; // that row opens the next page
            break;
        }
        if (QFile::exists(PhotoFiles::PhotoPath(row->Int(MeasurementColumns::Id))))
            FillSlot(page, ++m_filled, *row);
    }
    // A page with room left shows nothing after its last photo. A first page without any photo (another
    // user's album may be on the page) shows none at all; a later one keeps the page it had.
    if (m_filled > 0 || start == 0)
        for (int slot = m_filled + 1; slot <= kSlots; ++slot)
            ClearSlot(page, slot);
}

void CImageReport::FillSlot(PageDocument& page, int slot, const CRow& row) {
    QString picture = PhotoFiles::PhotoPath(row.Int(MeasurementColumns::Id));
    QSize size = QImageReader(picture).size();
    if (!size.isValid()) {
        // A photo file that is no picture shows as the sheet shows it: the placeholder.
        picture = PhotoFiles::Placeholder;
        size = QImageReader(picture).size();
    }
    const QSize shown = FitSize(size.width(), size.height());
    page.SetImage(SlotName("img", slot), PhotoFiles::PictureUrl(picture), shown.width(), shown.height());
    const QDate date = row.Date(MeasurementColumns::Date);
    page.SetInnerText(SlotName("img", slot) + "div",
                      date.isValid() ? QString("%1 %2 %3")
                                           .arg(date.day())
                                           .arg(QLocale::c().monthName(date.month(), QLocale::ShortFormat))
                                           .arg(date.year())
                                     : QString());
    page.SetInnerText(SlotName("chest", slot), QString::asprintf("Chest: %lf", row.Real(MeasurementColumns::Chest)));
    page.SetInnerText(SlotName("waist", slot), QString::asprintf("Waist: %lf", row.Real(MeasurementColumns::Waist)));
    page.SetInnerText(SlotName("weight", slot), QString::asprintf("Weight: %lf", row.Real(MeasurementColumns::Weight)));
    page.SetInnerText(SlotName("hips", slot), QString::asprintf("Hips: %lf", row.Real(MeasurementColumns::Hips)));
}

void CImageReport::ClearSlot(PageDocument& page, int slot) {
    page.SetImage(SlotName("img", slot), "", 0, 0);
    page.SetInnerText(SlotName("img", slot) + "div", QString());
    for (const char* item : {"chest", "waist", "weight", "hips"})
        page.SetInnerText(SlotName(item, slot), QString());
}
