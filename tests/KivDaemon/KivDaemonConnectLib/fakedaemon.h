/*
 * Accepts connections on a loopback port, splits what arrives into lines ending in CR LF, and
 * keeps them for the test to inspect. A test calls listen first, then hands endpointText to the
 * client and runs the event loop, since accepting and reading happen in signal handlers. Replies
 * go to the latest connection only.
 */
#pragma once

// A stand-in for the daemon host's request endpoint: a TCP server on 127.0.0.1 that collects
// the request lines and can answer them; lives on the test's thread.

#include <QByteArrayList>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class FakeDaemon : public QObject
{
    Q_OBJECT

public:
    bool listen()
    {
        connect(&server, &QTcpServer::newConnection, this, &FakeDaemon::accept);
        // Port 0 lets the system pick a free one, so port() is meaningful only after this
        // succeeded.
        return server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return server.serverPort(); }
    QString endpointText() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    // Answers the latest request with `fields` added to its id and method.
    void reply(const QJsonObject &request, QJsonObject fields)
    {
        fields.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
        fields.insert(QStringLiteral("method"), request.value(QStringLiteral("method")));
        // The pointer turns null once the socket is deleted; a reply without a connection is
        // dropped.
        if (peer)
            peer->write(QJsonDocument(fields).toJson(QJsonDocument::Compact) + "\r\n");
    }

    // An index out of range, or a line that is not a JSON object, gives an empty object.
    QJsonObject request(int index) const { return QJsonDocument::fromJson(lines.value(index)).object(); }

    QByteArrayList lines;
    bool answerEveryRequest = false;
    int connections = 0;
    int disconnections = 0;

private slots:
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            peer = socket;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() {
                buffer += socket->readAll();
                int end;
                // One read can bring half a line or several: complete lines are taken out, the
                // rest waits for more data.
                while ((end = buffer.indexOf("\r\n")) >= 0) {
                    lines.append(buffer.left(end));
                    buffer.remove(0, end + 2);
                    if (answerEveryRequest)
                        reply(request(lines.size() - 1), QJsonObject{{QStringLiteral("result"), QStringLiteral("ok")}});
                }
            });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
                ++disconnections;
                socket->deleteLater();
            });
        }
    }

private:
    QTcpServer server;
    QPointer<QTcpSocket> peer;
    QByteArray buffer;
};
