/*
 * Swallows key presses meant for the page host's view or any widget inside it. Escape is dropped,
 * and so is every Control combination except copy, paste, cut, undo and Control on its own. Every
 * other event, and every press aimed at another widget, passes.
 */
#include "KeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

KeyFilter::KeyFilter(QWidget* view) : QObject(view), m_view(view) {}

bool KeyFilter::Discards(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Escape)
        return true;
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_Z:
        case Qt::Key_Control:
            return false;
        default:
            return true; // no new windows, printing, finding or reloading from the keyboard
        }
    }
    return false;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Key presses in other windows, such as open dialogs, pass untouched.
    if (!widget || (widget != m_view && !m_view->isAncestorOf(widget)))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return Discards(key->key(), key->modifiers());
}
