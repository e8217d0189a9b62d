#pragma once

#include "SqlValue.h"

#include <QList>
#include <QString>

// The columns a write names, with their values, in the order given. A column left out is not written:
// that is how an update leaves the ID and the handheld record id alone.
class CRecordValues {
public:
    struct Entry {
        QString column;
        SqlValue value;
    };

    // Sets a column; setting it again replaces the earlier value.
    CRecordValues& Set(const QString& column, const SqlValue& value);
    void Remove(const QString& column);
    bool Contains(const QString& column) const;

    const QList<Entry>& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.isEmpty(); }

private:
    QList<Entry> m_entries;
};
