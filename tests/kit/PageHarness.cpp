/*
 * Builds a test host around the real main frame. The constructor moves into a temporary or given
 * home, points the settings file, ODBC config and IPC name away from the user, installs the
 * scripted dialogs, and gives the frame callbacks that look up controllers, the start page handler
 * and modals in the harness when they are called. Open navigates and blocks until the view's
 * generation changes. Change, Click, Type and Paste drive the page by script or by synthetic keys
 * and then wait for the view to go idle. The destructor tears down the frame before the
 * controllers and dialogs it calls into.
 */
#include "PageHarness.h"

#include "ControllerSet.h"
#include "MainFrm.h"
#include "Registry.h"
#include "StartPage.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <atomic>

namespace {
// Counts harnesses in the process so each one gets its own IPC name: pid 4711 and the second
// harness give "korvel-test-4711-2".
std::atomic<int> g_instances{0};
}

PageHarness::PageHarness() : PageHarness(Options{}) {}

PageHarness::PageHarness(Options options) {
    // An empty home means the temporary dir. A given home still keeps registry.ini in the
    // temporary dir.
    m_home = options.home.isEmpty() ? m_dir.path() : options.home;
    QDir().mkpath(m_home + "/res");
    QDir().mkpath(m_home + "/images");
    // Saved so the destructor can restore it; the working directory becomes home so that relative
    // paths resolve there.
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_home);
    Registry::UseFile(m_dir.path() + "/registry.ini");
    // Nothing of the test may reach the user's own data source list or a running korvel.
    if (qEnvironmentVariableIsEmpty("ODBCINI"))
        qputenv("ODBCINI", (m_dir.path() + "/odbc.ini").toLocal8Bit());
    qputenv("KORVEL_IPC_NAME",
            QString("korvel-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++g_instances).toLocal8Bit());
    Dialogs::Install(&dialogs);

    if (options.programControllers)
        m_controllers = std::make_unique<ControllerSet>();

    CExSetupSink::Targets targets;
    // Looked up on each call, so Serve after construction still counts. A served controller wins,
    // then the program's set if enabled; otherwise null.
    targets.controllerFor = [this](const QString& formId) -> CPageTable* {
        if (CPageTable* served = m_served.value(formId))
            return served;
        return m_controllers ? m_controllers->ForForm(formId) : nullptr;
    };
    // Also read on each call, so ServeStartPage can come after construction.
    targets.startPage = [this](PageDocument& document) {
        if (m_startPage)
            m_startPage(document);
        else
            StartPageLoad(document);
    };
    targets.openModal = [this](Dialogs::Modal which) { dialogs.RunModal(m_frame.get(), which); };
    m_frame = std::make_unique<CMainFrame>(std::move(targets));
    m_frame->resize(1024, 768);
    m_frame->show();
}

PageHarness::~PageHarness() {
    // The frame goes first because its callbacks use m_served, m_controllers and dialogs, which
    // are removed after it.
    m_frame.reset();
    m_controllers.reset();
    Dialogs::Install(nullptr);
    QDir::setCurrent(m_oldCwd);
}

CExSetupView& PageHarness::View() {
    return *m_frame->View();
}

void PageHarness::Serve(const QString& formId, CPageTable* controller) {
    m_served.insert(formId, controller);
}

void PageHarness::ServeStartPage(std::function<void(PageDocument&)> handler) {
    m_startPage = std::move(handler);
}

bool PageHarness::Open(const QString& page) {
    // Only a changed generation ends the wait, so a pageReady still coming from the old page is
    // ignored.
    const int before = View().Generation();
    View().NavigateTo(View().ResourceUrl(page));
    // The navigation waits behind whatever is queued; wait until the new page has been hooked up.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&View(), &CExSetupView::pageReady, &loop, [&] {
        if (View().Generation() != before)
            loop.quit();
    });
    // After 20 s the loop quits anyway; the generation is then unchanged and Open answers false.
    timeout.start(20000);
    loop.exec();
    return View().Generation() != before && WaitIdle();
}

namespace {
// The arguments as a script literal, so any text reaches the page unchanged.
QString Literal(const QStringList& values) {
    // {"a\"b", "x"} becomes ["a\"b","x"], which the script destructures into name and value.
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}
} // namespace

void PageHarness::Change(const QString& name, const QString& value) {
    // Matches name or id regardless of case. For a select, an option with no equal value gives
    // index -1, which clears the choice. Firing both input and change lets the page's and the
    // host's listeners run.
    Eval(QString(R"((function ([name, value]) {
        const el = document.querySelector('[name="' + CSS.escape(name) + '" i], [id="' + CSS.escape(name) + '" i]');
        if (!el) return false;
        if (el.tagName === 'SELECT')
            el.selectedIndex = Array.prototype.findIndex.call(el.options, o => o.value === value);
        else
            el.value = value;
        el.dispatchEvent(new Event('input', {bubbles: true}));
        el.dispatchEvent(new Event('change', {bubbles: true}));
        return true;
    })(%1))")
             .arg(Literal({name, value})));
    WaitIdle();
}

namespace {

QString FieldText(PageHarness& h, const QString& id) {
    // The `|| {}` keeps a missing element from throwing.
    return h.Eval(QString("(document.getElementById('%1') || {}).value").arg(id)).toString();
}

// Focuses and selects the field so that what comes next replaces its text; false when it cannot take focus.
bool FocusField(PageHarness& h, const QString& id) {
    // Activated first so that focus inside the page can take effect.
    h.Frame().activateWindow();
    const QString script = QString("(function(){var f=document.getElementById('%1');if(!f)return false;f.focus();"
                                   "f.select();return document.activeElement===f;})()")
                               .arg(id);
    // Retried for up to 5 s until the field really is the active element.
    return QTest::qWaitFor([&] { return h.Eval(script).toBool(); }, 5000);
}

// Keys reach the page's process on their own way: waits until the field holds the text.
bool WaitForField(PageHarness& h, const QString& id, const QString& text) {
    // Waits for idle after the text matches so the handlers the keys set off have finished.
    return QTest::qWaitFor([&] { return FieldText(h, id) == text; }, 5000) && h.WaitIdle();
}

} // namespace

bool PageHarness::Type(const QString& id, const QString& text) {
    if (!FocusField(*this, id))
        return false;
    // The focus proxy is the widget that forwards input to the page.
    QTest::keyClicks(View().WebView()->focusProxy(), text);
    return WaitForField(*this, id, text);
}

bool PageHarness::Paste(const QString& id, const QString& text) {
    if (!FocusField(*this, id))
        return false;
    // Replaces the clipboard text for the whole session.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(View().WebView()->focusProxy(), Qt::Key_V, Qt::ControlModifier);
    return WaitForField(*this, id, text);
}

void PageHarness::Click(const QString& name) {
    Eval(QString(R"((function ([name]) {
        const el = document.querySelector('[name="' + CSS.escape(name) + '" i], [id="' + CSS.escape(name) + '" i]');
        if (!el) return false;
        el.click();
        return true;
    })(%1))")
             .arg(Literal({name})));
    WaitIdle();
}

QVariant PageHarness::Eval(const QString& script) {
    // Idle first so the script sees the effects of earlier actions.
    WaitIdle();
    return View().EvaluateInPage(script);
}

QString PageHarness::ShownPage() {
    // A path "/res/start.htm" gives "START.HTM".
    return View().WebView()->page()->url().path().section('/', -1).toUpper();
}
