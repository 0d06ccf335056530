#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// The host's TCP endpoint on the loopback address: reads each connection's stream, cuts it
// into requests at "\r\n" and writes replies back to the connection they belong to.
class KivDaemonEndpoint : public QObject
{
    Q_OBJECT

public:
    // A request longer than this without its "\r\n" ends the connection.
    static constexpr int maxRequestBytes = 1024 * 1024;

    explicit KivDaemonEndpoint(QObject *parent = nullptr);
    ~KivDaemonEndpoint() override;

    // Port 0 takes any free port.
    bool listen(quint16 port, QString &error);
    quint16 port() const;
    void close();

    // False when the connection has gone.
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
        QByteArray buffer;
    };

    void acceptConnections();
    void readConnection(quint64 id);
    void dropConnection(quint64 id);

    QTcpServer server;
    QHash<quint64, Connection> connections;
    quint64 nextId = 1;
};
