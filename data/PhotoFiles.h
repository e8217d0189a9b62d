#pragma once

#include <QString>

// Where a home keeps its measurement photos, for every part that touches them: the measurement sheet stores
// and shows them, the photo report shows them, the backups copy and swap the folder, and a new home is
// seeded with the placeholder. Paths are relative to the home, which is the working directory.
namespace PhotoFiles {

inline constexpr const char* Folder = "images";
// The picture shown where there is no photo to show; every home is seeded with it.
inline constexpr const char* PlaceholderName = "not.jpg";
inline constexpr const char* Placeholder = "images/not.jpg";
// The photo a store replaces, kept while the store may still be undone.
inline constexpr const char* Backup = "images/tmpBkImg.jpg";
// The measurement photo is kind 0, the only kind the desktop writes.
inline constexpr int PhotoKind = 0;

// "images/<id><kind>.jpg".
QString PhotoPath(qint64 id, qint64 kind = PhotoKind);
// "images/BeforeMod<id><kind>.jpg": the handheld's photo as it was before its first change here.
QString BeforeModificationPath(qint64 id, qint64 kind = PhotoKind);
// The address a page shows a picture file under.
QString PictureUrl(const QString& path);

} // namespace PhotoFiles
