/*
 * Receives search datagrams on one UDP socket and passes each valid one on as a signal with its
 * destination and sender. The constructor only connects the socket; nothing arrives until start()
 * has bound it and joined the group.
 */
#include "discoveryresponder.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

DiscoveryResponder::DiscoveryResponder(QObject *parent)
    : QObject(parent)
    , socket(new QUdpSocket(this))
{
    connect(socket, &QUdpSocket::readyRead, this, &DiscoveryResponder::onReadyRead);
}

bool DiscoveryResponder::start(const QNetworkInterface &lightsInterface, QString *error)
{
    // Bound to any IPv4 address, the socket gets group traffic and datagrams for single addresses
    // alike. Sharing lets other sockets on this host use the port too.
    if (!socket->bind(QHostAddress::AnyIPv4, kSearchPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        *error = QStringLiteral("cannot bind the search port %1: %2").arg(kSearchPort).arg(socket->errorString());
        return false;
    }
    if (!socket->joinMulticastGroup(group(), lightsInterface)) {
        *error = QStringLiteral("cannot join %1 on [%2]: %3")
                     .arg(group().toString(), lightsInterface.name(), socket->errorString());
        return false;
    }
    return true;
}

void DiscoveryResponder::onReadyRead()
{
    // Several datagrams may wait behind one readyRead, so the queue is emptied before returning.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (!datagram.isValid())
            continue;
        // Without the destination a datagram cannot be told from a probe; take it as a search.
        QHostAddress destination = datagram.destinationAddress();
        if (destination.isNull())
            destination = group();
        emit searchReceived(datagram.data(), destination, datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}
