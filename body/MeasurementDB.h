#pragma once

// body/: the pages that record the body: this measurement sheet with its photos (its columns and the
// removal of its attachments are in data/MeasurementTables.h, the units in data/MeasureUnits.h), and the
// vital measurement (IrrMeasurement) and sleep sheets over the shared entry sheet (EntrySheet).

#include "Dialogs.h"
#include "MeasureImage.h"
#include "MeasureUnits.h"
#include "PageTable.h"

#include <QImage>

#include <optional>

// The measurement sheet: a user's body measurements numbered 1..n in the order they were taken, each
// with its height and three more lengths beside it (MeasExtDB) and one photo (a JPEG in the images
// folder and a grey bitmap for the handheld in MeasBitmapDB). A user without measurements gets an
// empty one at once; it and every measurement made by New stay unconfirmed until saved, and leaving
// such a row without saving removes it with all that is attached to it.
class CMeasurementSheet : public CPageTable {
public:
    CMeasurementSheet();

    void ShowRecord(PageDocument& document) override;
    int Save(const PageSource& source, PageDocument& document) override;
    void Add(const PageSource& source, PageDocument& document) override;
    void First(const PageSource& source, PageDocument& document) override;
    void Cancel(const PageSource& source, PageDocument& document) override;
    void SelectChanged(const PageSource& source, PageDocument& document) override;
    void Load(const PageSource& source, PageDocument& document) override;
    void BeforeUnload(const PageSource& source, PageDocument& document, int flag) override;
    void BackgroundChanged(const PageSource& source, PageDocument& document) override;
    void Browse(const PageSource& source, PageDocument& document) override;
    void Show(const PageSource& source, PageDocument& document) override;
    void DelImg(const PageSource& source, PageDocument& document) override;

    // The JPEG copy of a picture chosen but not stored yet.
    static QString PendingPhotoPath();

private:
    // The height and the three lengths kept beside a measurement, in inches.
    struct Extra {
        int height = 48;
        double abdominals = 0, forearm = 0, wrist = 0;
    };
    // A pending picture ready for storing: its bitmap is made before anything is written.
    struct PreparedPhoto {
        MeasureImage::GreyBitmap bitmap;
    };

    // --- The page (MeasurementPage.cpp) ------------------------------------------------------------
    void ShowUnits(PageDocument& page);
    void ShowNewValues(PageDocument& page, const QDate& date);
    void ShowExtra(PageDocument& page, qint64 id);
    void ShowSalutation(PageDocument& page);
    // The page as the row's columns; nullopt (after saying why) when it cannot be stored.
    std::optional<CRecordValues> ReadRecord(PageDocument& page);
    // The extra values, when all five of their fields hold something.
    std::optional<Extra> ReadExtra(PageDocument& page);

    // --- The flow (MeasurementDB.cpp) --------------------------------------------------------------
    void OpenUserRows();
    qint64 ShownId();
    // Inserts a measurement of zeros with that date and shows it, unconfirmed.
    bool StartNewMeasurement(const PageSource& source, PageDocument& page, const QDate& date);
    // Stores the row at the cursor with its extra values and pending photo, all or nothing.
    bool StoreAll(const CRecordValues& values, const std::optional<Extra>& extra,
                  const std::optional<PreparedPhoto>& photo, qint64& id);
    bool StoreExtra(qint64 id, const Extra& extra);
    // Offers to save unsaved changes; false when the user cancelled or the save failed.
    bool OfferSave(PageDocument& page, Dialogs::Buttons buttons);
    // Removes the unconfirmed measurement with everything attached.
    void DropUnconfirmed();
    void ShowPosition(PageDocument& page, int position);

    // --- The photo (MeasurementPhoto.cpp) ------------------------------------------------------------
    void ShowThumbnail(PageDocument& page, qint64 id);
    void DropPending();
    std::optional<PreparedPhoto> PreparePhoto();
    // What storing a photo did to the files, so that a failed save can put them back as they were.
    struct PhotoFileState {
        bool touched = false;   // the measurement's JPEG was written (or its writing begun)
        bool hadOld = false;    // it replaced a file, kept in tmpBkImg.jpg meanwhile
        bool failed = false;    // the JPEG could not be written
        bool replacedKnown = false; // the photo replaced was one the handheld knew
    };
    // Writes the JPEG (the old one kept in tmpBkImg.jpg) and the bitmap row.
    bool StorePhoto(qint64 id, const PreparedPhoto& photo, PhotoFileState& state);
    // Puts the JPEG back as it was before StorePhoto; nothing when StorePhoto never touched it.
    void RestorePhotoFile(qint64 id, const PhotoFileState& state);
    void KeepBeforeModification(qint64 id, const PhotoFileState& state);

    quint8 m_user = 0;
    MeasureUnits m_units;
    // The ID of the row this sheet made on the user's behalf and nobody has saved yet; 0 for none.
    qint64 m_unconfirmedId = 0;
    std::optional<QImage> m_pending;
};
