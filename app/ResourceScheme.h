#pragma once

#include <QHash>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

// Serves "res://<module>/<name>" from the program's resources. The module part is ignored (pages
// write "res://Korvel.exe/...", the host builds its own addresses the same way) and names are
// matched without regard to case: "JS/VALIDATIONS.JS", "user_setup.htm", "IMAGE/save.jpg".
class ResourceScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr const char* kScheme = "res";
    static constexpr const char* kModule = "korvel.exe";

    // Must run before the application object exists.
    static void RegisterScheme();

    explicit ResourceScheme(QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The Qt resource path serving a name, or empty; used by the tests too.
    QString Lookup(const QString& name) const;

private:
    QHash<QString, QString> m_index; // upper-case resource name -> ":/korvel/..." path
};
