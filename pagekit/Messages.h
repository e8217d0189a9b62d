#pragma once

#include "Dialogs.h"

// The program's own message boxes: captioned "Korvel" and owned by the main window.
namespace Messages {

QWidget* Owner();
// A decision, with the question icon.
Dialogs::Answer Ask(const QString& text, Dialogs::Buttons buttons);
// A notice, with the information icon and OK.
void Inform(const QString& text);
// A refusal, with the error icon and OK.
void Refuse(const QString& text);

} // namespace Messages
