/*
 * Routes every program message box through the installed Dialogs, captioned "Korvel" and owned by
 * the active view's main window.
 */
#include "Messages.h"

#include "PageHost.h"

namespace Messages {

QWidget* Owner() {
    PageHost* host = PageHost::ActiveView();
    // With no view up, the box gets no owner (null).
    return host ? host->MainWindow() : nullptr;
}

Dialogs::Answer Ask(const QString& text, Dialogs::Buttons buttons) {
    return Dialogs::Current().Message(Owner(), text, "Korvel", Dialogs::Icon::Question, buttons);
}

void Inform(const QString& text) {
    Dialogs::Current().Message(Owner(), text, "Korvel", Dialogs::Icon::Information, Dialogs::Buttons::Ok);
}

void Refuse(const QString& text) {
    Dialogs::Current().Error(Owner(), text);
}

} // namespace Messages
