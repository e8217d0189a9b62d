#include "BoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>

// Polls every 10 ms for the active modal window and answers it. A message box is recorded and
// closed with OK. A modal holding a list and a button box is taken as the user selector: its
// entries are recorded, the wanted entry is selected and OK is clicked.
BoxWatcher::BoxWatcher() {
    connect(&m_timer, &QTimer::timeout, this, &BoxWatcher::Answer);
    m_timer.start(10);
}

void BoxWatcher::Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        boxes.append({box->text(), box->windowTitle(), box->icon()});
        if (echoToStderr) {
            std::fprintf(stderr, "box [%s] icon %d: %s\n", qPrintable(box->windowTitle()), int(box->icon()),
                         qPrintable(box->text()));
            std::fflush(stderr);
        }
        // Ending the box with Ok lets the code under test go on as if the user had pressed OK.
        box->done(QMessageBox::Ok);
        return;
    }
    auto* list = modal->findChild<QListWidget*>();
    auto* buttons = modal->findChild<QDialogButtonBox*>();
    // Any other modal window is left open and looked at again on the next tick.
    if (!list || !buttons)
        return;
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    dialogs.append(entries);
    if (!userToChoose.isEmpty()) {
        const auto found = list->findItems(userToChoose, Qt::MatchExactly);
        // When the name is not listed, the dialog keeps its own selection.
        if (!found.isEmpty())
            list->setCurrentItem(found.first());
    }
    buttons->button(QDialogButtonBox::Ok)->click();
}
