#include "kivdaemonendpoint.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QHostAddress>
#include <QTcpSocket>

KivDaemonEndpoint::KivDaemonEndpoint(QObject *parent) : QObject(parent)
{
    connect(&server, &QTcpServer::newConnection, this, &KivDaemonEndpoint::acceptConnections);
}

KivDaemonEndpoint::~KivDaemonEndpoint() { close(); }

bool KivDaemonEndpoint::listen(quint16 port, QString &error)
{
    if (server.listen(QHostAddress::LocalHost, port))
        return true;
    error = QStringLiteral("listen on 127.0.0.1:%1 failed：%2").arg(port).arg(server.errorString());
    return false;
}

quint16 KivDaemonEndpoint::port() const { return server.serverPort(); }

void KivDaemonEndpoint::close()
{
    server.close();
    const QList<quint64> ids = connections.keys();
    for (const quint64 id : ids)
        dropConnection(id);
}

bool KivDaemonEndpoint::send(quint64 connection, const QByteArray &data)
{
    const auto it = connections.constFind(connection);
    if (it == connections.constEnd())
        return false;
    return it->socket->write(data) == data.size();
}

int KivDaemonEndpoint::connectionCount() const { return connections.size(); }

void KivDaemonEndpoint::acceptConnections()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        const quint64 id = nextId++;
        socket->setParent(this);
        connections.insert(id, Connection{socket, QByteArray()});
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { readConnection(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { dropConnection(id); });
        KIV_LOG_INFO(QStringLiteral("KivDaemonEndpoint connection[%1] from port %2").arg(id).arg(socket->peerPort()));
    }
}

void KivDaemonEndpoint::readConnection(quint64 id)
{
    auto it = connections.find(id);
    if (it == connections.end())
        return;
    it->buffer += it->socket->readAll();
    QList<QByteArray> requests = KivQtCommonLib::takeStreamMessages(it->buffer);
    requests.removeAll(QByteArray());
    if (it->buffer.size() > maxRequestBytes) {
        KIV_LOG_WARN(QStringLiteral("KivDaemonEndpoint connection[%1] request exceeds %2 bytes, closing it")
                         .arg(id)
                         .arg(maxRequestBytes));
        dropConnection(id);
        return;
    }
    // Handlers may drop this connection; the requests were taken out first.
    for (const QByteArray &request : qAsConst(requests))
        emit requestReceived(id, request);
}

void KivDaemonEndpoint::dropConnection(quint64 id)
{
    const auto it = connections.find(id);
    if (it == connections.end())
        return;
    QTcpSocket *socket = it->socket;
    connections.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    KIV_LOG_INFO(QStringLiteral("KivDaemonEndpoint connection[%1] closed").arg(id));
    emit connectionClosed(id);
}
