#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// The running instance listens on a local socket named after the window class and the user; other
// processes (a second start, the synchronisation side, the uninstaller) send it one line and read one
// line back:
//   "activate"             -> "ok"        bring the window (or its open dialog) to the front
//   "message <msg> <wp>"   -> "<result>"  a window message, e.g. the refresh message 48836
//   "command <id>"         -> "ok"        a menu command, e.g. 32772 to exit
//   "state"                -> "hidden" | "minimized" | "maximized" | "normal"   the window, as seen now
namespace Ipc {

constexpr int kRefreshMessage = 0xBEC4; // 48836
constexpr int kExitCommand = 32772;

// "ClsLumora-<user>", or KORVEL_IPC_NAME when set (tests keep their instances apart with it).
QString ServerName();

// Sends one request to the running instance; no value when none answers.
std::optional<QString> Send(const QString& request, int timeoutMs = 3000);

class Server : public QObject {
    Q_OBJECT
public:
    std::function<void()> onActivate;
    std::function<long(int message, long wparam)> onMessage;
    std::function<void(int command)> onCommand;
    std::function<QString()> onState;

    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // Starts listening; false when another live instance already owns the name.
    bool Listen();

private:
    void Serve(QLocalSocket* socket);
    QString Answer(const QString& request, std::function<void()>& afterReply);

    QLocalServer* m_server;
};

} // namespace Ipc
