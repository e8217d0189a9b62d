// korvel-seed: builds the template a new home is seeded from.
//   korvel-seed <content dir> <template dir>
// writes <template dir>/res/LumoraDB.mdb and <template dir>/images/not.jpg and prints the rows per table.

#include "SeedBuilder.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// The picture shown where a measurement has no photo: a grey frame with a stylised figure, drawn
// without text so that it needs no fonts at build time.
bool WritePlaceholder(const QString& file) {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(0xee, 0xee, 0xee));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xaa, 0xaa, 0xaa), 3));
    painter.drawRect(4, 4, 151, 111);
    painter.setBrush(QColor(0xc8, 0xc8, 0xc8));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(80, 40), 16, 16);
    painter.drawRoundedRect(QRectF(52, 62, 56, 44), 18, 18);
    painter.end();
    return image.save(file, "JPEG", 85);
}

} // namespace

int main(int argc, char** argv) {
    // No GUI application: the placeholder is drawn without fonts, so the tool needs no display.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: korvel-seed <content dir> <template dir>\n");
        return 2;
    }
    const QString templateDir = args[2];
    QDir().mkpath(templateDir + "/res");
    QDir().mkpath(templateDir + "/images");
    const QString database = templateDir + "/res/LumoraDB.mdb";
    QString error;
    if (!SeedBuilder::Build(args[1], database, true, &error)) {
        std::fprintf(stderr, "korvel-seed: %s\n", qPrintable(error));
        return 1;
    }
    if (!WritePlaceholder(templateDir + "/images/not.jpg")) {
        std::fprintf(stderr, "korvel-seed: cannot write images/not.jpg\n");
        return 1;
    }
    std::printf("seed database %s:\n", qPrintable(database));
    for (const auto& [table, rows] : SeedBuilder::RowCounts(database))
        std::printf("  %-18s %6lld rows\n", qPrintable(table), static_cast<long long>(rows));
    return 0;
}
