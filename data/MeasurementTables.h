#pragma once

#include "TableCursor.h"

#include <QStringList>

// The measurement tables, read and cleared the same way by the measurement sheet, the measurement and
// photo reports and the removal of a user's data.

// MeasurementDB columns (from 1), as the sheet and the reports read them: date, the ten lengths (left
// thigh, right thigh, left arm, right arm, left calf, right calf, chest, waist, neck, hips), weight, fat,
// note, the handheld record id, the attribute, ID, UserID.
namespace MeasurementColumns {
inline constexpr int Date = 1;
inline constexpr int FirstLength = 2;
inline constexpr int Lengths = 10;
inline constexpr int Chest = 8;
inline constexpr int Waist = 9;
inline constexpr int Hips = 11;
inline constexpr int Weight = 12;
inline constexpr int Fat = 13;
inline constexpr int Note = 14;
inline constexpr int Id = 17;
} // namespace MeasurementColumns

namespace MeasurementTables {

// Deletes a measurement's extra values (MeasExtDB) and photo rows (MeasBitmapDB), on the cursor's
// connection (the caller's transaction), and adds the photo files to remove once the rows are gone for good.
bool DeleteAttachments(CTableCursor& cursor, qint64 id, QStringList& photos);

} // namespace MeasurementTables
