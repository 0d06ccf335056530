#pragma once

#include <QAbstractSocket>
#include <QHostAddress>
#include <QMutex>

namespace KivQtCommonLib {

// What other threads may know of a socket that lives on a socket thread: the socket thread
// publishes its state after each step, the other threads read this copy instead of the socket.
class SocketEndpoint
{
public:
    struct State
    {
        bool exists = false;
        QAbstractSocket::SocketState state = QAbstractSocket::UnconnectedState;
        QHostAddress localAddress;
        quint16 localPort = 0;
        QHostAddress peerAddress;
        quint16 peerPort = 0;
    };

    void publish(const QAbstractSocket *socket);
    State read() const;

private:
    mutable QMutex mutex;
    State current;
};

} // namespace KivQtCommonLib
