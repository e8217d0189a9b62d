// The measurement photo's conversion: which files load, the handheld's grey bitmap and its reduction,
// and the JPEG that replaces a photo whole or not at all.
#include "MeasureImage.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Result = MeasureImage::LoadResult;

// A picture in one solid colour. Its content does not matter to the tests that use it, only its
// size.
QImage Picture(int width, int height, QColor colour = QColor(200, 100, 50)) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Succeeds only when every byte reached the file.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A Windows bitmap header announcing a picture of that size, without its pixels.
QByteArray BitmapHeader(qint32 width, qint32 height) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // A 54-byte file (the 14-byte file header plus the 40-byte info header), with the pixel data
    // declared to start at byte 54, where the file ends.
    out << quint32(54) << quint32(0) << quint32(54);
    // A 40-byte info header with the given size, 1 plane, 24 bits per pixel, no compression and
    // the resolution fields filled in. No pixel bytes follow, so a reader has to refuse the file.
    out << quint32(40) << width << height << quint16(1) << quint16(24) << quint32(0) << quint32(0) << qint32(2835)
        << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

// An uncompressed 24-bit Targa 2.0 picture (Qt reads Targa files, those with the 2.0 footer only, but
// does not write them).
QByteArray Targa(quint16 width, quint16 height) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Image type 2 is uncompressed true colour. There is no ID field and no colour map, the origin
    // is 0,0, and the descriptor byte is 0.
    out << quint8(0) << quint8(0) << quint8(2) << quint16(0) << quint16(0) << quint8(0) << quint16(0) << quint16(0)
        << width << height << quint8(24) << quint8(0);
    for (int n = 0; n < width * height; ++n)
        out << quint8(50) << quint8(100) << quint8(200);
    // The 2.0 footer: zero extension and developer offsets, then the 18-byte signature, whose last
    // byte is the terminating zero of the literal.
    out << quint32(0) << quint32(0);
    out.writeRawData("TRUEVISION-XFILE.", 18);
    return bytes;
}

// Each test gets its own temporary folder, which is removed when the test ends.
class Folder : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // A JPEG with much detail, so most of the file is compressed picture data.
    QByteArray Jpeg(int width, int height) {
        const QString path = Path("source.jpg");
        QImage picture = Picture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x * y) % 256));
        // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(MeasureImage::WriteJpeg(picture, path));
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    QTemporaryDir dir;
};

// The format is chosen from the extension regardless of case, so "b.JPG" and "f.TIFF" must load
// too.
TEST_F(Folder, EveryAcceptedFormatLoadsByItsExtension) {
    const QImage picture = Picture(40, 30);
    const struct {
        const char *name, *format;
    } files[] = {{"a.bmp", "bmp"}, {"b.JPG", "jpeg"}, {"c.jpeg", "jpeg"},
                 {"d.png", "png"}, {"e.tif", "tiff"}, {"f.TIFF", "tiff"}};
    for (const auto& [name, format] : files) {
        const QString path = Path(name);
        ASSERT_TRUE(picture.save(path, format)) << name;
        QImage loaded;
        EXPECT_EQ(MeasureImage::Load(path, loaded), Result::Loaded) << name;
        EXPECT_EQ(loaded.size(), QSize(40, 30)) << name;
    }
    // Written by hand because Qt can read Targa files but cannot save them.
    ASSERT_TRUE(WriteBytes(Path("g.tga"), Targa(40, 30)));
    // JPE and JFIF are JPEG files under other names.
    ASSERT_TRUE(QFile::copy(Path("b.JPG"), Path("h.jfif")));
    ASSERT_TRUE(QFile::copy(Path("b.JPG"), Path("i.jpe")));
    QImage loaded;
    EXPECT_EQ(MeasureImage::Load(Path("h.jfif"), loaded), Result::Loaded);
    EXPECT_EQ(MeasureImage::Load(Path("i.jpe"), loaded), Result::Loaded);
    EXPECT_EQ(MeasureImage::Load(Path("g.tga"), loaded), Result::Loaded);
    // loaded now holds the last picture, the Targa one.
    EXPECT_EQ(loaded.size(), QSize(40, 30));
}

// Each refused file must leave the 3x3 picture it was given unchanged. The files cover a missing
// extension, a format that is not accepted even with JPEG content inside, contents that do not
// match the extension, a truncated JPEG, empty and header-only bitmaps, and a file that does not
// exist.
TEST_F(Folder, FilesThatAreNoUsablePictureAreRefusedAndLeaveThePictureAlone) {
    const QByteArray jpeg = Jpeg(320, 240);
    ASSERT_TRUE(Picture(10, 10).save(Path("real.png")));
    ASSERT_TRUE(WriteBytes(Path("noextension"), jpeg));
    ASSERT_TRUE(WriteBytes(Path("photo.pcx"), jpeg));
    ASSERT_TRUE(WriteBytes(Path("photo.gif"), jpeg));
    ASSERT_TRUE(WriteBytes(Path("garbage.jpg"), QByteArray(5000, 'x')));
    // Two thirds of the detailed JPEG: the header is intact but the picture data is cut.
    ASSERT_TRUE(WriteBytes(Path("cut.jpg"), jpeg.left(jpeg.size() * 2 / 3)));
    ASSERT_TRUE(WriteBytes(Path("empty.png"), {}));
    ASSERT_TRUE(QFile::copy(Path("real.png"), Path("png-named.jpg")));
    ASSERT_TRUE(WriteBytes(Path("nothing.bmp"), BitmapHeader(0, 0)));
    ASSERT_TRUE(WriteBytes(Path("huge.bmp"), BitmapHeader(30000, 30000)));

    const struct {
        const char* name;
        Result expected;
    } cases[] = {
        {"noextension", Result::NoExtension},     {"photo.pcx", Result::UnsupportedFormat},
        {"photo.gif", Result::UnsupportedFormat}, {"garbage.jpg", Result::Unreadable},
        {"cut.jpg", Result::Unreadable},          {"empty.png", Result::Unreadable},
        {"png-named.jpg", Result::Unreadable},    {"nothing.bmp", Result::Unreadable},
        {"huge.bmp", Result::Unreadable},         {"missing.png", Result::Unreadable},
    };
    for (const auto& c : cases) {
        QImage picture = Picture(3, 3);
        EXPECT_EQ(MeasureImage::Load(Path(c.name), picture), c.expected) << c.name;
        EXPECT_EQ(picture.size(), QSize(3, 3)) << c.name;
    }
}

// A picture is reduced only when its grey bytes would exceed the limit. It is then scaled, keeping
// its proportions, until its longer side is 160. For example, 640x480 is 307,200 bytes and becomes
// 160x120; 300x200 is 60,000 bytes and is kept; 100x1000 becomes 16x160; 8000x10 would get a
// height of 0.2 and keeps 1 row. Rows are padded to a multiple of four bytes, so a width of 101
// needs 104.
TEST(MeasureImageRules, OnlyBitmapsAbove64000BytesAreReducedIntoThe160Box) {
    const struct {
        QSize picture, bitmap;
        int rowBytes;
    } cases[] = {
        {{640, 480}, {160, 120}, 160},                                // 307,200 bytes at full size
        {{480, 640}, {120, 160}, 120}, {{300, 200}, {300, 200}, 300}, // exactly 60,000 bytes: kept
        {{100, 100}, {100, 100}, 100}, {{101, 3}, {101, 3}, 104},     // rows padded to four bytes
        {{100, 1000}, {16, 160}, 16},                                 // reduced although one side was below 160
        {{8000, 10}, {160, 1}, 160},                                  // a sliver keeps one pixel
    };
    for (const auto& c : cases) {
        const auto bitmap = MeasureImage::HandheldBitmap(Picture(c.picture.width(), c.picture.height()));
        ASSERT_TRUE(bitmap) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(QSize(bitmap->width, bitmap->height), c.bitmap) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(bitmap->rowBytes, c.rowBytes);
        EXPECT_EQ(bitmap->planes, 1);
        EXPECT_EQ(bitmap->bitsPerPixel, 8);
        // The data size is rowBytes times height, and it must never exceed kMaxBitmapBytes.
        EXPECT_EQ(bitmap->DataSize(), c.rowBytes * c.bitmap.height());
        EXPECT_EQ(bitmap->pixels.size(), bitmap->DataSize());
        EXPECT_LE(bitmap->DataSize(), MeasureImage::kMaxBitmapBytes);
    }
}

// Grey is (30 R + 59 G + 11 B) / 100 in integer arithmetic. Rows are stored bottom row first, and
// each 3-pixel row is padded to 4 bytes.
TEST(MeasureImageRules, GreyLevelsAreTheWeightedSumWithTheBottomRowFirst) {
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(2, 0, qRgb(0, 0, 255));
    picture.setPixel(0, 1, qRgb(255, 255, 255));
    picture.setPixel(1, 1, qRgb(10, 20, 30));
    picture.setPixel(2, 1, qRgb(0, 0, 0));
    const MeasureImage::GreyBitmap bitmap = MeasureImage::GreyOf(picture);
    ASSERT_EQ(bitmap.rowBytes, 4);
    const auto at = [&](int row, int x) { return int(uchar(bitmap.pixels[row * bitmap.rowBytes + x])); };
    // Stored row 0 is the picture's bottom row.
    EXPECT_EQ(at(0, 0), 255);
    // (10, 20, 30) gives 300 + 1180 + 330 = 1810, and 1810 / 100 is 18 once the remainder is
    // dropped.
    EXPECT_EQ(at(0, 1), (300 + 1180 + 330) / 100); // 18, integer arithmetic
    EXPECT_EQ(at(0, 2), 0);
    EXPECT_EQ(at(1, 0), 76);  // 30 * 255 / 100
    EXPECT_EQ(at(1, 1), 150); // 59 * 255 / 100
    EXPECT_EQ(at(1, 2), 28);  // 11 * 255 / 100
    EXPECT_EQ(at(1, 3), 0);   // padding

    // The palette lists every grey level from 0 to 255 as three equal values, each followed by a
    // comma: 256 * 3 = 768 commas.
    const QString palette = MeasureImage::GreyPaletteText();
    EXPECT_TRUE(palette.startsWith("0,0,0,1,1,1,2,2,2,"));
    EXPECT_TRUE(palette.endsWith(",254,254,254,255,255,255,"));
    EXPECT_EQ(palette.count(','), 768);
}

// WriteJpeg must overwrite an existing file, must leave no temporary file beside it, and must fail
// when the folder does not exist. CopyFile must fail on a missing source without creating the
// target.
TEST_F(Folder, AJpegReplacesTheFileWholeOrNotAtAll) {
    const QString path = Path("130.jpg");
    ASSERT_TRUE(MeasureImage::WriteJpeg(Picture(640, 480), path));
    QImageReader written(path);
    EXPECT_EQ(written.format(), "jpeg");
    EXPECT_EQ(written.size(), QSize(640, 480));

    ASSERT_TRUE(MeasureImage::WriteJpeg(Picture(20, 10), path));
    EXPECT_EQ(QImageReader(path).size(), QSize(20, 10));
    // After the second write replaced the 640x480 file with a 20x10 one, the folder must hold
    // nothing but the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"130.jpg"}) << "no temporary file is left";

    EXPECT_FALSE(MeasureImage::WriteJpeg(Picture(20, 10), Path("no-such-folder/1.jpg")));
    EXPECT_FALSE(MeasureImage::CopyFile(Path("missing.jpg"), Path("copy.jpg")));
    EXPECT_FALSE(QFile::exists(Path("copy.jpg")));
    ASSERT_TRUE(MeasureImage::CopyFile(path, Path("copy.jpg")));
    EXPECT_EQ(QImageReader(Path("copy.jpg")).size(), QSize(20, 10));
}

} // namespace
