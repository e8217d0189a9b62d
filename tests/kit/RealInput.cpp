/*
 * Drives the real X pointer through XTest. The connection opened at construction, when DISPLAY is
 * set, carries every move and click, and without it they answer false. A page element is found by
 * a script run in the page, which scrolls it into sight and returns its centre in CSS pixels. That
 * centre is scaled by the view's zoom and mapped to screen coordinates, and the pointer moves
 * there. A short spell of event processing follows each move, before any button event. CloseWindow
 * opens its own short-lived connection, so it works as a static call with no harness display.
 */
#include "RealInput.h"

#include "PageHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineView>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {
// Turns the opaque pointer the header keeps back into Xlib's Display.
Display* Dpy(void* display) {
    return static_cast<Display*>(display);
}
} // namespace

RealInput::RealInput(PageHarness& harness) : m_harness(harness) {
    // Without DISPLAY, or when XOpenDisplay fails and returns null, m_display stays null and
    // Available answers false.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        m_display = XOpenDisplay(nullptr);
}

RealInput::~RealInput() {
    if (m_display)
        XCloseDisplay(Dpy(m_display));
}

bool RealInput::WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // `done` is tested before the clock, so a condition that already holds answers true even with
    // a timeout of 0.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Events are handled in slices of at most 5 ms, so the condition is re-checked often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QString RealInput::ByName(const QString& element) {
    // Backslashes are escaped before quotes so the added escapes are not doubled; a"b becomes
    // "a\"b". With element Save the result is [name="Save" i], [id="Save" i], matched
    // case-insensitively, and querySelector takes the first match in document order.
    const QString quoted = '"' + QString(element).replace('\\', "\\\\").replace('"', "\\\"") + '"';
    return QString("[name=%1 i], [id=%1 i]").arg(quoted);
}

bool RealInput::MoveTo(const QString& selector, int aside) {
    if (!m_display)
        return false;
    // The element's centre in the view's CSS pixels, scrolled into sight first.
    const QVariantList centre =
        m_harness
            .Eval(QString(R"((function (selector) {
        const el = document.querySelector(selector);
        if (!el) return [];
        el.scrollIntoView({block: 'nearest', inline: 'nearest'});
        const r = el.getBoundingClientRect();
        if (r.width === 0 || r.height === 0) return [];
        return [r.left + r.width / 2, r.top + r.height / 2];
    })(%1))")
                      .arg(QString::fromUtf8(QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact))
                               .mid(1)
                               .chopped(1)))
            .toList();
    // The selector reached the script as a JSON string literal, the one-element array with its
    // brackets cut off. Anything but a pair (no element, zero size, no answer) means no move.
    if (centre.size() != 2)
        return false;
    QWebEngineView* view = m_harness.View().WebView();
    // CSS pixels times zoom give widget pixels: a centre x of 100 at zoom 1.5 lands at 150, then
    // `aside` is added.
    const double zoom = view->zoomFactor();
    return MoveToScreen(
        view->mapToGlobal(QPoint(int(centre[0].toDouble() * zoom) + aside, int(centre[1].toDouble() * zoom))));
}

bool RealInput::MoveToScreen(const QPoint& screen) {
    if (!m_display)
        return false;
    // Screen -1 is the pointer's current screen; CurrentTime sends the motion without delay.
    XTestFakeMotionEvent(Dpy(m_display), -1, screen.x(), screen.y(), CurrentTime);
    // Without the flush the request could wait in Xlib's buffer and the move would not happen yet.
    XFlush(Dpy(m_display));
    // Let the program see the mouse arrive (hover handlers, the button under it) before a click.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return true;
}

bool RealInput::Hover(const QString& element) {
    return MoveTo(ByName(element));
}

bool RealInput::HoverSelector(const QString& selector, int aside) {
    return MoveTo(selector, aside);
}

bool RealInput::Click(const QString& element) {
    // The && skips the click when the element could not be reached.
    return MoveTo(ByName(element)) && PressLeft();
}

bool RealInput::ClickSelector(const QString& selector) {
    return MoveTo(selector) && PressLeft();
}

bool RealInput::ClickAt(const QPoint& screen, int button) {
    if (!MoveToScreen(screen))
        return false;
    // MoveToScreen already failed when there is no display, so m_display is set here.
    XTestFakeButtonEvent(Dpy(m_display), unsigned(button), True, CurrentTime);
    XTestFakeButtonEvent(Dpy(m_display), unsigned(button), False, CurrentTime);
    XFlush(Dpy(m_display));
    return true;
}

bool RealInput::CloseWindow(quintptr window) {
    // A connection of its own, closed below, because a static member has no m_display.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // A WM_PROTOCOLS client message with format 32 carries the WM_DELETE_WINDOW atom in l[0] and a
    // timestamp in l[1].
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // True only means the event was sent, not that the window closed.
    const bool sent = XSendEvent(display, Window(window), False, NoEventMask, &event) != 0;
    XCloseDisplay(display);
    return sent;
}

bool RealInput::PressLeft() {
    if (!m_display)
        return false;
    XTestFakeButtonEvent(Dpy(m_display), 1, True, CurrentTime);
    XTestFakeButtonEvent(Dpy(m_display), 1, False, CurrentTime);
    XFlush(Dpy(m_display));
    return true;
}
