/*
 * Writes every kind's rows as one worksheet of an .xlsx workbook. kinds and rows are paired by
 * index, and entries past the shorter list are skipped. Each sheet gets a bold header row from
 * fileFields, typed cells from WriteCell and widths from its longest text. The workbook is built
 * under a temporary name and renamed over the target only when every write and the close
 * succeeded.
 */
#include "XlsxFile.h"

#include "DataExport.h"

#include <QDate>
#include <QFile>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>

namespace Xlsx {

using namespace Exchange;

namespace {

// Widths are in characters: a 3-letter header with no longer cell gives 3 + 2 = 5, raised to 6.
constexpr double kMinWidth = 6;
constexpr double kMaxWidth = 60; // a long note wraps no sheet wider than a screen

// Returns the libxlsxwriter status of the one write it makes.
lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const Field& field, const QString& text,
                    lxw_format* dateFormat, lxw_format* timeFormat) {
    // A set's weight, looked up in the weight list, is a number a spreadsheet can add up.
    const CellType type =
        field.type == CellType::Names && field.catalogue == Catalogue::Weights ? CellType::Real : field.type;
    // Unit cells, and dates or times that do not parse, leave the switch and are written as their
    // text unchanged.
    switch (type) {
    case CellType::Int:
    case CellType::Real: {
        // A set's item is the text of a list item: a number as the sheets write it, else kept as text.
        const QString plain = UnguardFormula(text);
        // "12.5" becomes the number 12.5, while "abc" fails the parse and stays a string.
        bool number = false;
        const double value = plain.toDouble(&number);
        if (number)
            return worksheet_write_number(sheet, row, column, value, nullptr);
        return worksheet_write_string(sheet, row, column, plain.toUtf8().constData(), nullptr);
    }
    case CellType::Date: {
        // Only ISO text (yyyy-MM-dd) is accepted; anything else is written as plain text below.
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            break;
        lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0};
        return worksheet_write_datetime(sheet, row, column, &value, dateFormat);
    }
    case CellType::Time: {
        const QTime time = QTime::fromString(text, "HH:mm");
        if (!time.isValid())
            break;
        // The date parts are zero, so the cell holds a time of day only, shown by timeFormat.
        lxw_datetime value{0, 0, 0, time.hour(), time.minute(), 0};
        return worksheet_write_datetime(sheet, row, column, &value, timeFormat);
    }
    case CellType::Text:
    case CellType::Names:
        // The CSV guard is not needed here: a string cell is never a formula.
        return worksheet_write_string(sheet, row, column, UnguardFormula(text).toUtf8().constData(), nullptr);
    case CellType::Unit:
        break;
    }
    return worksheet_write_string(sheet, row, column, text.toUtf8().constData(), nullptr);
}

} // namespace

QString WriteWorkbook(const QString& path, const QList<Kind>& kinds, const QList<KindRows>& rows) {
    // Writing under path + ".part" leaves any existing file at path untouched when the export
    // fails.
    const QString temporary = path + ".part";
    lxw_workbook* book = workbook_new(QFile::encodeName(temporary).constData());
    if (!book)
        return QString("%1 could not be made.").arg(path);
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* timeFormat = workbook_add_format(book);
    format_set_num_format(timeFormat, "hh:mm");
    lxw_format* headerFormat = workbook_add_format(book);
    format_set_bold(headerFormat);
    lxw_error failure = LXW_NO_ERROR;
    // The first failed write stops all further sheets, rows and cells.
    for (qsizetype k = 0; k < kinds.size() && k < rows.size() && failure == LXW_NO_ERROR; ++k) {
        const Kind& kind = kinds[k];
        lxw_worksheet* sheet = workbook_add_worksheet(book, kind.name);
        QList<double> widths;
        for (qsizetype c = 0; c < kind.fileFields.size(); ++c) {
            // Each column's width starts at its header's length in bytes.
            widths << qstrlen(kind.fileFields[c].header);
            worksheet_write_string(sheet, 0, lxw_col_t(c), kind.fileFields[c].header, headerFormat);
        }
        // Data starts at row 1, under the header in row 0.
        for (qsizetype r = 0; r < rows[k].rows.size() && failure == LXW_NO_ERROR; ++r) {
            const QList<Cell>& cells = rows[k].rows[r];
            for (qsizetype c = 0; c < cells.size() && failure == LXW_NO_ERROR; ++c) {
                // A cell without a value stays blank and does not widen its column.
                if (!cells[c])
                    continue;
                failure = WriteCell(sheet, lxw_row_t(r + 1), lxw_col_t(c), kind.fileFields[c], *cells[c], dateFormat,
                                    timeFormat);
                // The width counts the stored text, before UnguardFormula strips anything.
                widths[c] = std::max(widths[c], double(cells[c]->size()));
            }
        }
        worksheet_freeze_panes(sheet, 1, 0);
        for (qsizetype c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::clamp(widths[c] + 2, kMinWidth, kMaxWidth),
                                 nullptr);
    }
    // The workbook is closed even after a failed write, and the close's error counts only when
    // nothing failed before it.
    const lxw_error closed = workbook_close(book);
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        QFile::remove(temporary);
        return QString("%1 could not be written: %2").arg(path, lxw_strerror(failure));
    }
    // QFile::rename does not overwrite an existing file, so the old one is removed first.
    QFile::remove(path);
    if (!QFile::rename(temporary, path))
        return QString("%1 could not be written.").arg(path);
    return {};
}

} // namespace Xlsx
