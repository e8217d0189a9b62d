#pragma once

#include <QString>

// How the desktop marks rows for the handheld's conduit. Every write of a synchronised table goes
// through these rules (CPageTable::InsertRecord and UpdateRecord apply them), so no controller spells
// them out on its own.
namespace AttributeRules {

inline constexpr int New = 'N';          // made on the desktop, not yet seen by the handheld
inline constexpr int Updated = 'U';      // a handheld row changed on the desktop
inline constexpr int Synchronised = ' '; // as the handheld last left it (the default user has it)

// The handheld record id is written only when a row is inserted, always as 0, and never updated.
inline constexpr int HandheldRecordIdOnInsert = 0;
// The 16-bit mark of the catalogue tables: 1 on insert, never updated.
inline constexpr int MarkOnInsert = 1;

constexpr int OnInsert() {
    return New;
}
// On update a row that is still new stays new (the handheld has never seen it, so it must be sent as an
// insert); any other becomes 'U'. It is an SQL expression, so an update decides on the stored value and
// not on a cursor snapshot that the conduit may have changed since.
inline QString OnUpdateExpression(const QString& column) {
    return QString("CASE WHEN %1 = %2 THEN %2 ELSE %3 END").arg(column).arg(New).arg(Updated);
}

} // namespace AttributeRules
