// A stand-in for a running Korvel as the uninstaller sees it: it answers on Korvel's local socket and exits
// on the exit command, as the program's tray command does.

#include "Ipc.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Ipc::Server server;
    server.onMessage = [](int message, long wparam) -> long {
        return message == Ipc::kRefreshMessage && wparam == 0 ? Ipc::kRefreshMessage : 0;
    };
    server.onCommand = [&](int command) {
        if (command == Ipc::kExitCommand)
            app.exit(0);
    };
    if (!server.Listen())
        return 3;
    std::puts("listening");
    std::fflush(stdout);
    return app.exec();
}
