#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <variant>

// One value handed to the driver as a bound parameter. Page text only ever reaches SQL this way.
// Integers of every width bind as 32 or 64 bits: the driver stores a negative value bound as 8 bits as
// its unsigned byte. Dates and times are stored as ISO text ("2024-02-29", "07:30:00"), which is what
// SQLite's date functions read; booleans as 0 and 1.
class SqlValue {
public:
    struct Null {};
    using Storage = std::variant<Null, qint64, double, QString, QDate, QTime, bool, QByteArray>;

    SqlValue() = default;
    SqlValue(int v) : m_value(qint64(v)) {}
    SqlValue(unsigned v) : m_value(qint64(v)) {}
    SqlValue(qint64 v) : m_value(v) {}
    SqlValue(double v) : m_value(v) {}
    SqlValue(const QString& v) : m_value(v) {}
    SqlValue(const char* v) : m_value(QString::fromUtf8(v)) {}
    SqlValue(const QDate& v) : m_value(v) {}
    SqlValue(const QTime& v) : m_value(v) {}
    SqlValue(bool v) : m_value(v) {}
    SqlValue(const QByteArray& v) : m_value(v) {}

    static SqlValue NullValue() { return SqlValue(); }

    const Storage& Value() const { return m_value; }
    bool IsNull() const { return std::holds_alternative<Null>(m_value); }

private:
    Storage m_value;
};
