#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// The running instance listens on a local socket named after the window class, in a folder only the user
// can enter, with rights for the user alone; both ends trust only a peer of the same user id. Other
// processes of the user (a second start, the synchronisation side, the uninstaller) send it one line and
// read one line back:
//   "activate"             -> "ok"        bring the window (or its open dialog) to the front
//   "message <msg> <wp>"   -> "<result>"  a window message, e.g. the refresh message 48836
//   "command <id>"         -> "ok"        a menu command, e.g. 32772 to exit
//   "state"                -> "hidden" | "minimized" | "maximized" | "normal"   the window, as seen now
namespace Ipc {

constexpr int kRefreshMessage = 0xBEC4; // 48836
constexpr int kExitCommand = 32772;

// A folder only this user can enter: $XDG_RUNTIME_DIR when it is one, else the private folder Korvel
// under the user's cache folder (made with rights for the user alone). Empty when neither can be had.
QString SocketFolder();
// The socket: SocketFolder() + "/ClsLumora". KORVEL_IPC_NAME, when set, replaces the name (tests keep
// their instances apart with it); an absolute path there is used as it is.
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

    // Starts listening; false when another live instance of this user already owns the name, or when no
    // private folder can be had.
    bool Listen();

private:
    void Serve(QLocalSocket* socket);
    QString Answer(const QString& request, std::function<void()>& afterReply);

    QLocalServer* m_server;
};

} // namespace Ipc
