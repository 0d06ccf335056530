/*
 * Accepts TCP connections and wraps each in a client object with its own socket passes. The server
 * keeps the clients in a map by uid under mapMutex: received chunks come up as signals carrying
 * the uid, and sends go down by looking the uid up. startRun opens the port, and later checkListen
 * calls reopen it if needed and sweep out lost or silent clients. A client leaves the map under
 * the lock and is stopped and deleted only after the lock is released.
 */
#include "tcpserver.h"

#include "kivqtlogger.h"
#include "utility/logmask.h"

namespace KivQtCommonLib {

namespace {
constexpr int kServerSocketTimeoutSeconds = 1;
constexpr int kUnconnectedPauseMs = 500;
constexpr qint64 kListenCheckTimeoutMs = 5000;
constexpr quint16 kSweepsBeforeFirstDrop = 4;
} // namespace

TCPServerSocket::TCPServerSocket(qintptr descriptor) : descriptor(descriptor), socketUid(QUuid::createUuid())
{
    setData_timeout_limit(kServerSocketTimeoutSeconds);
}

TCPServerSocket::~TCPServerSocket()
{
    // Joined while this class's part still exists, because the thread calls its overrides. It also
    // settles descriptorAdopted before the test below.
    stopAndJoinSocket();
    // A connection whose thread never ran still holds its descriptor: close it.
    if (!descriptorAdopted.load()) {
        QTcpSocket orphan;
        if (orphan.setSocketDescriptor(descriptor))
            orphan.abort();
    }
}

QHostAddress TCPServerSocket::clientAddress()
{
    const SocketEndpoint::State state = socketState();
    return state.exists ? state.peerAddress : QHostAddress(QHostAddress::AnyIPv4);
}

quint16 TCPServerSocket::clientPort() const { return socketState().peerPort; }

QUuid TCPServerSocket::uid() const { return socketUid; }

QString TCPServerSocket::comments() const
{
    QMutexLocker locker(&commentsMutex);
    return commentText;
}

void TCPServerSocket::setComments(const QString &comments)
{
    QMutexLocker locker(&commentsMutex);
    commentText = comments;
}

void TCPServerSocket::init()
{
    tcpSocket = new QTcpSocket();
    // Only the first init adopts the descriptor. disposeSocket closes it with the socket, and by a
    // later init the system may have given the same number to something else.
    if (!descriptorAdopted.exchange(true))
        tcpSocket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite);
    connetToSocket(tcpSocket);
    // Direct, so writeData runs in the thread that emits the signal, not in the one this object
    // belongs to.
    connect(this, &TCPServerSocket::writeSocketData, this, &TCPSocketBase::writeData, Qt::DirectConnection);
    publishSocketState();
}

void TCPServerSocket::socketRun()
{
    if (isConnectState()) {
        writeData();
        return;
    }
    publishSocketState();
    KIV_LOG_ERROR(QStringLiteral("TCPServerSocket[%1:%2][localport:%3][unconnected]")
                      .arg(peerAddress())
                      .arg(peerPort())
                      .arg(localPort()));
    // nextPassDueMs returns 0 while unconnected, so this rest is what holds the error above to
    // about two lines a second.
    sleepUnlessStopped(kUnconnectedPauseMs);
}

int TCPServerSocket::nextPassDueMs() const
{
    // An unconnected socket's pass has rested already: it logs again at the next one.
    return isConnectState() ? TCPSocketBase::nextPassDueMs() : 0;
}

void TCPServerSocket::onSocketReadReady(QByteArray chunk)
{
    TCPSocketBase::onSocketReadReady(chunk);
    // The uid goes along because the server links its clients to one shared slot and could not
    // tell them apart otherwise.
    emit clientDataRecived(chunk, socketUid);
}

void TCPServerSocket::disposeSocket()
{
    // Undoes the link made in init; left in place, a second init would add another and one signal
    // would write twice.
    disconnect(this, &TCPServerSocket::writeSocketData, this, &TCPSocketBase::writeData);
    if (tcpSocket) {
        disconnetToSocket(tcpSocket);
        tcpSocket->close();
        delete tcpSocket;
        tcpSocket = nullptr;
    }
    publishSocketState();
}

TCPServer::TCPServer(const QHostAddress &address, quint16 port, bool autoStartSocket)
    : address(address), port(port), autoStartSocket(autoStartSocket)
{
}

TCPServer::~TCPServer() { stopRun(); }

void TCPServer::startRun()
{
    KIV_LOG_DEBUG(QStringLiteral("TCPServer[%1:%2] startRun").arg(address.toString()).arg(port));
    // Started before the first check, so a server that cannot listen from the outset still counts
    // as timed out after 5000 ms. A repeated startRun keeps the running timer.
    if (!listenTimer) {
        listenTimer = std::make_unique<QElapsedTimer>();
        listenTimer->start();
    }
    checkListen();
}

void TCPServer::stopRun()
{
    QMap<QUuid, TCPServerSocket *> clients;
    {
        QMutexLocker locker(&mapMutex);
        // Emptied in one step, so a send or sweep can no longer find a client about to be deleted,
        // and the lock is free while the clients stop.
        clients.swap(socketMap);
    }
    for (TCPServerSocket *client : qAsConst(clients)) {
        client->stopSocket();
        delete client;
    }
    close();
    listenTimer.reset();
}

void TCPServer::checkListen()
{
    // A failure returns before the timer is restarted, so repeated failures let
    // isListenStateTimeout become true. The sweep is skipped as well.
    if (!isListening() && !listen(address, port)) {
        KIV_LOG_ERROR(QStringLiteral("TCPServer::serverRun checklisten [%1:%2][Interrupted]").arg(address.toString()).arg(port));
        return;
    }
    if (listenTimer)
        listenTimer->restart();
    KIV_LOG_DEBUG(QStringLiteral("TCPServer::serverRun checklisten [%1:%2][normal]").arg(address.toString()).arg(port));
    checkSocketConnect();
}

// False without a timer, that is before startRun and after stopRun.
bool TCPServer::isListenStateTimeout() const { return listenTimer && listenTimer->elapsed() > kListenCheckTimeoutMs; }

quint16 TCPServer::sockettimeout_limit_min() const { return timeoutLimitMin.load(); }

void TCPServer::setSockettimeout_limit_min(const quint16 &minutes) { timeoutLimitMin.store(minutes); }

void TCPServer::incomingConnection(qintptr descriptor)
{
    TCPServerSocket *client = createServerSocket(static_cast<int>(descriptor));
    // Without auto start the client just holds its descriptor until startSocket is called on it;
    // if that never happens, its destructor closes the connection.
    if (autoStartSocket)
        client->startSocket();
    {
        QMutexLocker locker(&mapMutex);
        socketMap.insert(client->uid(), client);
    }
    KIV_LOG_DEBUG(QStringLiteral("TCPServer::newConnection：[%1:%2]").arg(client->clientAddress().toString()).arg(client->clientPort()));
}

TCPServerSocket *TCPServer::createServerSocket(int descriptor)
{
    auto *client = new TCPServerSocket(descriptor);
    // The default connection type queues a chunk emitted in another thread, so the slot runs in
    // the server's own thread.
    connect(client, &TCPServerSocket::clientDataRecived, this, &TCPServer::on_clientDataRecived);
    return client;
}

void TCPServer::removeSocket(const QUuid uid)
{
    TCPServerSocket *client = nullptr;
    {
        QMutexLocker locker(&mapMutex);
        // take gives the client to one caller only: a second removal of the same uid gets null and
        // returns.
        client = socketMap.take(uid);
    }
    if (!client)
        return;
    client->stopSocket();
    delete client;
}

void TCPServer::checkSocketConnect()
{
    // Counting from 0, the first four calls return here and the fifth is the first that can drop a
    // client; after that the counter stays at 4.
    if (checkCounter < kSweepsBeforeFirstDrop) {
        ++checkCounter;
        return;
    }
    // Widened before multiplying: 65535 minutes are 3932100000 ms, more than a 32-bit int holds. A
    // limit of 0 turns the silence check off, but lost connections are still dropped.
    const qint64 limitMs = qint64(timeoutLimitMin.load()) * 60000;
    // Stopped after the map lock is let go: a stop joins the client's thread.
    QList<TCPServerSocket *> stale;
    QMutexLocker locker(&mapMutex);
    for (auto it = socketMap.begin(); it != socketMap.end();) {
        TCPServerSocket *client = it.value();
        QString reason;
        if (client && !client->isConnectState())
            reason = QStringLiteral("connect is interrupted");
        else if (client && limitMs > 0 && client->getLastConnectTimeLength() > limitMs)
            reason = QStringLiteral("socket time out");
        if (client && reason.isEmpty()) {
            ++it;
            continue;
        }
        if (client) {
            KIV_LOG_DEBUG(QStringLiteral("socket[%1 %2:%3]%4，remove")
                              .arg(it.key().toString(), client->clientAddress().toString())
                              .arg(client->clientPort())
                              .arg(reason));
            stale.append(client);
        }
        // A null entry is erased too, with nothing to stop. erase returns the next entry, so the
        // loop must not advance again.
        it = socketMap.erase(it);
    }
    locker.unlock();
    for (TCPServerSocket *client : qAsConst(stale)) {
        client->stopSocket();
        delete client;
    }
}

void TCPServer::on_clientDataRecived(QByteArray bytes, QUuid uid)
{
    // Only the log line gets the masked text; the signal passes the bytes on unchanged.
    KIV_LOG_DEBUG(QStringLiteral("TCPServer::on_clientDataRecived[%1]:%2").arg(uid.toString(), maskTokenForLog(bytes)));
    emit clientDataRecived(bytes, uid);
}

// A snapshot: a client may be gone before its uid is used, so sendData and writeData look each uid
// up again and skip a miss.
QList<QUuid> TCPServer::clientUids()
{
    QMutexLocker locker(&mapMutex);
    return socketMap.keys();
}

void TCPServer::sendData(const QList<QByteArray> &messages, const QList<QUuid> &uids)
{
    QList<QPair<QString, QByteArray>> items;
    items.reserve(messages.size());
    for (const QByteArray &message : messages)
        items.append(qMakePair(QString(), message));
    // Held during the calls: a client is taken from the map under this lock before it is deleted,
    // so one found here lives until its call returns.
    QMutexLocker locker(&mapMutex);
    for (const QUuid &uid : uids) {
        if (TCPServerSocket *client = socketMap.value(uid))
            client->sendData(items);
    }
}

// clientUids has released the lock by the time the called overload takes it.
void TCPServer::sendData(const QList<QByteArray> &messages) { sendData(messages, clientUids()); }

void TCPServer::sendData(const QList<QByteArray> &messages, const QUuid &uid) { sendData(messages, QList<QUuid>{uid}); }

void TCPServer::sendData(const QByteArray &message) { sendData(QList<QByteArray>{message}, clientUids()); }

void TCPServer::sendData(const QByteArray &message, const QList<QUuid> &uids) { sendData(QList<QByteArray>{message}, uids); }

void TCPServer::sendData(const QByteArray &message, const QUuid &uid) { sendData(QList<QByteArray>{message}, QList<QUuid>{uid}); }

void TCPServer::writeData() { writeData(clientUids()); }

void TCPServer::writeData(const QList<QUuid> &uids)
{
    // Held for the same reason as in sendData, so a slow write also delays whoever else needs the
    // map.
    QMutexLocker locker(&mapMutex);
    for (const QUuid &uid : uids) {
        if (TCPServerSocket *client = socketMap.value(uid))
            client->writeData();
    }
}

void TCPServer::writeData(const QUuid &uid) { writeData(QList<QUuid>{uid}); }

} // namespace KivQtCommonLib
