/*
 * Hands a socket's details from its own thread to others as one copy, swapped in whole so no
 * reader sees two publishes mixed.
 */
#include "socketendpoint.h"

namespace KivQtCommonLib {

void SocketEndpoint::publish(const QAbstractSocket *socket)
{
    // A null socket leaves the defaults: exists false, ports 0.
    State next;
    if (socket) {
        next.exists = true;
        next.state = socket->state();
        next.localAddress = socket->localAddress();
        next.localPort = socket->localPort();
        next.peerAddress = socket->peerAddress();
        next.peerPort = socket->peerPort();
    }
    QMutexLocker locker(&mutex);
    current = next;
}

SocketEndpoint::State SocketEndpoint::read() const
{
    QMutexLocker locker(&mutex);
    return current;
}

} // namespace KivQtCommonLib
