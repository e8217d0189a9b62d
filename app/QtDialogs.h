#pragma once

#include "Dialogs.h"

#include <memory>

class CUtilities;

// Dialogs with real Qt widgets.
class QtDialogs : public Dialogs {
public:
    Answer Message(QWidget* owner, const QString& text, const QString& caption, Icon icon, Buttons buttons) override;
    QString OpenFile(QWidget* owner, const QString& caption, const QString& filter) override;
    bool StartViewer(const QString& path) override;
    void RunModal(QWidget* owner, Modal which) override;
    PrintChoice ChoosePrint(QWidget* owner) override;

    // The about or the utilities dialog over its page, not yet shown; none without a page host.
    static std::unique_ptr<CUtilities> PageDialog(QWidget* owner, Modal which);
};
