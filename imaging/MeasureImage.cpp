#include "MeasureImage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace {

// The loader format of each accepted extension; PCX is known but not accepted.
QByteArray FormatOf(const QString& upperExtension) {
    if (upperExtension == "BMP")
        return "bmp";
    if (upperExtension == "JPG" || upperExtension == "JPEG" || upperExtension == "JPE" || upperExtension == "JFIF")
        return "jpeg";
    if (upperExtension == "PNG")
        return "png";
    if (upperExtension == "TIF" || upperExtension == "TIFF")
        return "tiff";
    if (upperExtension == "TGA")
        return "tga";
    return {};
}

// libjpeg decodes a cut-off file without an error, filling the missing rows with grey, so a JPEG is only
// taken whole: its last end-of-image marker must follow its last start-of-scan. Inside the compressed
// data a 0xFF byte is always followed by 0 or a restart marker, so neither marker can appear there by
// chance, and the end marker of an embedded thumbnail lies before the picture's own scan.
bool JpegIsComplete(const QByteArray& bytes) {
    const qsizetype scan = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = bytes.lastIndexOf(QByteArray("\xFF\xD9", 2));
    return scan >= 0 && end > scan;
}

// Pictures above this many pixels are refused before they are decoded: the photo of a measurement never
// needs them, and decoding one would take the memory the program lives in.
constexpr qint64 kMaxPixels = 100'000'000;

} // namespace

QString MeasureImage::FileFilter() {
    return "All Picture Files (*.bmp *.jpeg *.jpg *.jpe *.jfif *.png *.tga *.tiff *.tif *.pcx);;"
           "Bitmap Files (*.bmp);;JPEG (*.jpeg *.jpg *.jpe *.jfif);;PNG (*.png);;TGA (*.tga);;TIFF (*.tiff *.tif)";
}

MeasureImage::LoadResult MeasureImage::Load(const QString& path, QImage& picture) {
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension.isEmpty())
        return LoadResult::NoExtension;
    const QByteArray format = FormatOf(extension);
    if (format.isEmpty())
        return LoadResult::UnsupportedFormat;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Unreadable;
    QByteArray bytes = file.readAll();
    if (format == "jpeg" && !JpegIsComplete(bytes))
        return LoadResult::Unreadable;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The file is read as its extension says, as the chooser promised; a PNG named .jpg is not a JPEG.
    reader.setAutoDetectImageFormat(false);
    const QSize announced = reader.size();
    if (announced.isValid() && qint64(announced.width()) * announced.height() > kMaxPixels)
        return LoadResult::Unreadable;
    QImage loaded;
    if (!reader.read(&loaded) || loaded.isNull() || loaded.width() < 1 || loaded.height() < 1)
        return LoadResult::Unreadable;
    picture = std::move(loaded);
    return LoadResult::Loaded;
}

QSize MeasureImage::ReducedSize(const QSize& size) {
    const qint64 w = qMax(1, size.width());
    const qint64 h = qMax(1, size.height());
    qint64 width = kHandheldBox * w / h;
    qint64 height = kHandheldBox;
    if (width > kHandheldBox) {
        height = qint64(kHandheldBox) * kHandheldBox / width;
        width = kHandheldBox;
    }
    // A sliver of a picture would come out zero pixels wide or high; one pixel is the least there is.
    return QSize(int(qMax<qint64>(1, width)), int(qMax<qint64>(1, height)));
}

MeasureImage::GreyBitmap MeasureImage::GreyOf(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    GreyBitmap bitmap;
    bitmap.width = rgb.width();
    bitmap.height = rgb.height();
    bitmap.rowBytes = RowBytes(bitmap.width);
    bitmap.pixels = QByteArray(qsizetype(bitmap.rowBytes) * bitmap.height, '\0');
    for (int y = 0; y < bitmap.height; ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Device-independent bitmaps keep their bottom row first.
        uchar* target =
            reinterpret_cast<uchar*>(bitmap.pixels.data()) + qsizetype(bitmap.height - 1 - y) * bitmap.rowBytes;
        for (int x = 0; x < bitmap.width; ++x)
            target[x] = uchar((30 * qRed(source[x]) + 59 * qGreen(source[x]) + 11 * qBlue(source[x])) / 100);
    }
    return bitmap;
}

std::optional<MeasureImage::GreyBitmap> MeasureImage::HandheldBitmap(const QImage& picture) {
    // The size of the full-size bitmap is known without making it.
    if (qint64(RowBytes(picture.width())) * picture.height() <= kMaxBitmapBytes)
        return GreyOf(picture);
    const QImage reduced = picture.scaled(ReducedSize(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    GreyBitmap bitmap = GreyOf(reduced);
    if (bitmap.DataSize() > kMaxBitmapBytes)
        return std::nullopt;
    return bitmap;
}

QString MeasureImage::GreyPaletteText() {
    QString text;
    text.reserve(256 * 12);
    for (int i = 0; i < 256; ++i)
        text += QString("%1,%1,%1,").arg(i);
    return text;
}

bool MeasureImage::WriteJpeg(const QImage& picture, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(picture)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool MeasureImage::CopyFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFile::NoError || target.write(bytes) != bytes.size()) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}
