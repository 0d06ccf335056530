#pragma once

#include "kivcommonlib_export.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QUuid>

namespace KivQtCommonLib {

// A named local socket on the thread that creates it. The owner calls checkConnectStatus
// periodically: it connects (again) when needed and delivers what has arrived. One write is
// one message; nothing is framed. A read hands on at most 64 KiB, one chunk per event-loop turn.
class KIVCOMMONLIB_EXPORT LocalSocket : public QObject
{
    Q_OBJECT

public:
    explicit LocalSocket(const QString &serverName);
    explicit LocalSocket(quintptr descriptor);
    ~LocalSocket() override;

    bool checkConnectStatus() const;
    bool isConnectedState() const;
    QUuid uid() const;
    bool isDisposed() const { return disposed; }
    bool hasSocket() const { return localSocket != nullptr; }

signals:
    void reciveSocketData(QByteArray chunk);

public slots:
    // True when every byte was handed to the connection.
    bool sendSocketData(const QByteArray &bytes);
    void onReadReady();

protected slots:
    virtual void onSocketReadReady(const QByteArray chunk);

private:
    // The next chunk is read on a later turn of the event loop.
    void queueDelivery();

    bool disposed = false;
    // Set while our own write waits: the wait also reads, and what it reads waits for the write
    // to end, so no receiver runs inside a send (it may well send again).
    bool writing = false;
    bool deliveryQueued = false;
    QLocalSocket *localSocket = nullptr;
    const QString serverName;
    const QUuid socketUid;
};

// A named local server, reachable by the same user only: its name lives in the user's private
// runtime folder and a connection of another uid is closed at once. The owner calls checkListen
// periodically: it listens when needed and sweeps clients whose connection is gone.
class KIVCOMMONLIB_EXPORT LocalSocketServer : public QLocalServer
{
    Q_OBJECT

public:
    explicit LocalSocketServer(const QString &serverName);
    ~LocalSocketServer() override;

    // Where a server name lives: a bare name goes into the user's private runtime folder (empty
    // when that folder is not ours alone, which no listen or connect accepts).
    static QString serverPath(const QString &serverName);
    // True when the process at the other end of the connected descriptor runs as our user;
    // otherwise logs the refusal (once per name and uid).
    static bool isOwnPeer(const QString &serverName, qintptr descriptor);
    // True when a running server answers on the name.
    static bool isServerAlive(const QString &serverName);

signals:
    void createdNewSocket(QUuid uid);

public slots:
    void sendSocket(const QByteArray &bytes);
    bool sendSocketByUid(const QUuid &uid, const QByteArray &bytes);
    void checkListen();

protected:
    void incomingConnection(quintptr descriptor) override;
    virtual LocalSocket *createLocalSocket(quintptr descriptor);
    void checkSocketConnect();
    // The kept clients, taken under the lock: writes wait, and the lock is not held across them.
    QList<QPointer<LocalSocket>> keptSockets(const QUuid *only = nullptr);

    QMap<QUuid, LocalSocket *> socketMap;
    QMutex mapMutex;

private:
    bool removeStaleServer();

    const QString serverName;
};

} // namespace KivQtCommonLib
