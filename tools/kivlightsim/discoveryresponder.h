#pragma once

#include <QHostAddress>
#include <QNetworkInterface>
#include <QObject>

class QUdpSocket;

// The one socket on the search port (1982) for all lights: it takes the multicast search and
// the probes sent to any light's address, and reports where each datagram was addressed.
class DiscoveryResponder : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kSearchPort = 1982;
    static QHostAddress group() { return QHostAddress(QStringLiteral("239.255.255.250")); }

    explicit DiscoveryResponder(QObject *parent);

    bool start(const QNetworkInterface &lightsInterface, QString *error);

signals:
    // `destination` is the group for a multicast search, else the probed address.
    void searchReceived(const QByteArray &datagram, const QHostAddress &destination, const QHostAddress &from,
                        quint16 fromPort);

private:
    void onReadyRead();

    QUdpSocket *socket;
};
