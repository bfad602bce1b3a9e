#include "startup/instance_channel.h"

#include "platform/platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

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
    const QString name = QStringLiteral("vidarium-")
        + QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(24));
#ifdef Q_OS_WIN
    return name;
#else
    // In the user's own runtime folder (0700), not the shared temporary one where another user
    // could take the name first.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + name;
#endif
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
    // Only this user's own instance is believed: another's "raised" would end this start unseen.
    if (!platform::peerIsThisUser(socket.socketDescriptor()))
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
