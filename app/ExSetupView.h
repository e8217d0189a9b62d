#pragma once

#include "ExSetupSink.h"
#include "PageHost.h"
#include "WebPageDocument.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class QWebEngineView;
class QWebEngineProfile;
class QWebChannel;
class PageBridge;
class ResourceScheme;
class HostPage;
class KeyFilter;
class QPrinter;

// The main window's only view: shows one page of the program's resources at a time, hooks each page
// up to the controllers and runs their operations one at a time.
class CExSetupView : public QWidget, public PageHost {
    Q_OBJECT
public:
    explicit CExSetupView(CExSetupSink::Targets targets, QWidget* parent = nullptr);
    ~CExSetupView() override;

    // PageHost
    QWidget* MainWindow() override;
    void SetMainTitle(const QString& title) override;
    QString ResourceUrl(const QString& page) const override;
    void NavigateTo(const QString& url) override;
    PageDocument* CurrentDocument() override;

    // Loads the first page.
    void InitialUpdate();

    // The refresh message (0xBEC4): 0 answers 48836, 2 or 3 reload the shown page after outside changes.
    long OnRefreshMessage(long wparam);
    // Set by the reminders: drop the pending reminder and plan today's again.
    std::function<void()> onOutsideChange;
    // Set by the reminders: the daily meal sheet stored a day.
    std::function<void()> onMealDayStored;
    void MealDayStored() override {
        if (onMealDayStored)
            onMealDayStored();
    }
    // Runs the task as a page operation of its own: after what is queued, never inside another operation or
    // a page read's wait (the Meal Alarm dialog waits here while an operation has a question open).
    void RunWhenIdle(std::function<void()> task) { Post(std::move(task)); }

    // Runs the shown page's before_unload, then `then` (used when the program exits).
    void Leave(std::function<void()> then);

    // The page asked to be printed (window.print()): the print dialog, then the printer or a PDF file.
    // Once the dialog has closed and what it chose has been printed (or nothing, when it was cancelled),
    // the page's `print_done` is clicked.
    void Print();
    // A print job of the view has ended (also when it could not start).
    bool Printing() const { return m_printing; }

    // Waits until the page has loaded, every event it sent has run and nothing else is queued.
    bool WaitIdle(int timeoutMs = 15000);

    // Runs a script in the page's own world and answers its value (tests look at the page with it).
    QVariant EvaluateInPage(const QString& script) { return m_document.Call(script, WebPageDocument::kPageWorld); }

    // How long a page's load may take before its agent is asked again, and before the user is told it
    // failed (tests shorten them).
    void SetLoadTimeouts(int askAgainMs, int giveUpMs) {
        m_loadWatchdog.setInterval(askAgainMs);
        m_giveUpMs = giveUpMs;
    }

    // Hook-up state, for tests and benchmarks.
    int Generation() const { return m_generation; }
    QString FormId() const { return m_formId; }
    QWebEngineView* WebView() const { return m_web; }
    quint64 OperationsRun() const { return m_operationsRun; }
    WebPageDocument& Bridge() { return m_document; }

signals:
    // A page was hooked up and its load has run.
    void pageReady();
    void printDone(bool ok);

private:
    friend class HostPage;
    bool AcceptNavigation(const QUrl& url, int type, bool isMainFrame);
    void BeginPage();
    void OnLoadFinished();
    // Attaches the new page once its agent answers from it, and runs its load once it has loaded. Until
    // then (no agent yet, or the answer came from the page being left) it waits for the agent's ready.
    void Hookup();
    void PostHookup();
    // The page being loaded has not reported ready in time: ask its agent again, and in the end say so.
    void OnLoadOverdue();
    void DispatchLoad(int generation, bool toController);
    void OnPageEvent(const QString& json);
    void Post(std::function<void()> task);
    void Drain();
    void RunTask(const std::function<void()>& task);
    void PrintEnded();

    CExSetupSink m_sink;
    QWebEngineProfile* m_profile;
    ResourceScheme* m_scheme;
    HostPage* m_page;
    QWebEngineView* m_web;
    QWebChannel* m_channel;
    PageBridge* m_bridge;
    KeyFilter* m_keys;
    WebPageDocument m_document;

    std::deque<std::function<void()>> m_queue;
    // Every task of the queue starts from this zero-interval timer, never from a posted event. Under
    // the GLib event dispatcher (the one a real X display gets) a read's wait that begins inside the
    // delivery of a posted event does not see the posted events already queued behind it, among them
    // the web engine's own "do work" event: the engine stalls, and the page's answer only comes when
    // something else happens to post an event, or never. A timer's delivery holds nothing back.
    QTimer m_drainTimer;
    // Runs while a page loads: a load whose ready report was lost is asked again, and one that never
    // comes is reported, never left as an empty page.
    QTimer m_loadWatchdog;
    QElapsedTimer m_loadClock;
    int m_giveUpMs = 20000;
    // The agent's name of the hooked-up document, and of the one being left while the next loads.
    QString m_shownDocument;
    QString m_leftDocument;
    bool m_busy = false;
    bool m_loading = false;
    bool m_pageShown = false;
    bool m_allowNext = false;
    int m_generation = 0;
    QString m_formId;
    quint64 m_operationsRun = 0;
    quint64 m_pingSent = 0;
    quint64 m_pongSeen = 0;
    bool m_printing = false;
    int m_printGeneration = 0; // the page that asked for the print under way
    std::unique_ptr<QPrinter> m_printer;
};
