#pragma once

#include <QCursor>
#include <QGuiApplication>

// A cursor shape for the whole application for as long as the object lives: the busy cursor while the
// program works on a page's request (a locked database can hold a statement for seconds, and the window
// must not look dead meanwhile), the ordinary one while a message box or dialog inside such a request
// waits for the user.
class ScopedCursor {
public:
    explicit ScopedCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(QCursor(shape)); }
    ~ScopedCursor() { QGuiApplication::restoreOverrideCursor(); }
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;
};
