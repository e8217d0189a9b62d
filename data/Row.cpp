/*
 * Each read fetches the stored QVariant and converts it to the asked type, parsing text where the
 * driver hands back strings.
 */
#include "Row.h"

QVariant CRow::Value(int column) const {
    // Columns are numbered from 1. Zero, negative or past-the-end columns give an invalid
    // QVariant, which reads as null, 0, empty text or an invalid date.
    if (column < 1 || column > m_values.size())
        return {};
    return m_values[column - 1];
}

bool CRow::IsNull(int column) const {
    return Value(column).isNull();
}

qint64 CRow::Int(int column) const {
    const QVariant v = Value(column);
    // A real is cut toward zero, so 2.9 gives 2.
    if (v.typeId() == QMetaType::Double)
        return qint64(v.toDouble());
    return v.toLongLong();
}

double CRow::Real(int column) const {
    return Value(column).toDouble();
}

QString CRow::Text(int column) const {
    const QVariant v = Value(column);
    // A date or time value is written in the same text form a stored string would have.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString("HH:mm:ss");
    return v.toString();
}

QDate CRow::Date(int column) const {
    const QVariant v = Value(column);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // The handheld may store a timestamp; the date part is what counts.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QTime CRow::Time(int column) const {
    const QVariant v = Value(column);
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    const QString text = v.toString();
    // Accepts one-digit hours and a value without seconds. For example "7:05" fails the first
    // format and becomes 07:05:00.
    QTime t = QTime::fromString(text, "H:mm:ss");
    if (!t.isValid())
        t = QTime::fromString(text, "H:mm");
    return t;
}

QByteArray CRow::Bytes(int column) const {
    return Value(column).toByteArray();
}
