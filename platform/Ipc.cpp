#include "Ipc.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>
#include <QTimer>

#include <unistd.h>

namespace Ipc {

QString ServerName() {
    const QByteArray overridden = qgetenv("KORVEL_IPC_NAME");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    return QString("ClsLumora-%1").arg(getuid());
}

std::optional<QString> Send(const QString& request, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(timeoutMs))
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
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            Serve(socket);
    });
}

Server::~Server() = default;

bool Server::Listen() {
    // Listening alone cannot tell: a new socket may silently take the name over. Ask first.
    if (Send("message 48836 0", 1000))
        return false;
    // Nobody answers: a socket file left behind by a run that crashed is taken over.
    QLocalServer::removeServer(ServerName());
    return m_server->listen(ServerName());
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
