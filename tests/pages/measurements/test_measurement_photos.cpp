// The measurement photo on the sheet: choosing a picture, storing it as a JPEG and a handheld bitmap,
// the pictures that are refused, the handheld's photos, showing and removing, and failed writes.
#include "MeasurementFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {

using Answer = Dialogs::Answer;

// Each test starts on an opened sheet whose first measurement is already saved, so the photo files
// and the bitmap row checked below belong to measurement ID 2.
class MeasurementPhotos : public MeasurementSheet {
protected:
    void SetUp() override {
        MeasurementSheet::SetUp();
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test runs on
        // a sheet that did not open.
        ASSERT_TRUE(OpenSheet());
        h.Click("Save"); // measurement 1 (ID 2) is stored
    }
    // A picture file in the home's scratch folder.
    QString Picture(const QString& name, int width, int height, QColor colour = QColor(120, 160, 200)) {
        // mkpath also succeeds when the folder already exists, so calling this once per case is
        // harmless.
        QDir().mkpath(db.Home() + "/pictures");
        const QString path = db.Home() + "/pictures/" + name;
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        // save() picks the format from the suffix, so callers pass names ending in .png; a copy
        // under another name is made separately.
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // Writes the bytes as given, with no image check, so it can make files that are not pictures;
    // an empty array gives a zero-length file.
    QString File(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(db.Home() + "/pictures");
        const QString path = db.Home() + "/pictures/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The path is queued before the click, so the file dialog that Browse opens returns it.
    void Choose(const QString& path) {
        h.dialogs.ChooseFile(path);
        h.Click("Browse");
    }
    // The default name is the photo file of measurement ID 2, the one SetUp saved.
    QString Photo(const QString& name = "20.jpg") { return db.Home() + "/images/" + name; }
    // An unreadable or missing file gives an empty array, so a missing file never matches a real
    // photo's hash.
    QByteArray Hash(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    // The folder's files and their contents, to see that nothing changed.
    QMap<QString, QByteArray> Images() {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(db.Home() + "/images").entryList(QDir::Files))
            files.insert(name, Hash(Photo(name)));
        return files;
    }
    // A missing row or null value reads as -1, so the size checks fail instead of seeing 0.
    qint64 Bitmap(const QString& column) {
        return db.QueryInt("select " + column + " from MeasBitmapDB where id = 2 and type = 0").value_or(-1);
    }
};

// Each case saves a new picture over the same measurement, which is why one bitmap row remains
// after the loop.
TEST_F(MeasurementPhotos, APhotoIsKeptFullSizeAsJpegAndReducedOnlyWhenTheHandheldNeedsIt) {
    const struct {
        int width, height, bitmapWidth, bitmapHeight;
    } cases[] = {{640, 480, 160, 120}, {300, 200, 300, 200}, {100, 100, 100, 100}};
    for (const auto& c : cases) {
        const QMap<QString, QByteArray> before = Images();
        Choose(Picture(QString("p%1.png").arg(c.width), c.width, c.height));
        EXPECT_EQ(Val("save_move"), "1");
        EXPECT_TRUE(Thumbnail().contains("/tmp/korvel-")) << Thumbnail().toStdString();
        EXPECT_EQ(Images(), before) << "nothing is stored before Save";
        h.Click("Save");
        QImageReader stored(Photo());
        EXPECT_EQ(stored.format(), "jpeg");
        EXPECT_EQ(stored.size(), QSize(c.width, c.height));
        EXPECT_EQ(QSize(Bitmap("Width"), Bitmap("Height")), QSize(c.bitmapWidth, c.bitmapHeight)) << c.width;
        // Rows are padded to a multiple of four bytes, e.g. a width of 301 gives 304; every width
        // here is already a multiple of four.
        EXPECT_EQ(Bitmap("RowBytes"), (c.bitmapWidth + 3) / 4 * 4);
        // At 8 bits per pixel a row of 160 takes 160 bytes, so 160 x 120 gives 19200.
        EXPECT_EQ(Bitmap("DataSize"), Bitmap("RowBytes") * c.bitmapHeight);
        EXPECT_EQ(db.QueryInt("select length(Pixels) from MeasBitmapDB where id = 2"), Bitmap("DataSize"));
        EXPECT_EQ(Bitmap("BitsPixel"), 8);
        EXPECT_EQ(Bitmap("Planes"), 1);
        EXPECT_EQ(Bitmap("Attribute"), 'N');
        EXPECT_TRUE(Thumbnail().contains("images/20.jpg")) << Thumbnail().toStdString();
        EXPECT_EQ(Val("save_move"), "0");
    }
    EXPECT_EQ(Count("MeasBitmapDB"), 1);
    EXPECT_TRUE(db.QueryText("select Palette from MeasBitmapDB").value_or("").startsWith("0,0,0,1,1,1,"));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();

    // Shown in the viewer: the stored photo, or the one chosen and not stored yet.
    h.Click("thumbimage");
    // This choice is not saved, so the second viewer gets the temporary copy and not the stored
    // photo.
    Choose(Picture("other.png", 20, 20));
    h.Click("thumbimage");
    ASSERT_EQ(h.dialogs.ViewersStarted().size(), 2);
    EXPECT_EQ(h.dialogs.ViewersStarted()[0], Photo());
    EXPECT_TRUE(h.dialogs.ViewersStarted()[1].endsWith("/tmpImage.jpg"));
    // The unsaved choice makes leaving ask to save; No leaves without storing it.
    h.dialogs.Answer(Answer::No);
    Leave();
}

TEST_F(MeasurementPhotos, PicturesThatCannotBeUsedAreRefusedAndChangeNothing) {
    Choose(Picture("first.png", 64, 48));
    h.Click("Save");
    const QMap<QString, QByteArray> before = Images();
    const QString thumbnail = Thumbnail();

    // A real PNG under a name with no suffix, so it is refused for its name and not for its
    // content.
    QFile::copy(Picture("x.png", 10, 10), db.Home() + "/pictures/noext");
    const struct {
        QString file;
        const char* message;
    } cases[] = {
        {db.Home() + "/pictures/noext", "Unsupported image"},
        {File("old.pcx", QByteArray(200, 'p')), "Unsupported image format"},
        {File("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not a picture at all", 26)), "Could not load image"},
        {File("empty.png", {}), "Could not load image"},
        {db.Home() + "/pictures/missing.png", "Could not load image"},
    };
    for (const auto& c : cases) {
        // Clearing first leaves only this case's message in Boxes(); Ok answers that one error
        // box.
        h.dialogs.Clear();
        h.dialogs.Answer(Answer::Ok);
        Choose(c.file);
        EXPECT_EQ(Boxes(), QStringList{c.message}) << c.file.toStdString();
        EXPECT_EQ(h.dialogs.Boxes()[0].icon, Dialogs::Icon::Error);
        // A refused choice does not mark the sheet as changed.
        EXPECT_EQ(Val("save_move"), "0") << c.file.toStdString();
    }
    h.dialogs.Clear();
    h.dialogs.ChooseFile(""); // the dialog cancelled
    h.Click("Browse");
    EXPECT_EQ(Val("save_move"), "0");

    // Chosen, then undone on the sheet: the stored photo is back and no file changed.
    Choose(Picture("second.png", 80, 60, Qt::red));
    // Cancel must bring back exactly the thumbnail taken after the first save.
    EXPECT_NE(Thumbnail(), thumbnail);
    h.Click("Cancel");
    EXPECT_EQ(Thumbnail(), thumbnail);
    // Saving after Cancel writes nothing, so the folder's files and contents equal the snapshot.
    h.Click("Save");
    EXPECT_EQ(Images(), before);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(MeasurementPhotos, ThePhotoTheHandheldKnewIsKeptOnceAndOnlyTheDesktopsOwnCanBeRemoved) {
    Choose(Picture("first.png", 64, 48, Qt::green));
    h.Click("Save");
    const QByteArray first = Hash(Photo());
    ASSERT_TRUE(db.Exec("update MeasBitmapDB set Attribute = 32")); // synchronised since

    // Ok answers the refusal box; the photo file stays.
    h.dialogs.Answer(Answer::Ok);
    h.Click("DelImg");
    EXPECT_EQ(Boxes(), QStringList{"You can not delete this photograph. Please delete it from palm."});
    EXPECT_TRUE(QFile::exists(Photo()));

    Choose(Picture("second.png", 64, 48, Qt::blue));
    h.Click("Save");
    // The first replacement copies the handheld's photo to BeforeMod20.jpg and marks the row 'U'.
    EXPECT_EQ(Bitmap("Attribute"), 'U');
    EXPECT_EQ(Hash(Photo("BeforeMod20.jpg")), first);
    const QByteArray second = Hash(Photo());
    Choose(Picture("third.png", 64, 48, Qt::yellow));
    h.Click("Save");
    EXPECT_EQ(Hash(Photo("BeforeMod20.jpg")), first) << "written once, never again";
    // The second replacement keeps the previous photo in tmpBkImg.jpg and leaves BeforeMod20.jpg
    // as it was.
    EXPECT_EQ(Hash(Photo("tmpBkImg.jpg")), second);
    EXPECT_NE(Hash(Photo()), second);

    // A photo made here and never synchronised goes after the question.
    ASSERT_TRUE(db.Exec("update MeasBitmapDB set Attribute = 78"));
    // No keeps the file; the following Yes removes both the row and the file, and the thumbnail
    // falls back to not.jpg.
    h.dialogs.Answer(Answer::No);
    h.Click("DelImg");
    EXPECT_TRUE(QFile::exists(Photo()));
    h.dialogs.Answer(Answer::Yes);
    h.Click("DelImg");
    EXPECT_EQ(Count("MeasBitmapDB"), 0);
    EXPECT_FALSE(QFile::exists(Photo()));
    EXPECT_TRUE(Thumbnail().contains("images/not.jpg"));
    // mid(1) skips the earlier refusal box; each DelImg click asks once.
    EXPECT_EQ(Boxes().mid(1),
              QStringList({"Do you really want to delete image?", "Do you really want to delete image?"}));
}

TEST_F(MeasurementPhotos, AFailedWriteIsReportedAndLeavesTheOldPhotoAndRow) {
    Choose(Picture("first.png", 64, 48, Qt::green));
    h.Click("Save");
    const QByteArray first = Hash(Photo());
    // The photo row already exists, so saving a new picture updates it and the trigger aborts that
    // update.
    ASSERT_TRUE(db.Exec("create trigger refuse before update on MeasBitmapDB begin select raise(abort, 'disk is "
                        "full'); end"));
    // A changed value is typed as well, to show that the measurement is not stored either when the
    // photo row fails.
    Type("chest", "44");
    Choose(Picture("second.png", 64, 48, Qt::blue));
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith("The measurement was not saved.")) << Boxes()[0].toStdString();
    EXPECT_TRUE(Boxes()[0].contains("disk is full")) << Boxes()[0].toStdString();
    EXPECT_EQ(Hash(Photo()), first);
    EXPECT_EQ(Stored("chest"), 0);
    EXPECT_EQ(Val("chest"), "44");
    // The sheet keeps the typed value and stays marked as changed, so the user can save again.
    EXPECT_EQ(Val("save_move"), "1");

    // A new measurement whose photo row cannot be written keeps no photo file.
    h.Click("Cancel");
    // Now inserting a photo row fails, which a new measurement needs.
    ASSERT_TRUE(db.Exec("create trigger refuse_new before insert on MeasBitmapDB begin select raise(abort, 'disk "
                        "is full'); end"));
    h.Click("Add");
    Choose(Picture("third.png", 30, 30));
    // Clearing first makes the count below hold only this save's error box.
    h.dialogs.Clear();
    h.dialogs.Answer(Answer::Ok);
    h.Click("Save");
    EXPECT_EQ(Boxes().size(), 1u);
    // The new measurement is ID 4; its photo file must not stay behind when its row was refused.
    EXPECT_FALSE(QFile::exists(Photo("40.jpg")));
    EXPECT_EQ(Count("MeasBitmapDB", "id = 4"), 0);
    // No on leaving drops the unsaved new measurement, leaving one measurement and the first photo
    // untouched.
    h.dialogs.Answer(Answer::No);
    Leave();
    EXPECT_EQ(Count("MeasurementDB"), 1);
    EXPECT_EQ(Hash(Photo()), first);
}

} // namespace
