#pragma once

// The daemon's side of the exchanges with one simulated light, written plainly from the wire
// format so that the simulator is checked against the protocol and not against itself.

#include "testlan.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QProcess>
#include <QStringList>
#include <QUdpSocket>

#include <functional>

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

// `count` consecutive addresses from `first`.
inline QStringList addressRange(const QString &first, int count)
{
    QStringList addresses;
    for (int i = 0; i < count; ++i)
        addresses << QHostAddress(QHostAddress(first).toIPv4Address() + quint32(i)).toString();
    return addresses;
}

// The test LAN gives the lights' side 10.77.0.11 to .250; other addresses of its /24 are added here.
inline bool addLightAddresses(const QStringList &addresses)
{
    QByteArray batch;
    for (const QString &address : addresses) {
        const quint32 last = QHostAddress(address).toIPv4Address() & 0xFF;
        if (last < 11 || last > 250)
            batch += "addr add " + address.toLatin1() + "/24 dev kivl0\n";
    }
    if (batch.isEmpty())
        return true;
    QProcess ip;
    KivTest::startOnLightsSide(ip, QStringLiteral("ip"), {QStringLiteral("-batch"), QStringLiteral("-")});
    if (!ip.waitForStarted(5000))
        return false;
    ip.write(batch);
    ip.closeWriteChannel();
    return ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

// Sends `request(address)` to every light still missing and collects the answers by sender, in
// rounds, as a daemon repeats what a busy network lost.
inline QHash<QString, QByteArray> exchangeWithAll(QUdpSocket &socket, const QStringList &lights, quint16 port,
                                                  const std::function<QByteArray(const QString &)> &request)
{
    QHash<QString, QByteArray> answers;
    for (int round = 0; round < 5 && answers.size() < lights.size(); ++round) {
        for (const QString &light : lights) {
            if (!answers.contains(light))
                socket.writeDatagram(request(light), QHostAddress(light), port);
        }
        for (QNetworkDatagram d = nextDatagram(socket, 3000); d.isValid(); d = nextDatagram(socket, 1000)) {
            answers.insert(d.senderAddress().toString(), d.data());
            if (answers.size() == lights.size())
                break;
        }
    }
    return answers;
}

inline QJsonObject tcpRequest(QTcpSocket &socket, const QJsonObject &message)
{
    socket.write(line(message));
    const QList<QByteArray> answers = tcpMessages(socket, 1);
    return answers.isEmpty() ? QJsonObject() : parse(answers.first());
}

} // namespace LightPeer
