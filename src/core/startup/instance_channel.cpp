#include "startup/instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace vidarium {
namespace {

const QByteArray raiseRequest = "raise\n";
const QByteArray raisedAnswer = "raised\n";

} // namespace

QString instanceChannelName(const QString &dataFolder)
{
    // Short and free of path characters: a Unix socket path and a Windows pipe name both have to
    // hold it. The user's home tells users apart where the folder alone might not.
    const QByteArray identity = (QDir::cleanPath(QDir(dataFolder).absolutePath()) + u'\n' + QDir::homePath()).toUtf8();
    return QStringLiteral("vidarium-")
        + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(24));
}

InstanceServer::InstanceServer(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine(64) == raiseRequest) {
                    emit raiseRequested();
                    socket->write(raisedAnswer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

bool InstanceServer::listen(const QString &name)
{
    if (m_server->listen(name))
        return true;
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool askToRaise(const QString &name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(raiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(64) == raisedAnswer;
}

} // namespace vidarium
