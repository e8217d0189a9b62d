#include "Ipc.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Ipc {

namespace {

// A folder only this user can enter: owned by us, a real folder (no link), no rights for anyone else.
bool IsPrivateFolder(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The user's own cache folder holds the fallback, so nobody else can create it first.
QString FallbackFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + "/.cache";
    const QString folder = cache + "/Korvel";
    QDir().mkpath(folder);
    chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

bool PeerIsThisUser(qintptr descriptor) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return descriptor >= 0 && getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == getuid();
}

} // namespace

QString SocketFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString fallback = FallbackFolder();
    return IsPrivateFolder(fallback) ? fallback : QString();
}

QString ServerName() {
    const QString overridden = qEnvironmentVariable("KORVEL_IPC_NAME");
    if (QDir::isAbsolutePath(overridden))
        return overridden;
    const QString folder = SocketFolder();
    if (folder.isEmpty())
        return {};
    return folder + "/" + (overridden.isEmpty() ? QString("ClsLumora") : overridden);
}

std::optional<QString> Send(const QString& request, int timeoutMs) {
    const QString name = ServerName();
    if (name.isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return std::nullopt;
    // Only our own instance is asked: an answer from another user's socket is no answer.
    if (!PeerIsThisUser(socket.socketDescriptor()))
        return std::nullopt;
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return std::nullopt;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
    }
    return QString::fromUtf8(socket.readLine()).trimmed();
}

Server::Server(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            if (PeerIsThisUser(socket->socketDescriptor())) {
                Serve(socket);
            } else {
                // Another user's process gets no answer and no action.
                socket->abort();
                socket->deleteLater();
            }
        }
    });
}

Server::~Server() = default;

bool Server::Listen() {
    // Listening alone cannot tell: a new socket may silently take the name over. Ask first.
    if (Send("message 48836 0", 1000))
        return false;
    const QString name = ServerName();
    if (name.isEmpty())
        return false;
    // Nobody of ours answers: a socket file left behind by a run that crashed is taken over.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void Server::Serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        while (socket->canReadLine()) {
            const QString request = QString::fromUtf8(socket->readLine()).trimmed();
            std::function<void()> afterReply;
            socket->write(Answer(request, afterReply).toUtf8() + '\n');
            socket->flush();
            // The action runs once the caller has its answer: an exit must not leave it waiting.
            if (afterReply)
                QTimer::singleShot(0, this, afterReply);
        }
    });
}

QString Server::Answer(const QString& request, std::function<void()>& afterReply) {
    const QStringList words = request.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return "error";
    if (words[0] == "activate" && words.size() == 1) {
        afterReply = onActivate;
        return "ok";
    }
    if (words[0] == "state" && words.size() == 1)
        return onState ? onState() : "unknown";
    if (words[0] == "message" && words.size() == 3) {
        bool okMessage = false, okParam = false;
        const int message = words[1].toInt(&okMessage);
        const long wparam = words[2].toLong(&okParam);
        if (!okMessage || !okParam)
            return "error";
        return QString::number(onMessage ? onMessage(message, wparam) : 0);
    }
    if (words[0] == "command" && words.size() == 2) {
        bool ok = false;
        const int command = words[1].toInt(&ok);
        if (!ok)
            return "error";
        if (onCommand)
            afterReply = [this, command] { onCommand(command); };
        return "ok";
    }
    return "error";
}

} // namespace Ipc
