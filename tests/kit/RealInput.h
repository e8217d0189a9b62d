#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class PageHarness;

// Real mouse input on the X display the program runs on (XTest): the events travel through the X server,
// the toolkit's event queue and the web engine exactly as a user's do. Offscreen runs cannot see what
// waits on that path, so the tests and benchmarks that need it run under Xvfb.
class RealInput {
public:
    explicit RealInput(PageHarness& harness);
    ~RealInput();
    RealInput(const RealInput&) = delete;
    RealInput& operator=(const RealInput&) = delete;

    // False when there is no X display to send to.
    bool Available() const { return m_display != nullptr; }

    // Moves the mouse onto the page element (first match by name or id, as the program's own lookups)
    // and clicks it. False when the element is not on the page or not visible.
    bool Click(const QString& element);
    // The same for the first element that a CSS selector finds (for elements that have no name).
    bool ClickSelector(const QString& selector);
    // Moves the mouse onto the element without clicking (menus open on hover); `aside` pixels right of its
    // centre, so that a move to the same element is still a move the page sees.
    bool Hover(const QString& element);
    bool HoverSelector(const QString& selector, int aside = 0);
    // Presses and releases the left button where the mouse is.
    bool PressLeft();
    // Moves the mouse to a point of the screen and clicks there (button 1 left, 3 right): for what is not
    // on the page, such as the notification-area icon and its menu.
    bool ClickAt(const QPoint& screen, int button = 1);
    // Asks a window to close the way a window manager does when its close button is clicked (the
    // WM_DELETE_WINDOW message); Xvfb runs no window manager that could do it.
    static bool CloseWindow(quintptr window);

    // Spins the event loop until `done` holds or the time runs out.
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 15000);

private:
    bool MoveTo(const QString& selector, int aside = 0);
    bool MoveToScreen(const QPoint& screen);
    static QString ByName(const QString& element);

    PageHarness& m_harness;
    void* m_display = nullptr; // Display*, kept out of the header: X11's macros clash with Qt's names
};
