// A setup program that has no application object of its own, as most setup programs calling the library
// have not. "decode CODE" calls DecodePCIErrorCode, "install FOLDER" runs the interactive setup entry
// point; a second thread plays the user (OK on every box, OK in the Select User dialog) once the
// library's application exists, and the program prints what was shown and answered.

#include "Cradlekit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

void PlayTheUser() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        std::printf("box [%s]: %s", qPrintable(box->windowTitle()), qPrintable(box->text()));
        box->done(QMessageBox::Ok);
    } else if (modal) {
        if (auto* buttons = modal->findChild<QDialogButtonBox*>()) {
            std::printf("dialog [%s]\n", qPrintable(modal->windowTitle()));
            buttons->button(QDialogButtonBox::Ok)->click();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    std::atomic<bool> done = false;
    std::thread user([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, PlayTheUser);
        }
    });
    static int window = 0;
    const int result = std::strcmp(argv[1], "install") == 0 ? InstallShieldInstallConduit(&window, nullptr, argv[2])
                                                            : DecodePCIErrorCode(std::atoi(argv[2]));
    done = true;
    user.join();
    std::printf("result %d\n", result);
    std::fflush(stdout);
    return 0;
}
