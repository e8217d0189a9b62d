#include "PhotoFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

namespace PhotoFiles {

QString PhotoPath(qint64 id, qint64 kind) {
    return QString("%1/%2%3.jpg").arg(Folder).arg(id).arg(kind);
}

QString BeforeModificationPath(qint64 id, qint64 kind) {
    return QString("%1/BeforeMod%2%3.jpg").arg(Folder).arg(id).arg(kind);
}

QString PictureUrl(const QString& path) {
    // The file's time and size ride along, so the engine shows a replaced photo instead of the picture
    // it remembers under the same name.
    const QFileInfo info(path);
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QString("v=%1-%2").arg(info.lastModified().toMSecsSinceEpoch()).arg(info.size()));
    return url.toString();
}

} // namespace PhotoFiles
