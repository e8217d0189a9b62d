#include "ExSetupApp.h"
#include "HomeFolder.h"
#include "Ipc.h"
#include "ResourceScheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

namespace {

// "korvel --message 48836 2" and "korvel --command 32772" speak to the running instance and print
// its answer; they start no window.
int SendToRunningInstance(const QStringList& arguments) {
    QString request;
    if (arguments.size() == 4 && arguments[1] == "--message")
        request = QString("message %1 %2").arg(arguments[2], arguments[3]);
    else if (arguments.size() == 3 && arguments[1] == "--command")
        request = QString("command %1").arg(arguments[2]);
    else if (arguments.size() == 2 && arguments[1] == "--state")
        request = "state";
    else {
        std::fprintf(stderr, "usage: korvel --message <number> <parameter> | --command <id> | --state\n");
        return 2;
    }
    const auto answer = Ipc::Send(request);
    if (!answer) {
        std::fprintf(stderr, "korvel is not running\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(*answer));
    return 0;
}

bool IsClientCall(int argc, char** argv) {
    if (argc < 2)
        return false;
    const QByteArray first(argv[1]);
    return first == "--message" || first == "--command" || first == "--state";
}

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    if (IsClientCall(argc, argv)) {
        QCoreApplication client(argc, argv);
        return SendToRunningInstance(QCoreApplication::arguments());
    }
    // Help and version are answered before the window system is reached, so they work in any terminal.
    const CExSetupApp::CommandLine line = CExSetupApp::Parse(Arguments(argc, argv));
    if (line.help) {
        std::fputs(qPrintable(CExSetupApp::Usage()), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("korvel %s\n", qPrintable(CExSetupApp::Version()));
        return 0;
    }
    // Export and import need neither a window nor a display; they run in the home like the program would.
    if (line.exchange.IsSet() && line.files.isEmpty()) {
        if (!line.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(line.error));
            return 2;
        }
        QCoreApplication exchange(argc, argv);
        QString error;
        if (!EnterHome(line.home, &error)) {
            std::fprintf(stderr, "korvel: %s\n", qPrintable(error));
            return 1;
        }
        return ExchangeCommand::Run(line.exchange, ExchangeCommand::KeepSafetyCopy);
    }
    // Every other argument is judged once the toolkit has taken its own (a session manager restarts a
    // program with "-session ID", for example), by the application object.
    ResourceScheme::RegisterScheme();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Korvel");
    QApplication::setApplicationVersion(CExSetupApp::Version());
    // Ties the window to the installed desktop entry, whose icon and name the desktop then shows.
    QApplication::setDesktopFileName("org.korvel.Korvel");
    CExSetupApp theApp(QApplication::arguments());
    return theApp.Run();
}
