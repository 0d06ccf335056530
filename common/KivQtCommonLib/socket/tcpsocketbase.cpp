/*
 * Moves bytes between the send queue and one QTcpSocket on the thread that owns the socket.
 * writeData runs the base class's send pass, which calls back into sendSocketData, then pushes
 * Qt's write buffer out with blocking calls and hands what has arrived to onSocketReadReady. The
 * getters read the live socket on its own thread and a published snapshot elsewhere, so a change
 * of the socket has to be followed by publishSocketState. The socket is not created here:
 * tcpSocket stays null until a subclass sets it.
 */
#include "tcpsocketbase.h"

#include "kivqtlogger.h"
#include "utility/logmask.h"

namespace KivQtCommonLib {

namespace {
constexpr int kBytesWrittenWaitMs = 30000;
constexpr int kDisposeDisconnectWaitMs = 100;
// A pass reads at most this much: a peer that never stops sending cannot keep the thread from
// seeing a stop.
constexpr qint64 kMaxReadBytesPerPass = 256 * 1024;
} // namespace

TCPSocketBase::TCPSocketBase() = default;

TCPSocketBase::~TCPSocketBase() = default;

bool TCPSocketBase::isConnectState() const
{
    const SocketEndpoint::State state =
        onSocketThread() && tcpSocket ? SocketEndpoint::State{true, tcpSocket->state(), {}, 0, {}, 0} : socketState();
    // A socket that is still looking up its host or connecting counts as connected, so sendPass
    // does not hold items back for it.
    return state.exists && state.state != QAbstractSocket::UnconnectedState
        && state.state != QAbstractSocket::ClosingState;
}

quint16 TCPSocketBase::localPort() const
{
    if (onSocketThread())
        return tcpSocket ? tcpSocket->localPort() : 0;
    return socketState().localPort;
}

QString TCPSocketBase::peerAddress() const
{
    if (onSocketThread())
        return tcpSocket ? tcpSocket->peerAddress().toString() : QString();
    const SocketEndpoint::State state = socketState();
    return state.exists ? state.peerAddress.toString() : QString();
}

quint16 TCPSocketBase::peerPort() const
{
    if (onSocketThread())
        return tcpSocket ? tcpSocket->peerPort() : 0;
    return socketState().peerPort;
}

void TCPSocketBase::sendData(QList<QPair<QString, QByteArray>> items) { appendData(items, QString(), 0); }

void TCPSocketBase::sendData(QString key, QByteArray bytes) { appendData(key, bytes, QString(), 0); }

void TCPSocketBase::publishSocketState() { endpoint.publish(tcpSocket); }

void TCPSocketBase::connetToSocket(QTcpSocket *socket)
{
    // Direct: the state changes are handled on the socket thread, in step with the socket, so a
    // notice of an old connection can never arrive after a newer connection was made.
    connect(socket, &QTcpSocket::connected, this, &TCPSocketBase::onSocketConnected, Qt::DirectConnection);
    connect(socket, &QTcpSocket::disconnected, this, &TCPSocketBase::onSocketDisconnected, Qt::DirectConnection);
}

void TCPSocketBase::disconnetToSocket(QTcpSocket *socket)
{
    disconnect(socket, &QTcpSocket::connected, this, &TCPSocketBase::onSocketConnected);
    disconnect(socket, &QTcpSocket::disconnected, this, &TCPSocketBase::onSocketDisconnected);
}

int TCPSocketBase::writeData()
{
    // No wake is needed here: enqueueDataCache woke the thread when the item was queued.
    if (!onSocketThread())
        return 0;
    const int sent = ThreadSocketBase::writeData();
    if (!tcpSocket)
        return sent;
    // write may only fill Qt's buffer, and no event loop runs on this thread to empty it, so the
    // bytes are pushed out here.
    if (sent > 0) {
        tcpSocket->flush();
        tcpSocket->waitForBytesWritten(kBytesWrittenWaitMs);
        QThread::usleep(1);
    }
    // What an earlier pass left unread comes first.
    if (tcpSocket->bytesAvailable() > 0 || tcpSocket->waitForReadyRead(sent > 0 ? readWaitMs : 0))
        socketReadReady();
    // The waits above can notice that the peer has closed the connection, so the snapshot is
    // renewed even when nothing was sent.
    publishSocketState();
    return sent;
}

qintptr TCPSocketBase::waitDescriptor() const
{
    return tcpSocket && tcpSocket->state() == QAbstractSocket::ConnectedState ? tcpSocket->socketDescriptor() : -1;
}

// Bytes already in Qt's buffer no longer make the descriptor readable, so waiting on it could
// leave them lying. With 300,000 bytes buffered a pass takes 262,144, and the 37,856 left make
// this return 0.
int TCPSocketBase::nextPassDueMs() const
{
    // Data beyond one pass's share is read by the next pass at once.
    return tcpSocket && tcpSocket->bytesAvailable() > 0 ? 0 : -1;
}

// Returns true for empty data as well, since the loop is then not entered. When write takes 600 of
// 1,000 bytes, the next call starts at offset 600 with 400 to go.
bool TCPSocketBase::writeAll(const QByteArray &data)
{
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = tcpSocket->write(data.constData() + written, data.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written == data.size())
        return true;
    // Part of a message is on its way: sending it again would corrupt the stream, so the
    // connection is given up and the item waits for the next one.
    if (written > 0)
        tcpSocket->abort();
    return false;
}

// False makes sendPass keep the item for a later try; true means that Qt has accepted the bytes,
// which writeData then flushes.
bool TCPSocketBase::sendSocketData(const ThreadSocketBase::sendDataCache &item)
{
    if (!tcpSocket)
        return false;
    if (!writeAll(item.data)) {
        KIV_LOG_WARN(QStringLiteral("sendTcpSocket[%1:%2][%3][failed: %4]")
                         .arg(peerAddress())
                         .arg(peerPort())
                         .arg(messageSummaryForLog(item.data), tcpSocket->errorString()));
        return false;
    }
    KIV_LOG_DEBUG(QStringLiteral("sendTcpSocket[%1:%2][%3][length:%4]")
                      .arg(peerAddress())
                      .arg(peerPort())
                      .arg(maskTokenForLog(item.data))
                      .arg(item.data.size()));
    return true;
}

void TCPSocketBase::socketReadReady()
{
    if (!tcpSocket)
        return;
    // The lock is held while chunks are handed on and QMutex is not recursive, so an
    // onSocketReadReady override must not call socketReadReady.
    QMutexLocker locker(&readMutex);
    qint64 budget = kMaxReadBytesPerPass;
    qint64 available = 0;
    // tcpSocket is checked again each round because handling a chunk may dispose of the socket.
    while (tcpSocket && budget > 0 && (available = tcpSocket->bytesAvailable()) > 0) {
        const QByteArray chunk = tcpSocket->read(qMin(available, budget));
        budget -= chunk.size();
        onSocketReadReady(chunk);
    }
}

void TCPSocketBase::onSocketReadReady(QByteArray chunk)
{
    if (!tcpSocket)
        return;
    emit dataReceived(chunk, tcpSocket->peerAddress(), tcpSocket->peerPort());
    // Received data counts as activity for getLastConnectTimeLength, just as a sent item does in
    // sendPass.
    updateConnectTickCount();
}

void TCPSocketBase::disposeSocket()
{
    if (!tcpSocket)
        return;
    disconnetToSocket(tcpSocket);
    // This is QObject::disconnect: it removes the remaining signal connections and does not close
    // the TCP connection.
    tcpSocket->disconnect();
    if (tcpSocket->state() != QAbstractSocket::UnconnectedState)
        tcpSocket->waitForDisconnected(kDisposeDisconnectWaitMs);
    tcpSocket->close();
    // Deleted directly, since this thread runs no event loop to carry out a deleteLater.
    delete tcpSocket;
    tcpSocket = nullptr;
    publishSocketState();
}

void TCPSocketBase::onSocketConnected()
{
    socketConnected.store(true);
    KIV_LOG_DEBUG(QStringLiteral("socket_connected[peer %1:%2]").arg(peerAddress()).arg(peerPort()));
}

void TCPSocketBase::onSocketDisconnected()
{
    socketConnected.store(false);
    KIV_LOG_DEBUG(QStringLiteral("socket_disconnected[peer %1:%2]").arg(peerAddress()).arg(peerPort()));
}

void TCPSocketBase::onSocketError(QAbstractSocket::SocketError error)
{
    KIV_LOG_DEBUG(QStringLiteral("socket_error[peer %1:%2][error:%3]").arg(peerAddress()).arg(peerPort()).arg(int(error)));
}

} // namespace KivQtCommonLib
