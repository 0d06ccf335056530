#include "localsocket.h"

#include "kivqtlogger.h"
#include "platform/peercredentials.h"
#include "platform/userruntimefolder.h"

#include <QMutex>
#include <QScopedValueRollback>
#include <QSet>

namespace KivQtCommonLib {

namespace {
constexpr int kReadWaitMs = 30;
constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 50;
constexpr int kAliveProbeWaitMs = 1000;
// What one event-loop turn takes in from a peer; the socket holds no more than this unread, so
// a peer that writes faster than its messages are handled waits for us instead of filling memory.
constexpr qint64 kMaxChunkBytes = 64 * 1024;
// Written but not yet taken by a peer that does not read: more is refused (a first message of
// any size still goes).
constexpr qint64 kMaxUnsentBytes = 16 * 1024 * 1024;

bool isConnectingOrConnected(const QLocalSocket *socket)
{
    return socket->state() == QLocalSocket::ConnectingState || socket->state() == QLocalSocket::ConnectedState;
}

// A refused peer is logged once per name and uid: a stranger may knock again and again.
void logRefusedPeerOnce(const QString &serverName, qint64 uid)
{
    static QMutex lock;
    static QSet<QString> logged;
    const QString key = QStringLiteral("%1/%2").arg(serverName).arg(uid);
    QMutexLocker locker(&lock);
    if (logged.contains(key))
        return;
    logged.insert(key);
    KIV_LOG_ERROR(QStringLiteral("local socket [%1]: peer of uid %2 refused, only uid %3 is served")
                      .arg(serverName)
                      .arg(uid)
                      .arg(Platform::currentUserId()));
}

bool writeMessage(QLocalSocket *socket, const QByteArray &bytes)
{
    const qint64 unsent = socket->bytesToWrite();
    const bool peerFarBehind = unsent > 0 && unsent + bytes.size() > kMaxUnsentBytes;
    if (socket->state() != QLocalSocket::ConnectedState || peerFarBehind || socket->write(bytes) != bytes.size())
        return false;
    // A peer already behind would make every write wait in vain.
    if (unsent == 0)
        socket->waitForBytesWritten(kWriteWaitMs);
    return true;
}
} // namespace

LocalSocket::LocalSocket(const QString &serverName)
    : localSocket(new QLocalSocket()), serverName(serverName), socketUid(QUuid::createUuid())
{
    localSocket->setReadBufferSize(kMaxChunkBytes);
    connect(localSocket, &QLocalSocket::readyRead, this, &LocalSocket::onReadReady);
}

LocalSocket::LocalSocket(quintptr descriptor) : LocalSocket(QString())
{
    localSocket->setSocketDescriptor(descriptor, QLocalSocket::ConnectedState, QIODevice::ReadWrite);
}

LocalSocket::~LocalSocket()
{
    disposed = true;
    disconnect(localSocket, &QLocalSocket::readyRead, this, &LocalSocket::onReadReady);
    localSocket->close();
    delete localSocket;
    localSocket = nullptr;
}

bool LocalSocket::checkConnectStatus() const
{
    if (disposed)
        return false;
    if (isConnectingOrConnected(localSocket)) {
        localSocket->waitForReadyRead(kReadWaitMs);
        return true;
    }
    if (serverName.isEmpty())
        return false;
    localSocket->connectToServer(LocalSocketServer::serverPath(serverName), QIODevice::ReadWrite);
    bool connected = localSocket->waitForConnected(kConnectWaitMs);
    if (connected && !LocalSocketServer::isOwnPeer(serverName, localSocket->socketDescriptor())) {
        localSocket->abort();
        connected = false;
    }
    KIV_LOG_DEBUG(QStringLiteral("LocalSocket connect to server[%1] %2")
                      .arg(serverName, connected ? QStringLiteral("succeed") : QStringLiteral("failed")));
    return connected;
}

bool LocalSocket::isConnectedState() const { return !disposed && isConnectingOrConnected(localSocket); }

QUuid LocalSocket::uid() const { return socketUid; }

bool LocalSocket::sendSocketData(const QByteArray &bytes)
{
    if (disposed)
        return false;
    const QScopedValueRollback<bool> inWrite(writing, true);
    return writeMessage(localSocket, bytes);
}

void LocalSocket::onReadReady()
{
    if (writing) {
        queueDelivery();
        return;
    }
    // One chunk per turn: a handler that answers waits for its write, and that wait reads more,
    // so reading on until nothing is left would never end while a peer floods.
    const qint64 available = disposed ? 0 : localSocket->bytesAvailable();
    if (available <= 0)
        return;
    onSocketReadReady(localSocket->read(qMin(available, kMaxChunkBytes)));
    if (!disposed && localSocket->bytesAvailable() > 0)
        queueDelivery();
}

void LocalSocket::queueDelivery()
{
    if (deliveryQueued)
        return;
    deliveryQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            deliveryQueued = false;
            onReadReady();
        },
        Qt::QueuedConnection);
}

void LocalSocket::onSocketReadReady(const QByteArray chunk)
{
    if (!disposed)
        emit reciveSocketData(chunk);
}

LocalSocketServer::LocalSocketServer(const QString &serverName) : serverName(serverName)
{
    setSocketOptions(QLocalServer::UserAccessOption);
    removeStaleServer();
}

LocalSocketServer::~LocalSocketServer()
{
    {
        QMutexLocker locker(&mapMutex);
        qDeleteAll(socketMap);
        socketMap.clear();
    }
    // Removes our own name only; a name we never held may belong to a running server.
    close();
}

QString LocalSocketServer::serverPath(const QString &serverName)
{
    if (serverName.contains(QLatin1Char('/')))
        return serverName;
    // The folder logs its own refusal.
    return Platform::userRuntimePath(serverName);
}

bool LocalSocketServer::isOwnPeer(const QString &serverName, qintptr descriptor)
{
    const qint64 uid = Platform::localSocketPeerUid(descriptor);
    if (uid >= 0 && uid == Platform::currentUserId())
        return true;
    logRefusedPeerOnce(serverName, uid);
    return false;
}

bool LocalSocketServer::isServerAlive(const QString &serverName)
{
    QLocalSocket probe;
    probe.connectToServer(serverPath(serverName), QIODevice::ReadWrite);
    const bool alive = probe.waitForConnected(kAliveProbeWaitMs);
    probe.abort();
    return alive;
}

bool LocalSocketServer::removeStaleServer()
{
    const QString path = serverPath(serverName);
    if (path.isEmpty() || isServerAlive(serverName))
        return false;
    return QLocalServer::removeServer(path);
}

void LocalSocketServer::checkListen()
{
    if (!isListening()) {
        // Listening replaces whatever holds the name: a live server must keep it.
        const bool taken = isServerAlive(serverName);
        if (taken || !listen(serverPath(serverName))) {
            const int error = taken ? int(QAbstractSocket::AddressInUseError) : int(serverError());
            if (!taken && serverError() == QAbstractSocket::AddressInUseError)
                removeStaleServer();
            KIV_LOG_ERROR(QStringLiteral("LocalSocketServer::serverRun checklisten [%1][Interrupted][%2]")
                              .arg(serverName)
                              .arg(error));
            return;
        }
    }
    KIV_LOG_DEBUG(QStringLiteral("LocalSocketServer::serverRun checklisten [%1][normal]").arg(serverName));
    checkSocketConnect();
}

void LocalSocketServer::checkSocketConnect()
{
    QMutexLocker locker(&mapMutex);
    for (auto it = socketMap.begin(); it != socketMap.end();) {
        LocalSocket *socket = it.value();
        if (socket && !socket->isDisposed() && socket->hasSocket() && socket->isConnectedState()) {
            ++it;
            continue;
        }
        if (socket) {
            KIV_LOG_DEBUG(QStringLiteral("socket[%1]%2，remove").arg(it.key().toString(), QStringLiteral("connect is interrupted")));
            delete socket;
        }
        it = socketMap.erase(it);
    }
}

void LocalSocketServer::incomingConnection(quintptr descriptor)
{
    if (!isOwnPeer(serverName, qintptr(descriptor))) {
        // Adopting the descriptor closes it with the socket.
        QLocalSocket refused;
        refused.setSocketDescriptor(descriptor);
        refused.abort();
        return;
    }
    LocalSocket *socket = createLocalSocket(descriptor);
    const QUuid uid = socket->uid();
    KIV_LOG_DEBUG(QStringLiteral("LocalSocketServer[%1] incomingConnection[%2]").arg(serverName, uid.toString()));
    {
        QMutexLocker locker(&mapMutex);
        socketMap.insert(uid, socket);
    }
    // Outside the lock: a directly connected receiver may send to the new client at once.
    emit createdNewSocket(uid);
}

LocalSocket *LocalSocketServer::createLocalSocket(quintptr descriptor) { return new LocalSocket(descriptor); }

QList<QPointer<LocalSocket>> LocalSocketServer::keptSockets(const QUuid *only)
{
    QMutexLocker locker(&mapMutex);
    QList<QPointer<LocalSocket>> sockets;
    for (auto it = socketMap.cbegin(); it != socketMap.cend(); ++it) {
        if (it.value() && (!only || it.key() == *only))
            sockets.append(it.value());
    }
    return sockets;
}

void LocalSocketServer::sendSocket(const QByteArray &bytes)
{
    for (const QPointer<LocalSocket> &socket : keptSockets()) {
        if (socket && !socket->isDisposed())
            socket->sendSocketData(bytes);
    }
}

bool LocalSocketServer::sendSocketByUid(const QUuid &uid, const QByteArray &bytes)
{
    const QList<QPointer<LocalSocket>> sockets = keptSockets(&uid);
    if (sockets.isEmpty())
        return false;
    KIV_LOG_DEBUG(QStringLiteral("LocalSocketServer sendSocket[%1]").arg(uid.toString()));
    const QPointer<LocalSocket> &socket = sockets.first();
    if (socket && !socket->isDisposed())
        socket->sendSocketData(bytes);
    // The uid is still kept: a client that has gone is told apart by the next sweep, not here.
    return true;
}

} // namespace KivQtCommonLib
