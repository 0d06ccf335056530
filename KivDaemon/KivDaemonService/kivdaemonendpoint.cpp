#include "kivdaemonendpoint.h"

#include "kivqtlogger.h"
#include "platform/peercredentials.h"
#include "platform/userruntimefolder.h"
#include "qtcommonlib.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpSocket>

namespace {

// What one read takes from a connection, and what Qt buffers for it at most: a client that
// writes faster than it is served waits in its own socket, not in the host's memory.
constexpr qint64 ReadChunkBytes = 64 * 1024;
constexpr qint64 ReadBufferBytes = 256 * 1024;

} // namespace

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
    QTcpSocket *socket = it->socket;
    if (socket->write(data) != data.size())
        return false;
    if (socket->bytesToWrite() > maxReplyBytes) {
        closeConnection(connection, QStringLiteral("leaves more than %1 bytes of replies unread").arg(maxReplyBytes));
        return false;
    }
    return true;
}

int KivDaemonEndpoint::connectionCount() const { return connections.size(); }

void KivDaemonEndpoint::acceptConnections()
{
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        if (!isOwnUsersConnection(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const quint64 id = nextId++;
        socket->setParent(this);
        socket->setReadBufferSize(ReadBufferBytes);
        connections.insert(id, Connection{socket, QByteArray(), {}, false, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { handleBatch(id); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, id] { resumeWhenRead(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { dropConnection(id); });
        KIV_LOG_INFO(QStringLiteral("KivDaemonEndpoint connection[%1] from port %2").arg(id).arg(socket->peerPort()));
    }
}

// Any local process can reach the loopback port: the kernel's TCP table tells whose the other end
// is, and only our own user's connections are served (root's too only when we run as root).
bool KivDaemonEndpoint::isOwnUsersConnection(QTcpSocket *socket)
{
    const qint64 uid = KivQtCommonLib::Platform::tcpPeerUid(socket->peerAddress(), socket->peerPort(),
                                                            socket->localAddress(), socket->localPort());
    const qint64 self = KivQtCommonLib::Platform::currentUserId();
    if (uid == self)
        return true;
    if (!refusedUids.contains(uid)) {
        refusedUids.insert(uid);
        KIV_LOG_WARN(QStringLiteral("KivDaemonEndpoint refuses connections of uid %1 (from port %2): it serves uid %3 only")
                         .arg(uid)
                         .arg(socket->peerPort())
                         .arg(self));
    }
    return false;
}

void KivDaemonEndpoint::handleBatch(quint64 id)
{
    const auto it = connections.find(id);
    if (it == connections.end())
        return;
    it->batchQueued = false;
    if (it->paused)
        return;
    for (int handled = 0; handled < requestsPerBatch; ++handled) {
        // A handler may have closed the connection.
        const auto current = connections.find(id);
        if (current == connections.end())
            return;
        if (current->socket->bytesToWrite() > pauseReplyBytes) {
            // The client reading its replies takes it on again (resumeWhenRead).
            current->paused = true;
            return;
        }
        if (current->pending.isEmpty() && !readRequests(id))
            return;
        const QByteArray request = connections[id].pending.takeFirst();
        emit requestReceived(id, request);
    }
    if (connections.contains(id))
        queueBatch(id);
}

// The next batch after the events that wait now, the replies of this one among them.
void KivDaemonEndpoint::queueBatch(quint64 id)
{
    Connection &connection = connections[id];
    if (connection.batchQueued || !hasWork(connection))
        return;
    connection.batchQueued = true;
    QMetaObject::invokeMethod(this, [this, id] { handleBatch(id); }, Qt::QueuedConnection);
}

// Reads until at least one whole request is pending; false when the stream holds none yet, or
// when an oversized request closed the connection.
bool KivDaemonEndpoint::readRequests(quint64 id)
{
    Connection &connection = connections[id];
    while (connection.pending.isEmpty()) {
        if (connection.socket->bytesAvailable() <= 0)
            return false;
        connection.buffer += connection.socket->read(ReadChunkBytes);
        connection.pending = KivQtCommonLib::takeStreamMessages(connection.buffer);
        connection.pending.removeAll(QByteArray());
        if (connection.buffer.size() > maxRequestBytes) {
            closeConnection(id, QStringLiteral("request exceeds %1 bytes").arg(maxRequestBytes));
            return false;
        }
    }
    return true;
}

void KivDaemonEndpoint::resumeWhenRead(quint64 id)
{
    const auto it = connections.find(id);
    if (it == connections.end() || !it->paused || it->socket->bytesToWrite() > pauseReplyBytes / 2)
        return;
    it->paused = false;
    queueBatch(id);
}

bool KivDaemonEndpoint::hasWork(const Connection &connection) const
{
    return !connection.pending.isEmpty() || connection.socket->bytesAvailable() > 0;
}

void KivDaemonEndpoint::closeConnection(quint64 id, const QString &reason)
{
    KIV_LOG_WARN(QStringLiteral("KivDaemonEndpoint connection[%1] %2, closing it").arg(id).arg(reason));
    dropConnection(id);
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
