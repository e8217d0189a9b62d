#pragma once

#include "ExchangeKinds.h"

#include <QByteArray>
#include <QList>
#include <QString>

// CSV as RFC 4180 has it, written and read with libcsv: UTF-8, CRLF between records, a field quoted when it
// holds a comma, a quote, a line break or spaces at its ends, or when it is an empty text (an unquoted empty
// field is an empty database column).
namespace Csv {

// One record's fields, ready to append to a file.
QByteArray Record(const QList<Exchange::Cell>& cells);

struct Row {
    int line = 0; // the line of the file the record begins on (1 is the header)
    QList<Exchange::Cell> cells;
};
struct Table {
    QList<Row> rows; // the header first
    QString error;   // why the file could not be read as CSV; empty when it could
};
// Reads a whole file's bytes. A UTF-8 byte order mark is skipped; bytes that are not UTF-8 are an error.
Table Parse(const QByteArray& bytes);

} // namespace Csv
