#pragma once

#include "kivcommonlib_export.h"
#include "socket/tcpsocketbase.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QTcpServer>
#include <QUuid>

#include <atomic>
#include <memory>

namespace KivQtCommonLib {

// One accepted connection of a TCPServer, on a socket thread of its own.
class KIVCOMMONLIB_EXPORT TCPServerSocket : public TCPSocketBase
{
    Q_OBJECT

public:
    explicit TCPServerSocket(qintptr descriptor);
    ~TCPServerSocket() override;

    QHostAddress clientAddress();
    quint16 clientPort() const;
    QUuid uid() const;
    QString comments() const;
    void setComments(const QString &comments);

signals:
    void writeSocketData();
    void clientDataRecived(QByteArray bytes, QUuid uid);

protected:
    void init() override;
    void socketRun() override;
    int nextPassDueMs() const override;

protected slots:
    void onSocketReadReady(QByteArray chunk) override;
    void disposeSocket() override;

private:
    const qintptr descriptor;
    const QUuid socketUid;
    std::atomic<bool> descriptorAdopted{false};
    mutable QMutex commentsMutex;
    QString commentText;
};

// Listens on one address and port and gives every accepted connection its own socket thread.
// The owner drives it by calling checkListen periodically; its thread runs an event loop.
class KIVCOMMONLIB_EXPORT TCPServer : public QTcpServer
{
    Q_OBJECT

public:
    TCPServer(const QHostAddress &address, quint16 port, bool autoStartSocket);
    ~TCPServer() override;

    void startRun();
    void stopRun();
    bool isListenStateTimeout() const;
    quint16 sockettimeout_limit_min() const;
    void setSockettimeout_limit_min(const quint16 &minutes);

    void sendData(const QList<QByteArray> &messages, const QList<QUuid> &uids);
    void sendData(const QList<QByteArray> &messages);
    void sendData(const QList<QByteArray> &messages, const QUuid &uid);
    void sendData(const QByteArray &message);
    void sendData(const QByteArray &message, const QList<QUuid> &uids);
    void sendData(const QByteArray &message, const QUuid &uid);

signals:
    void clientDataRecived(QByteArray bytes, QUuid uid);

public slots:
    // Each client writes on its own thread; these leave the items to that thread's next pass.
    void writeData();
    void writeData(const QList<QUuid> &uids);
    void writeData(const QUuid &uid);
    virtual void checkListen();

protected:
    void incomingConnection(qintptr descriptor) override;

protected slots:
    virtual void checkSocketConnect();
    virtual void on_clientDataRecived(QByteArray bytes, QUuid uid);

protected:
    // A socket descriptor is an int here; Qt's wider type serves only handles of other systems.
    virtual TCPServerSocket *createServerSocket(int descriptor);
    virtual void removeSocket(const QUuid uid);

    QMap<QUuid, TCPServerSocket *> socketMap;
    QMutex mapMutex;

private:
    QList<QUuid> clientUids();

    const QHostAddress address;
    const quint16 port;
    const bool autoStartSocket;
    quint16 checkCounter = 0;
    std::atomic<quint16> timeoutLimitMin{0};
    std::unique_ptr<QElapsedTimer> listenTimer;
};

} // namespace KivQtCommonLib
