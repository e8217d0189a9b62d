#pragma once

#include "ExchangeKinds.h"

#include <QList>
#include <QString>

namespace Exchange {
struct KindRows;
}

// The export as one workbook, written with libxlsxwriter: a sheet per kind, typed cells (dates as dates,
// times as times, numbers as numbers, text always as text, so nothing becomes a formula), the header row
// frozen and every column as wide as its longest cell.
namespace Xlsx {

// Empty when the workbook was written, else why not.
QString WriteWorkbook(const QString& path, const QList<Exchange::Kind>& kinds, const QList<Exchange::KindRows>& rows);

} // namespace Xlsx
