#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers the library's modal windows the way a user would: closes every message box with OK and
// picks a user in the Select User dialog, recording what was shown.
class BoxWatcher : public QObject {
public:
    struct Box {
        QString text;
        QString caption;
        QMessageBox::Icon icon;
    };

    BoxWatcher();

    // The entry to pick in the Select User dialog; empty keeps the dialog's own selection.
    QString userToChoose;
    // Child processes report the boxes on stderr, where the parent test reads them.
    bool echoToStderr = false;

    QList<Box> boxes;
    // The entries each Select User dialog listed.
    QList<QStringList> dialogs;

private:
    void Answer();

    QTimer m_timer;
};
