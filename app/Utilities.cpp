/*
 * Builds a dialog whose web view shows a single resource page on a browser profile that belongs to
 * the dialog alone. The constructor installs the given scheme handler on that profile, lays out
 * the view above one close button, and loads the page. It records each load result and signals it.
 * DialogPage keeps navigation on that one address and turns script alerts into the program's error
 * box. The destructor takes the page down before the profile.
 */
#include "Utilities.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

// The dialog shows its one page and nothing else: no link, script or form leads anywhere.
class DialogPage : public QWebEnginePage {
public:
    DialogPage(QWebEngineProfile* profile, const QUrl& page, QWidget* dialog)
        : QWebEnginePage(profile, dialog), m_page(page), m_dialog(dialog) {}

protected:
    // A subframe may load anything on the page's own scheme. The main frame accepts only the exact
    // starting address and never a form submission, so any link to another page is refused.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isMainFrame)
            return url.scheme() == m_page.scheme();
        return type != NavigationTypeFormSubmitted && url == m_page;
    }
    // Alerts become the error box, parented to the dialog so it stays on top of it.
    void javaScriptAlert(const QUrl&, const QString& text) override { Dialogs::Current().Error(m_dialog, text); }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        // Only error-level console messages are logged; warnings and info are dropped.
        if (level == ErrorMessageLevel)
            qWarning("page script error %s:%d: %s", qPrintable(source), line, qPrintable(message));
    }

private:
    QUrl m_page;
    QWidget* m_dialog;
};

CUtilities::CUtilities(QWidget* owner, Dialogs::Modal which, const QUrl& page, QWebEngineUrlSchemeHandler* resources)
    : QDialog(owner), m_profile(new QWebEngineProfile(this)) {
    const bool about = which == Dialogs::Modal::About;
    setWindowTitle(about ? "About Korvel" : "Utility");
    setObjectName(about ? "AboutDlg" : "UtilitiesDlg");
    setWindowIcon(QApplication::windowIcon());

    // Reparenting hands the handler to the profile, so it is deleted with the profile.
    resources->setParent(m_profile);
    m_profile->installUrlSchemeHandler(page.scheme().toUtf8(), resources);
    // With no cache, every load goes back to the scheme handler.
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_page = new DialogPage(m_profile, page, this);
    m_web = new QWebEngineView(this);
    m_web->setPage(m_page);
    m_web->setContextMenuPolicy(Qt::NoContextMenu);
    // m_loaded holds only the latest load's result, which is what Loaded() reports.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loaded = ok;
        emit pageLoaded(ok);
    });

    // The page fills the dialog; a button under it closes it, also where no title bar offers that.
    auto* buttons = new QDialogButtonBox(about ? QDialogButtonBox::Ok : QDialogButtonBox::Close, this);
    buttons->setContentsMargins(8, 0, 8, 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(m_web, 1);
    layout->addWidget(buttons);
    if (about)
        resize(620, 380);
    else
        resize(820, 600);
    // Loading comes last, after loadFinished is connected, so the first result is not missed.
    m_page->load(page);
}

CUtilities::~CUtilities() {
    // The page must go before its profile.
    m_web->setPage(nullptr);
    // The view is detached first so it never holds the deleted page; then the page goes, then the
    // profile it runs on.
    delete m_page;
    delete m_profile;
}
