#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

// One fetched row, its columns numbered from 1 as in the table (or the select). A cursor row also keeps
// its rowid, which is how the row is written back. Reads of a NULL or missing column give the type's
// empty value, so a controller never sees an error for a column the handheld left empty.
class CRow {
public:
    CRow() = default;
    CRow(qint64 rowId, QList<QVariant> values) : m_rowId(rowId), m_values(std::move(values)) {}

    qint64 RowId() const { return m_rowId; }
    int Size() const { return int(m_values.size()); }
    bool IsNull(int column) const;

    qint64 Int(int column) const;
    double Real(int column) const;
    QString Text(int column) const;
    QDate Date(int column) const;
    QTime Time(int column) const;
    bool Bool(int column) const { return Int(column) != 0; }
    QByteArray Bytes(int column) const;
    QVariant Value(int column) const;

private:
    qint64 m_rowId = 0;
    QList<QVariant> m_values;
};
