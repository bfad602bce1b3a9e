#pragma once

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

namespace vidarium::test {

// A local address that refuses connections: a socket keeps its port bound without listening, so
// no server started beside the test (another test program's) can take it, as it can take a port
// that was merely closed.
class RefusedAddress {
public:
    RefusedAddress() { m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress); }

    bool isValid() const { return m_socket.state() == QAbstractSocket::BoundState; }
    quint16 port() const { return m_socket.localPort(); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }
    // Lets the port go, for a test that opens it itself.
    void release() { m_socket.abort(); }

private:
    QTcpSocket m_socket;
};

// One for the whole test program, ended with its application.
inline QUrl refusedUrl()
{
    static RefusedAddress *address = nullptr;
    if (address == nullptr) {
        address = new RefusedAddress;
        qAddPostRoutine([] {
            delete address;
            address = nullptr;
        });
    }
    return address->isValid() ? address->url() : QUrl();
}

} // namespace vidarium::test
