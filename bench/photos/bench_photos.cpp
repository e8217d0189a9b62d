// Medians of storing a 4000 x 3000 JPEG photo with a measurement: the conversion steps on their own,
// and the whole of it on the sheet through the real host (Browse: decode and the pending copy; Save:
// the full-size JPEG, the grey bitmap and the rows). Run it by hand:
//     build/bench/photos/bench_photos [runs]
#include "MeasureImage.h"
#include "PageHarness.h"
#include "ResourceScheme.h"
#include "TempDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Time(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

// A camera-sized picture with detail everywhere, so the JPEG is as large as a real photo's.
QImage CameraPicture() {
    QImage picture(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb((x * 7 + y * 3) % 256, (x * y / 97) % 256, (x ^ y) % 256);
    }
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    ResourceScheme::RegisterScheme();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    TempDatabase db{TempDatabase::Content::Seeded};
    if (!db.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.Error()));
        return 1;
    }
    const QString source = db.Home() + "/camera.jpg";
    if (!MeasureImage::WriteJpeg(CameraPicture(), source))
        return 1;

    std::vector<double> decode, jpeg, bitmap, conversion;
    QImage picture;
    for (int n = 0; n < runs; ++n) {
        decode.push_back(Time([&] { MeasureImage::Load(source, picture); }));
        jpeg.push_back(Time([&] { MeasureImage::WriteJpeg(picture, db.Home() + "/images/out.jpg"); }));
        bitmap.push_back(Time([&] { MeasureImage::HandheldBitmap(picture); }));
        conversion.push_back(decode.back() + jpeg.back() + bitmap.back());
    }

    PageHarness h({.programControllers = true, .home = db.Home()});
    if (!h.Open("START.HTM") || !h.Open("MEASUREMENTS.HTM"))
        return 1;
    h.Click("Save");
    std::vector<double> browse, save;
    for (int n = 0; n < runs; ++n) {
        h.dialogs.ChooseFile(source);
        browse.push_back(Time([&] { h.Click("Browse"); }));
        save.push_back(Time([&] { h.Click("Save"); }));
    }
    const bool stored =
        db.QueryInt("select Width from MeasBitmapDB where id = 2").value_or(0) == 160 && h.dialogs.Boxes().empty();

    std::printf("| step (4000 x 3000 JPEG) | runs | median ms |\n|---|---|---|\n");
    std::printf("| decode | %d | %.1f |\n", runs, Median(decode));
    std::printf("| full-size JPEG, quality 75 | %d | %.1f |\n", runs, Median(jpeg));
    std::printf("| grey bitmap, 160 x 120 | %d | %.1f |\n", runs, Median(bitmap));
    std::printf("| decode + JPEG + bitmap | %d | %.1f |\n", runs, Median(conversion));
    std::printf("| sheet: Browse (decode, pending copy) | %d | %.1f |\n", runs, Median(browse));
    std::printf("| sheet: Save (JPEG, bitmap, rows) | %d | %.1f |\n", runs, Median(save));
    std::vector<double> total;
    for (int n = 0; n < runs; ++n)
        total.push_back(browse[n] + save[n]);
    std::printf("| sheet: Browse + Save | %d | %.1f |\n", runs, Median(total));
    std::printf("stored as expected: %s\n", stored ? "yes" : "NO");
    return stored ? 0 : 1;
}
