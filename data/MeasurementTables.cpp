/*
 * Removes a measurement's extra rows and photo rows, and lists the photo files for the caller to
 * delete afterwards.
 */
#include "MeasurementTables.h"

#include "PhotoFiles.h"
#include "Statement.h"

namespace MeasurementTables {

bool DeleteAttachments(CTableCursor& cursor, qint64 id, QStringList& photos) {
    CStatement bitmaps = cursor.OpenExtraStatement();
    if (bitmaps.Execute("select id, type from MeasBitmapDB where id = ?", {id}))
        while (bitmaps.Fetch())
            photos << PhotoFiles::PhotoPath(bitmaps.Int(1).value_or(0), bitmaps.Int(2).value_or(0));
    // The photo select's cursor is closed before the deletes change MeasBitmapDB, the table it was
    // reading.
    bitmaps.CloseCursor();
    return cursor.Execute("delete from MeasExtDB where MeasurementID = ?", {id}) &&
           cursor.Execute("delete from MeasBitmapDB where id = ?", {id});
}

} // namespace MeasurementTables
