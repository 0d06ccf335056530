#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// The host's TCP endpoint on the loopback address, for connections of the host's own user only:
// reads each connection's stream, cuts it into requests at "\r\n" and writes replies back to the
// connection they belong to. A connection's requests are handled a batch at a time, so that the
// others are served in between, and not at all while its client leaves too many replies unread.
class KivDaemonEndpoint : public QObject
{
    Q_OBJECT

public:
    // A request longer than this without its "\r\n" ends the connection.
    static constexpr int maxRequestBytes = 1024 * 1024;
    // Requests of one connection handled before the event loop runs again.
    static constexpr int requestsPerBatch = 32;
    // Unread replies above this hold the connection's requests back until the client reads...
    static constexpr qint64 pauseReplyBytes = 4 * 1024 * 1024;
    // ...and above this end the connection.
    static constexpr qint64 maxReplyBytes = 64 * 1024 * 1024;

    explicit KivDaemonEndpoint(QObject *parent = nullptr);
    ~KivDaemonEndpoint() override;

    // Port 0 takes any free port.
    bool listen(quint16 port, QString &error);
    quint16 port() const;
    void close();

    // False when the connection has gone (or was closed for the replies it left unread).
    bool send(quint64 connection, const QByteArray &data);
    int connectionCount() const;

signals:
    // The request without its "\r\n".
    void requestReceived(quint64 connection, const QByteArray &request);
    void connectionClosed(quint64 connection);

private:
    struct Connection
    {
        QTcpSocket *socket = nullptr;
        QByteArray buffer;         // read, not yet cut into requests
        QList<QByteArray> pending; // cut, not yet handled
        bool paused = false;       // waiting for the client to read its replies
        bool batchQueued = false;
    };

    void acceptConnections();
    bool isOwnUsersConnection(QTcpSocket *socket);
    void handleBatch(quint64 id);
    void queueBatch(quint64 id);
    bool readRequests(quint64 id);
    void resumeWhenRead(quint64 id);
    bool hasWork(const Connection &connection) const;
    // Logs why a misbehaving client loses its connection, then drops it.
    void closeConnection(quint64 id, const QString &reason);
    void dropConnection(quint64 id);

    QTcpServer server;
    QHash<quint64, Connection> connections;
    quint64 nextId = 1;
    // Refused uids, each logged once (-1: a peer whose owner could not be found).
    QSet<qint64> refusedUids;
};
