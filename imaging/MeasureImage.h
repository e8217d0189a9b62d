#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The measurement photo: a picture file of several formats becomes a full-size JPEG for the desktop
// and a small 8-bit grey bitmap for the handheld. Loading and conversion only; where the files and
// rows go is the measurement sheet's business.
class MeasureImage {
public:
    enum class LoadResult { Loaded, NoExtension, UnsupportedFormat, Unreadable };

    // The 8-bit grey bitmap as a device-independent bitmap holds it: rows bottom-up, each padded to a
    // multiple of four bytes, with the 256-level grey palette.
    struct GreyBitmap {
        int width = 0;
        int height = 0;
        int rowBytes = 0;
        int planes = 1;
        int bitsPerPixel = 8;
        QByteArray pixels;
        int DataSize() const { return planes * rowBytes * height; }
    };

    // The handheld takes no bitmap above this many pixel bytes.
    static constexpr int kMaxBitmapBytes = 64000;
    // The box a picture is resampled into when its bitmap is too large.
    static constexpr int kHandheldBox = 160;
    static constexpr int kJpegQuality = 75;

    // The file-open filter: every format Browse offers (PCX is listed but refused, as it always was).
    static QString FileFilter();

    // Loads the picture by the rules of its extension (compared in upper case). A picture that decodes
    // to nothing (a damaged or cut-off file, no pixels, more pixels than fit in memory) is Unreadable.
    static LoadResult Load(const QString& path, QImage& picture);

    // Bytes of one bitmap row of that width at 8 bits, padded to four bytes.
    static int RowBytes(int width) { return (width * 8 + 31) / 32 * 4; }
    // The size a too-large picture is resampled to: 160 high with the width of its proportion, or 160
    // wide when that width is above 160.
    static QSize ReducedSize(const QSize& size);
    // The grey bitmap at the picture's own size: (30 R + 59 G + 11 B) / 100 per pixel.
    static GreyBitmap GreyOf(const QImage& picture);
    // The bitmap the handheld gets: at full size when it fits, else from the 160-box reduction;
    // nullopt when even that exceeds the limit.
    static std::optional<GreyBitmap> HandheldBitmap(const QImage& picture);
    // "0,0,0,1,1,1,...,255,255,255,": the palette of the grey bitmap as the table keeps it.
    static QString GreyPaletteText();

    // Writes the picture as a JPEG of quality 75 under a temporary name in the same folder and renames
    // it into place, so the file is either the old one or the whole new one.
    static bool WriteJpeg(const QImage& picture, const QString& path);
    // Copies a file the same way.
    static bool CopyFile(const QString& from, const QString& to);
};
