#pragma once

#include <QMessageBox>
#include <QString>

// The library is called by setup programs that may have no application object of their own; the dialog
// and the message boxes need one.
namespace GuiHost {

// What a message box answers to the setup program for its OK button.
inline constexpr int kBoxOk = 1;

// True when widgets can be shown: the host runs a widget application, or it runs none and a display is
// there, in which case one is created here and kept for the life of the process. False for a host that
// runs a non-widget application or when there is no display to show anything on.
bool Ensure();

// A modal box owned by the window that has the focus; kBoxOk once the user closed it, 0 when no box
// could be shown.
int ShowMessage(const QString& text, const QString& caption, QMessageBox::Icon icon);

} // namespace GuiHost
