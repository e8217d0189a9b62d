#pragma once

#include <QObject>

class QWidget;

// Keeps the keyboard from doing what the pages must not: Escape, and every Control key except the
// editing ones (copy, paste, cut, undo), never reach the page.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyFilter(QWidget* view);

    static bool Discards(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_view;
};
