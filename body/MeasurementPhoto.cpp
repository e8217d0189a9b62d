// The measurement sheet's photo: choosing a picture, storing it with its row, showing and removing it.
#include "MeasurementDB.h"

#include "Messages.h"
#include "PhotoFiles.h"
#include "Statement.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Resolves the path against the process's current directory, so every photo and backup path moves
// with it.
QString InHome(const QString& relative) {
    return QDir::current().filePath(relative);
}

// A file counts as readable when it opens for reading; the QFile closes it when it goes out of
// scope.
bool Readable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

// Every call names the same file in the same folder, so each new pending picture overwrites the
// last one. The result of mkpath is not checked.
QString CMeasurementSheet::PendingPhotoPath() {
    // The temporary folder is shared by every user of the machine: each keeps a folder of its own.
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath("korvel-" + QDir::home().dirName());
    QDir().mkpath(folder);
    return QDir(folder).filePath("tmpImage.jpg");
}

void CMeasurementSheet::ShowThumbnail(PageDocument& page, qint64 id) {
    // A pending picture is shown in place of the stored one, and a path that cannot be opened
    // falls back to the placeholder.
    QString path = m_pending ? PendingPhotoPath() : InHome(PhotoFiles::PhotoPath(id));
    if (!Readable(path))
        path = InHome(PhotoFiles::Placeholder);
    page.SetImage("thumbimage", PhotoFiles::PictureUrl(path), 50, 50);
}

void CMeasurementSheet::DropPending() {
    m_pending.reset();
}

void CMeasurementSheet::Browse(const PageSource&, PageDocument& page) {
    const QString file = Dialogs::Current().OpenFile(Messages::Owner(), "Choose the photo of the measurement",
                                                     MeasureImage::FileFilter());
    // Cancelling the dialog leaves the pending picture and the page untouched, as do the three
    // load failures below.
    if (file.isEmpty())
        return;
    QImage picture;
    switch (MeasureImage::Load(file, picture)) {
    case MeasureImage::LoadResult::NoExtension:
        Messages::Refuse("Unsupported image");
        return;
    case MeasureImage::LoadResult::UnsupportedFormat:
        Messages::Refuse("Unsupported image format");
        return;
    case MeasureImage::LoadResult::Unreadable:
        Messages::Refuse("Could not load image");
        return;
    case MeasureImage::LoadResult::Loaded:
        break;
    }
    // The old pending picture is dropped and save_move is set before the write. A failed write
    // therefore leaves nothing pending while save_move stays 1.
    DropPending();
    page.SetValue("save_move", "1");
    if (!MeasureImage::WriteJpeg(picture, PendingPhotoPath())) {
        Messages::Refuse("Could not load Image, Plese convert it in JPG file and try again.");
        return;
    }
    // m_pending is set only after its JPEG was written, so StorePhoto can copy that file instead
    // of encoding the picture again.
    m_pending = std::move(picture);
    ShowThumbnail(page, ShownId());
}

// Returns nullopt when nothing is pending or the picture cannot be turned into the handheld
// bitmap.
std::optional<CMeasurementSheet::PreparedPhoto> CMeasurementSheet::PreparePhoto() {
    if (!m_pending)
        return std::nullopt;
    std::optional<MeasureImage::GreyBitmap> bitmap = MeasureImage::HandheldBitmap(*m_pending);
    if (!bitmap)
        return std::nullopt;
    return PreparedPhoto{std::move(*bitmap)};
}

bool CMeasurementSheet::StorePhoto(qint64 id, const PreparedPhoto& photo, PhotoFileState& state) {
    const QString path = InHome(PhotoFiles::PhotoPath(id));
    // The previous backup is removed first, so a stale copy from an earlier save is never
    // restored.
    QFile::remove(InHome(PhotoFiles::Backup));
    state.hadOld = QFile::exists(path);
    if (state.hadOld && !MeasureImage::CopyFile(path, InHome(PhotoFiles::Backup))) {
        state.failed = true;
        return false;
    }
    // touched is set only once the backup exists, so a failed backup leaves RestorePhotoFile
    // nothing to undo.
    state.touched = true;
    // Browse made the pending copy from the same picture with the same settings: it is this JPEG already,
    // and copying it spares a second encoding of a camera-sized picture.
    if (!MeasureImage::CopyFile(PendingPhotoPath(), path) &&
        !(m_pending && MeasureImage::WriteJpeg(*m_pending, path))) {
        state.failed = true;
        return false;
    }

    const MeasureImage::GreyBitmap& bitmap = photo.bitmap;
    CRecordValues values;
    values.Set("Height", bitmap.height)
        .Set("Width", bitmap.width)
        .Set("RowBytes", bitmap.rowBytes)
        .Set("Planes", bitmap.planes)
        .Set("BitsPixel", bitmap.bitsPerPixel)
        .Set("Pixels", bitmap.pixels)
        .Set("Palette", MeasureImage::GreyPaletteText())
        .Set("DataSize", bitmap.DataSize());
    CStatement statement = OpenExtraStatement();
    std::optional<qint64> rowId;
    std::optional<qint64> attribute;
    if (statement.Execute("select rowid, Attribute from MeasBitmapDB where id = ? and type = ?",
                          {id, PhotoFiles::PhotoKind}) &&
        statement.Fetch()) {
        rowId = statement.Int(1);
        attribute = statement.Int(2);
    }
    // The cursor is released before the table is written below.
    statement.CloseCursor();
    if (rowId) {
        // The row is matched by rowid as well as by id and type.
        if (!UpdateWhere("MeasBitmapDB", values,
                         CRecordValues().Set("rowid", *rowId).Set("id", id).Set("type", PhotoFiles::PhotoKind)))
            return false;
        // The handheld had this photo: the one it knew is kept once, before its first change here.
        state.replacedKnown = attribute.value_or(' ') != 'N';
        return true;
    }
    // Only a new row gets the key columns, and replacedKnown keeps whatever the caller set.
    values.Set("id", id).Set("type", PhotoFiles::PhotoKind);
    return InsertInto("MeasBitmapDB", values);
}

// With an old file, the backup is copied back and then deleted. Without one, the newly written
// file is removed.
void CMeasurementSheet::RestorePhotoFile(qint64 id, const PhotoFileState& state) {
    if (!state.touched)
        return; // the file was never written: it is as it was
    const QString path = InHome(PhotoFiles::PhotoPath(id));
    if (state.hadOld) {
        MeasureImage::CopyFile(InHome(PhotoFiles::Backup), path);
        QFile::remove(InHome(PhotoFiles::Backup)); // only a stored photo keeps its predecessor
    } else {
        QFile::remove(path);
    }
}

// This reads the backup that StorePhoto made, so it must run before another StorePhoto or
// RestorePhotoFile removes that backup. An existing kept copy is never overwritten, so the first
// saved version stays.
void CMeasurementSheet::KeepBeforeModification(qint64 id, const PhotoFileState& state) {
    const QString kept = InHome(PhotoFiles::BeforeModificationPath(id));
    if (state.hadOld && !QFile::exists(kept))
        MeasureImage::CopyFile(InHome(PhotoFiles::Backup), kept);
}

void CMeasurementSheet::Show(const PageSource&, PageDocument&) {
    QString path;
    if (m_pending) {
        path = PendingPhotoPath();
    } else {
        const qint64 id = ShownId();
        // An id of 0 means no record is shown, so the placeholder is viewed.
        path = InHome(id != 0 ? PhotoFiles::PhotoPath(id) : QString(PhotoFiles::Placeholder));
    }
    if (!Readable(path))
        path = InHome(PhotoFiles::Placeholder);
    if (!Dialogs::Current().StartViewer(path))
        Messages::Refuse("The picture viewer could not be started.");
}

void CMeasurementSheet::DelImg(const PageSource&, PageDocument& page) {
    const qint64 id = ShownId();
    // An id of 0 means no record is shown, so there is nothing to delete.
    if (id == 0)
        return;
    CStatement statement = OpenExtraStatement();
    std::optional<qint64> attribute;
    if (statement.Execute("select Attribute from MeasBitmapDB where id = ? and type = ?",
                          {id, PhotoFiles::PhotoKind}) &&
        statement.Fetch())
        attribute = statement.Int(1).value_or(' ');
    statement.CloseCursor();
    // Only a photo made here that the handheld has never seen may go; the others belong to the handheld.
    if (attribute && *attribute != 'N') {
        Messages::Refuse("You can not delete this photograph. Please delete it from palm.");
        return;
    }
    // With no stored row and no pending picture there is nothing to remove.
    if (!attribute && !m_pending)
        return;
    if (Messages::Ask("Do you really want to delete image?", Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    // The delete runs even when only a pending picture exists, in which case it matches no row.
    if (!Execute("DELETE FROM MeasBitmapDB WHERE ID = ? AND TYPE = ?", {id, PhotoFiles::PhotoKind})) {
        Messages::Inform("NOT able to delete image record.\nDatabase might be Open. \nPlease, Close database and try "
                         "again.");
        return;
    }
    QFile::remove(InHome(PhotoFiles::PhotoPath(id)));
    DropPending();
    // With the file removed and nothing pending, the thumbnail falls back to the placeholder.
    ShowThumbnail(page, id);
}
