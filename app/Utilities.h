#pragma once

#include "Dialogs.h"

#include <QDialog>
#include <QUrl>

class QWebEngineProfile;
class QWebEngineUrlSchemeHandler;
class QWebEngineView;
class DialogPage;

// "About Korvel" and "Utility": a dialog over one of the program's own pages. The page runs on a
// browser profile of the dialog's own that serves the program's resources; it needs no controller, so
// the page is not hooked up to the main view's bridge. What the page says to the user (its alerts)
// goes to the usual "Korvel" box.
class CUtilities : public QDialog {
    Q_OBJECT
public:
    // `page` is the resource address to show; `resources` serves its scheme (the dialog takes it over).
    CUtilities(QWidget* owner, Dialogs::Modal which, const QUrl& page, QWebEngineUrlSchemeHandler* resources);
    ~CUtilities() override;

    QWebEngineView* WebView() const { return m_web; }
    bool Loaded() const { return m_loaded; }

signals:
    void pageLoaded(bool ok);

private:
    QWebEngineProfile* m_profile;
    DialogPage* m_page;
    QWebEngineView* m_web;
    bool m_loaded = false;
};
