#include "GuiHost.h"

#include <QApplication>

namespace GuiHost {

bool Ensure() {
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    // Without a display QApplication ends the process; a setup run over a terminal must not die of that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // QApplication keeps a reference to argc, so both outlive it. It is never deleted: the host may call
    // again at any time, and tearing Qt down inside a library at process exit gains nothing.
    static int argc = 1;
    static char name[] = "Cradlekit";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
}

int ShowMessage(const QString& text, const QString& caption, QMessageBox::Icon icon) {
    if (!Ensure())
        return 0;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
    return kBoxOk;
}

} // namespace GuiHost
