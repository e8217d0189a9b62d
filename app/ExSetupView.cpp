#include "ExSetupView.h"

#include "Dialogs.h"
#include "KeyFilter.h"
#include "Odbc.h"
#include "PageBridge.h"
#include "PageRules.h"
#include "PrintSetup.h"
#include "ResourceScheme.h"
#include "ScopedCursor.h"
#include "TextSize.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <exception>

namespace {

// The text size found before the program first changed it, -1 until then; kept for the whole run.
int g_savedTextSize = -1;

QString AgentSource() {
    QString source;
    for (const char* path : {":/qtwebchannel/qwebchannel.js", ":/agent/PageAgent.js"}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            source += QString::fromUtf8(file.readAll()) + "\n";
        else
            qWarning("page agent part missing: %s", path);
    }
    return source;
}

QJsonObject HookupConfig() {
    QJsonObject selects;
    for (const QString& id : PageRules::HookupFormIds())
        selects.insert(id, QJsonArray::fromStringList(PageRules::SelectsFor(id)));
    return QJsonObject{{"formIds", QJsonArray::fromStringList(PageRules::HookupFormIds())},
                       {"clickable", QJsonArray::fromStringList(PageRules::ClickableNames())},
                       {"namedFrom", PageRules::kNamedFrom},
                       {"selects", selects}};
}

PageSource SourceFrom(const QJsonObject& json) {
    PageSource source;
    source.kind = PageSource::Kind::Element;
    source.tag = json.value("tag").toString();
    source.type = json.value("type").toString();
    source.name = json.value("name").toString();
    source.id = json.value("id").toString();
    source.value = json.value("value").toString();
    return source;
}

} // namespace

// Every navigation of the view passes here: only the program's own resources are shown, and a page is
// left only after its before_unload has run.
class HostPage : public QWebEnginePage {
public:
    HostPage(QWebEngineProfile* profile, CExSetupView* view) : QWebEnginePage(profile, view), m_view(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        return m_view->AcceptNavigation(url, type, isMainFrame);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (level == ErrorMessageLevel)
            qWarning("page script error %s:%d: %s", qPrintable(source), line, qPrintable(message));
    }

private:
    CExSetupView* m_view;
};

CExSetupView::CExSetupView(CExSetupSink::Targets targets, QWidget* parent)
    : QWidget(parent), m_sink(std::move(targets)), m_profile(new QWebEngineProfile(this)),
      m_scheme(new ResourceScheme(this)), m_page(new HostPage(m_profile, this)), m_web(new QWebEngineView(this)),
      m_channel(new QWebChannel(this)), m_bridge(new PageBridge(this)), m_keys(new KeyFilter(this)),
      m_document(m_page) {
    m_profile->installUrlSchemeHandler(ResourceScheme::kScheme, m_scheme);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);

    QWebEngineScript agent;
    agent.setName("korvel-agent");
    agent.setSourceCode(AgentSource());
    agent.setInjectionPoint(QWebEngineScript::DocumentCreation);
    agent.setWorldId(QWebEngineScript::ApplicationWorld);
    agent.setRunsOnSubFrames(false);
    m_page->scripts().insert(agent);

    m_channel->registerObject("korvelBridge", m_bridge);
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    connect(m_bridge, &PageBridge::eventArrived, this, &CExSetupView::OnPageEvent, Qt::QueuedConnection);

    m_page->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
    m_page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
    m_web->setPage(m_page);
    m_web->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_web);

    connect(m_page, &QWebEnginePage::loadFinished, this, &CExSetupView::OnLoadFinished);
    m_loadWatchdog.setSingleShot(true);
    m_loadWatchdog.setInterval(2000);
    connect(&m_loadWatchdog, &QTimer::timeout, this, &CExSetupView::OnLoadOverdue);
    // A report page's print request waits its turn like any other event: a dialog is shown for it.
    connect(m_web, &QWebEngineView::printRequested, this, [this] { Post([this] { Print(); }); });
    connect(m_web, &QWebEngineView::printFinished, this, [this](bool ok) {
        m_printing = false;
        m_printer.reset();
        PrintEnded();
        emit printDone(ok);
    });
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool ok) {
        m_printing = false;
        PrintEnded();
        emit printDone(ok);
    });
    qApp->installEventFilter(m_keys);
    PageHost::SetActiveView(this);
    m_drainTimer.setSingleShot(true);
    m_drainTimer.setInterval(0);
    connect(&m_drainTimer, &QTimer::timeout, this, &CExSetupView::Drain);
    m_document.onCallsDone = [this] {
        if (!m_queue.empty())
            m_drainTimer.start();
    };
}

CExSetupView::~CExSetupView() {
    if (PageHost::ActiveView() == this)
        PageHost::SetActiveView(nullptr);
    qApp->removeEventFilter(m_keys);
    if (g_savedTextSize != -1 && g_savedTextSize != TextSize::kMedium)
        TextSize::Write(g_savedTextSize);
    // The page must go before its profile.
    m_web->setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

QWidget* CExSetupView::MainWindow() {
    return window();
}

void CExSetupView::SetMainTitle(const QString& title) {
    window()->setWindowTitle(title);
}

QString CExSetupView::ResourceUrl(const QString& page) const {
    return QString("%1://%2/%3").arg(ResourceScheme::kScheme, ResourceScheme::kModule, page);
}

void CExSetupView::NavigateTo(const QString& url) {
    const QUrl target(url);
    Leave([this, target] {
        m_allowNext = true;
        m_page->load(target);
    });
}

PageDocument* CExSetupView::CurrentDocument() {
    return &m_document;
}

void CExSetupView::InitialUpdate() {
    m_allowNext = true;
    m_page->load(QUrl(ResourceUrl("START.HTM")));
}

bool CExSetupView::AcceptNavigation(const QUrl& url, int type, bool isMainFrame) {
    if (url.scheme() != ResourceScheme::kScheme)
        return false;
    if (!isMainFrame)
        return true;
    // Forms are never submitted: an image button or Enter in a text field would reload the page.
    if (type == QWebEnginePage::NavigationTypeFormSubmitted)
        return false;
    if (m_allowNext || !m_pageShown) {
        m_allowNext = false;
        BeginPage();
        return true;
    }
    NavigateTo(url.toString());
    return false;
}

void CExSetupView::Leave(std::function<void()> then) {
    // Posted, never run inside the engine's navigation decision: the engine first finishes refusing the
    // page's own navigation, and only then does the page answer the leave step.
    Post([this, then = std::move(then)] {
        if (!m_formId.isEmpty() && !m_loading) {
            // A page that cannot answer any more (its renderer went away) has nothing left to save.
            const QVariantList events = m_document.Call("window.__korvel.leave('before_unload')").toList();
            for (const QVariant& event : events) {
                const QJsonObject json = QJsonObject::fromVariantMap(event.toMap());
                m_sink.Dispatch(CExSetupSink::Event::Click, SourceFrom(json.value("source").toObject()), m_document);
            }
            m_document.Flush();
        }
        ++m_generation;
        m_formId.clear();
        then();
    });
}

void CExSetupView::BeginPage() {
    ++m_generation; // whatever the old page still sends is dropped from here on
    m_loading = true;
    m_formId.clear();
    m_document.Reset({});
    m_leftDocument = m_shownDocument;
    m_shownDocument.clear();
    m_loadClock.start();
    m_loadWatchdog.start();
}

void CExSetupView::OnLoadFinished() {
    // A navigation that was refused finishes too; the shown page stays as it was.
    if (!m_loading)
        return;
    m_pageShown = true;
    // Whether the engine calls the load a success or not, it is only a hint: a stop of the refused link
    // navigation before it can end the report of this load early, as failed, before the new document even
    // exists, and the real end is then never reported. The hook-up finds out from the page itself.
    PostHookup();
}

void CExSetupView::PostHookup() {
    // The hook-up waits for the page, so it runs as a task of the queue, never inside the engine's signal.
    const int generation = m_generation;
    Post([this, generation] {
        if (generation == m_generation && m_loading)
            Hookup();
    });
}

void CExSetupView::OnLoadOverdue() {
    if (!m_loading)
        return;
    if (m_loadClock.elapsed() < m_giveUpMs) {
        PostHookup();
        m_loadWatchdog.start();
        return;
    }
    qWarning("the page %s never reported ready", qPrintable(m_page->url().toString()));
    DispatchLoad(m_generation, false);
    Post([this] {
        Dialogs::Current().Error(MainWindow(), "This page could not be prepared, so it shows none of your data. "
                                               "Please open it again.");
    });
}

void CExSetupView::DispatchLoad(int generation, bool toController) {
    if (generation != m_generation || !m_loading)
        return;
    m_loading = false;
    m_pageShown = true;
    m_loadWatchdog.stop();
    Post([this, generation, toController] {
        if (generation != m_generation)
            return;
        // Real input reaches the page only once its controller has filled it, also when the load failed:
        // what the user typed before would be overwritten.
        struct OpenInputAtEnd {
            CExSetupView* view;
            int generation;
            ~OpenInputAtEnd() {
                if (generation == view->m_generation)
                    view->m_document.OpenInput();
            }
        } openInput{this, generation};
        if (toController) {
            PageSource document; // a load's source is the document itself
            m_sink.Dispatch(CExSetupSink::Event::Load, document, m_document);
        }
        emit pageReady();
    });
}

void CExSetupView::Hookup() {
    if (g_savedTextSize == -1)
        g_savedTextSize = TextSize::Read();
    PrintSetup::WritePrintSetup();
    PrintSetup::WritePrintBackground(1);
    if (g_savedTextSize != TextSize::kMedium)
        TextSize::Write(TextSize::kMedium);
    m_web->setZoomFactor(TextSize::ZoomFactor(TextSize::kMedium));

    const int generation = m_generation;
    const QJsonArray arguments{generation, HookupConfig(), m_leftDocument};
    const QVariantMap answer =
        m_document.Call("window.__korvel.hookup(..." + QJsonDocument(arguments).toJson(QJsonDocument::Compact) + ")")
            .toMap();
    if (generation != m_generation || !m_loading)
        return; // the page was left, or loaded by another hook-up, while this one waited
    // No agent answered (the new document may exist before its agent does), or the page being left did:
    // the new page's agent says when it is ready.
    const QString document = answer.value("document").toString();
    if (document.isEmpty() || answer.value("leaving").toBool())
        return;
    m_shownDocument = document;
    QSet<QString> forms;
    for (const QVariant& form : answer.value("forms").toList())
        forms.insert(form.toString());
    m_document.Reset(forms);
    m_formId = answer.value("formId").toString();
    if (answer.value("loaded").toBool())
        DispatchLoad(generation, true);
}

void CExSetupView::OnPageEvent(const QString& json) {
    const QJsonObject event = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString kind = event.value("kind").toString();
    if (kind == "ready") {
        // A page's onload handlers have run: attach what they made, then load. The report does not say which
        // load it belongs to (a page that was never hooked up has no generation); the hook-up tells the
        // new page from the old one.
        PostHookup();
        return;
    }
    if (kind == "pong") {
        m_pongSeen = std::max<quint64>(m_pongSeen, event.value("token").toInteger());
        return;
    }
    const int generation = event.value("generation").toInt();
    const PageSource source = SourceFrom(event.value("source").toObject());
    const auto type = kind == "change" ? CExSetupSink::Event::Change : CExSetupSink::Event::Click;
    if (kind != "click" && kind != "change")
        return;
    Post([this, generation, source, type] {
        if (generation == m_generation)
            m_sink.Dispatch(type, source, m_document);
    });
}

void CExSetupView::Post(std::function<void()> task) {
    m_queue.push_back(std::move(task));
    m_drainTimer.start();
}

void CExSetupView::Drain() {
    // One operation at a time: events that arrive while one runs (also inside its message boxes) wait.
    // Nor does one start while a page read waits for its answer: it could leave the page under it.
    if (m_busy || m_document.InCall())
        return;
    m_busy = true;
    while (!m_queue.empty()) {
        auto task = std::move(m_queue.front());
        m_queue.pop_front();
        RunTask(task);
        ++m_operationsRun;
    }
    m_busy = false;
}

void CExSetupView::RunTask(const std::function<void()>& task) {
    // The user sees that the window works (a locked database can hold a statement for seconds), and
    // a statement of this task that found the database locked spares the task's others the same wait.
    ScopedCursor busy(Qt::BusyCursor);
    Odbc::Action action;
    try {
        task();
        m_document.Flush();
        return;
    } catch (const PageNotAnswering& e) {
        qWarning("%s", e.what());
        m_document.Discard();
        Dialogs::Current().Error(MainWindow(), "The page did not answer in time, so the last action was stopped "
                                               "and nothing more was changed. Please try again.");
    } catch (const std::exception& e) {
        m_document.Discard();
        Dialogs::Current().Error(MainWindow(), QString("The last action could not be completed: %1").arg(e.what()));
    } catch (...) {
        m_document.Discard();
        Dialogs::Current().Error(MainWindow(), "The last action could not be completed.");
    }
}

long CExSetupView::OnRefreshMessage(long wparam) {
    if (wparam == 0)
        return 48836;
    if (wparam == 2 || wparam == 3) {
        if (onOutsideChange)
            onOutsideChange();
        m_document.Click("bk_changed");
    }
    return 0;
}

bool CExSetupView::WaitIdle(int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    auto spinUntil = [&](const std::function<bool()>& done) {
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    };
    for (;;) {
        if (!spinUntil([this] { return !m_loading && m_pageShown && m_queue.empty() && !m_busy; }))
            return false;
        const quint64 before = m_operationsRun;
        const quint64 token = ++m_pingSent;
        // The answer comes over the channel behind every event the page sent before it.
        if (!m_document.Call(QString("window.__korvel.ping(%1)").arg(token)).toBool())
            return !m_loading && m_queue.empty();
        if (!spinUntil([this, token] { return m_pongSeen >= token; }))
            return false;
        if (!spinUntil([this] { return !m_loading && m_queue.empty() && !m_busy; }))
            return false;
        if (m_operationsRun == before)
            return true;
    }
}
