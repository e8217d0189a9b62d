/*
 * Keeps the entries in a list searched one by one, matching column names without regard to case.
 * "UserID" and "userid" are therefore one entry: Set replaces only the value, keeping the first
 * spelling and position.
 */
#include "RecordValues.h"

CRecordValues& CRecordValues::Set(const QString& column, const SqlValue& value) {
    for (Entry& entry : m_entries)
        if (entry.column.compare(column, Qt::CaseInsensitive) == 0) {
            entry.value = value;
            return *this;
        }
    m_entries.append({column, value});
    return *this;
}

void CRecordValues::Remove(const QString& column) {
    m_entries.removeIf([&](const Entry& e) { return e.column.compare(column, Qt::CaseInsensitive) == 0; });
}

bool CRecordValues::Contains(const QString& column) const {
    for (const Entry& entry : m_entries)
        if (entry.column.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
