#pragma once

#include "TableCursor.h"

#include <QStringList>

// Removes everything of user `user` from the connected database, in one transaction: the daily sheets,
// the meal lists, the measurements with their photos (the files go only once the rows are gone), the
// salutation and birth date, and, when asked, the user row itself. Vitals and sleep stay. The user setup
// page deletes a user with it, a new cycle clears a user's records with DeleteUserRecords.
// True when all of it was removed; on failure nothing is.
bool DeleteUserData(CTableCursor& cursor, int user, bool withUserRow);
// The rows of DeleteUserData, inside a transaction the caller holds on the cursor's connection. The photo
// files of the removed measurements (paths under the home) are added to photos, for the caller to remove
// once it has committed. False, with the cursor's LastWriteStatus, when a statement failed.
bool DeleteUserRecords(CTableCursor& cursor, int user, bool withUserRow, QStringList& photos);
