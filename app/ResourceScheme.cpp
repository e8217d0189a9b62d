/*
 * Serves the custom scheme's requests from the program's Qt resources. The constructor walks every
 * file under the resource root once and indexes it by its relative name in upper case, with the
 * "pages/" folder dropped. Because of that index, lookups ignore case, and the host part of the
 * address never matters. requestStarted decodes the URL path, looks it up and replies with the
 * file's bytes and a type chosen from the extension. A missing ".HTM" name gets a generated notice
 * page; anything else that is missing fails as not found.
 */
#include "ResourceScheme.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

// Resources live under :/korvel/pages (addressed without a folder) and :/korvel/JS, CSS, IMAGE
// (addressed with the folder prefix).
constexpr const char* kRoot = ":/korvel/";

// The type comes from the requested name's extension alone, so file content is never read. ".HTC"
// counts as script, so "JS/VALIDATIONS.JS" gives "text/javascript" and "IMAGE/save.jpg" falls
// through to the MIME database.
QString MimeFor(const QString& name) {
    const QString upper = name.toUpper();
    if (upper.endsWith(".HTM") || upper.endsWith(".HTML"))
        return "text/html";
    if (upper.endsWith(".JS") || upper.endsWith(".HTC"))
        return "text/javascript";
    if (upper.endsWith(".CSS"))
        return "text/css";
    return QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
}

// A page the program does not carry yet answers with a short notice instead of an error.
QByteArray NotYetAvailable(const QString& name) {
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Korvel</title></head>"
                          "<body style=\"font-family:sans-serif;background:#f4f7fb;color:#336699;padding:40px\">"
                          "<h2>Not yet available</h2><p>The page %1 is not part of this version of Korvel.</p>"
                          "<p><a href=\"res://Korvel.exe/START.HTM\">Back to the start page</a></p></body></html>")
        .arg(name.toHtmlEscaped())
        .toUtf8();
}

} // namespace

void ResourceScheme::RegisterScheme() {
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

ResourceScheme::ResourceScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {
    QDirIterator it(kRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cuts the root, so ":/korvel/JS/a.js" becomes "JS/a.js".
        QString name = path.mid(QString(kRoot).size());
        if (name.startsWith("pages/", Qt::CaseInsensitive))
            name = name.mid(6);
        // A later file whose upper-case name matches an earlier one replaces that entry in the
        // index.
        m_index.insert(name.toUpper(), path);
    }
}

QString ResourceScheme::Lookup(const QString& name) const {
    QString key = name;
    // URL paths start with "/", so "/js/x.js" becomes "js/x.js" and then key "JS/X.JS"; an unknown
    // key gives an empty string.
    while (key.startsWith('/'))
        key.remove(0, 1);
    return m_index.value(key.toUpper());
}

void ResourceScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    // Percent-decoding lets an address with "%20" match a resource name containing a space.
    const QString name = QUrl::fromPercentEncoding(job->requestUrl().path().toUtf8());
    const QString path = Lookup(name);
    QByteArray body;
    QString mime = MimeFor(name);
    if (!path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        body = file.readAll();
    } else if (name.toUpper().endsWith(".HTM")) {
        body = NotYetAvailable(name.section('/', -1));
        mime = "text/html";
    } else {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Parenting the buffer to the job frees it together with the job.
    auto* buffer = new QBuffer(job);
    buffer->setData(body);
    job->reply(mime.toUtf8(), buffer);
}
