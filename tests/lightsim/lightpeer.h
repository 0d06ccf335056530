#pragma once

// The daemon's side of the exchanges with one simulated light, written plainly from the wire
// format so that the simulator is checked against the protocol and not against itself.

#include "testlan.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QUdpSocket>

namespace LightPeer {

constexpr quint16 kCommandPort = 55444;
constexpr quint16 kSearchPort = 1982;
const QByteArray kSearch = "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1982\r\nMAN: \"ssdp:discover\"\r\nST: wifi_bulb\r\n";

inline QHostAddress group() { return QHostAddress(QStringLiteral("239.255.255.250")); }

inline QByteArray line(const QJsonObject &message)
{
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + "\r\n";
}

inline QJsonObject parse(const QByteArray &data)
{
    return QJsonDocument::fromJson(data).object();
}

// A UDP socket on the daemon's address, as a discovery receiver or a light session uses.
inline bool bindDaemonSide(QUdpSocket &socket, quint16 port = 0)
{
    if (!socket.bind(QHostAddress(KivTest::daemonIp()), port, QUdpSocket::ShareAddress))
        return false;
    socket.setMulticastInterface(QNetworkInterface::interfaceFromName(qEnvironmentVariable("KIV_TESTLAN_DAEMON_IF")));
    return true;
}

// The next datagram, or an invalid one after the time-out.
inline QNetworkDatagram nextDatagram(QUdpSocket &socket, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!socket.hasPendingDatagrams()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            return QNetworkDatagram();
    }
    return socket.receiveDatagram();
}

// One request to a light's command port and its answer (empty when none came).
inline QJsonObject udpRequest(QUdpSocket &socket, const QString &light, const QJsonObject &message,
                              int timeoutMs = 5000)
{
    socket.writeDatagram(line(message), QHostAddress(light), kCommandPort);
    const QNetworkDatagram answer = nextDatagram(socket, timeoutMs);
    return answer.isValid() ? parse(answer.data()) : QJsonObject();
}

inline QString acquireToken(QUdpSocket &socket, const QString &light, const QString &method = QStringLiteral("udp_sess_new"))
{
    const QJsonObject answer = udpRequest(socket, light,
                                          {{"id", 1}, {"method", method}, {"params", QJsonArray()}});
    return answer.value(QStringLiteral("params")).toObject().value(QStringLiteral("token")).toString();
}

inline QJsonObject command(QUdpSocket &socket, const QString &light, const QString &token, int id,
                           const QString &method, const QJsonArray &params)
{
    return udpRequest(socket, light, {{"id", id}, {"method", method}, {"params", params}, {"token", token}});
}

// Reads until `count` "\r\n"-ended messages arrived; returns them without their ends.
inline QList<QByteArray> tcpMessages(QTcpSocket &socket, int count, int timeoutMs = 5000)
{
    QList<QByteArray> messages;
    QByteArray buffer;
    const QDeadlineTimer deadline(timeoutMs);
    while (messages.size() < count) {
        if (!socket.bytesAvailable()
            && (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)))))
            break;
        buffer += socket.readAll();
        int end;
        while ((end = buffer.indexOf("\r\n")) >= 0) {
            messages << buffer.left(end);
            buffer.remove(0, end + 2);
        }
    }
    return messages;
}

inline QJsonObject tcpRequest(QTcpSocket &socket, const QJsonObject &message)
{
    socket.write(line(message));
    const QList<QByteArray> answers = tcpMessages(socket, 1);
    return answers.isEmpty() ? QJsonObject() : parse(answers.first());
}

} // namespace LightPeer
