#pragma once

#include "Dialogs.h"
#include "PageDocument.h"

#include <QString>
#include <functional>

class CPageTable;

// Turns a page event into the operation of the controller that serves the page.
class CExSetupSink {
public:
    enum class Event { Load, Click, Change };

    struct Targets {
        std::function<CPageTable*(const QString& formId)> controllerFor;
        std::function<void(PageDocument&)> startPage;  // the start page has a handler, not a controller
        std::function<void(Dialogs::Modal)> openModal; // about and utilities dialogs
    };

    explicit CExSetupSink(Targets targets);

    void Dispatch(Event event, const PageSource& source, PageDocument& document);

private:
    void DispatchClick(CPageTable& controller, const PageSource& source, PageDocument& document);

    Targets m_targets;
};
