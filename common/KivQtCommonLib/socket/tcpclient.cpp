/*
 * Runs a client connection as a series of passes on one socket. Each socketRun pass serves a live
 * connection, drops a broken or unwanted one, or tries to connect, and nextPassDueMs tells how
 * long the next pass may wait. init makes the socket the passes use and disposeSocket deletes it.
 * Settings and flags are atomics, so other threads can change them without touching the socket.
 */
#include "tcpclient.h"

#include "kivqtlogger.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace KivQtCommonLib {

namespace {
constexpr int kIdleDisconnectWaitMs = 5000;
constexpr int kDisposeDisconnectWaitMs = 1000;
constexpr int kStopCheckMs = 100;

QString succeedText(bool ok) { return ok ? QStringLiteral("succeed") : QStringLiteral("failed"); }
} // namespace

TCPClient::TCPClient(const QString &host, quint16 port, quint16 clientport, bool keepConnectMode)
    : host(host), port(port), keepConnectMode(keepConnectMode), localClientPort(clientport)
{
    readWaitMs = 10;
}

// Stopping here is a no-op when the owner already stopped the thread, and keeps a forgotten
// stop from running the loop on a half-destroyed object.
TCPClient::~TCPClient() { stopAndJoinSocket(); }

quint16 TCPClient::clientport() const { return localClientPort.load(); }

void TCPClient::setClientport(quint16 port) { localClientPort.store(port); }

void TCPClient::setIdleDisconnectMs(qint64 ms) { idleDisconnectMs.store(ms); }

void TCPClient::setKeepConnectIdleMs(qint64 ms) { keepConnectIdleMs.store(ms); }

void TCPClient::setRetryPauseMs(int ms) { retryPauseMs.store(ms); }

void TCPClient::setConnectWaitMs(int ms) { connectWaitMs.store(ms); }

void TCPClient::init()
{
    // The qualified call skips an override in a derived class; it frees a socket left by an
    // earlier init, which the next line would otherwise leak.
    TCPClient::disposeSocket();
    tcpSocket = new QTcpSocket();
    connetToSocket(tcpSocket);
    publishSocketState();
}

void TCPClient::disposeSocket()
{
    if (tcpSocket) {
        disconnetToSocket(tcpSocket);
        tcpSocket->disconnectFromHost();
        // Unsent bytes can keep the socket closing for a while; one already unconnected has
        // nothing to wait for.
        if (tcpSocket->state() != QAbstractSocket::UnconnectedState)
            tcpSocket->waitForDisconnected(kDisposeDisconnectWaitMs);
        tcpSocket->close();
        delete tcpSocket;
        tcpSocket = nullptr;
    }
    socketConnected.store(false);
    clientPortBound.store(false);
    publishSocketState();
}

void TCPClient::socketRun()
{
    if (isConnectedPass()) {
        runConnected();
        return;
    }
    // With nothing to send and no keep-connect mode, a lost connection stays down.
    if (isSendQueueEmpty() && !keepConnectMode)
        return;
    if (socketConnected.load()) {
        dropConnection();
        return;
    }
    connectToPeer();
}

void TCPClient::requestReconnect()
{
    // Set before the wake, or the woken pass could run without seeing the request.
    reconnectRequested.store(true);
    wakeSocketThread();
}

bool TCPClient::isConnectedPass() const
{
    return socketConnected.load() && isConnectState() && !reconnectRequested.load();
}

// Milliseconds until the next pass: 0 means at once, -1 that none is due until something wakes the
// thread.
int TCPClient::nextPassDueMs() const
{
    if (TCPSocketBase::nextPassDueMs() == 0)
        return 0;
    if (isConnectedPass()) {
        const qint64 idle = getLastConnectTimeLength();
        if (keepConnectMode) {
            // Once the connection has been silent that long, keepConnect runs again each time
            // it stays silent for as long again.
            const qint64 limit = keepConnectIdleMs.load();
            // With a limit of 15000, an idle time of 4000 gives 11001, the first moment at which
            // runConnected finds the limit exceeded; an idle time of 20000 gives 15000.
            return int(qMax<qint64>(idle <= limit ? limit - idle + 1 : limit, 0));
        }
        const qint64 limit = idleDisconnectMs.load();
        // Past the limit the closing pass has had its turn, so no further one is timed.
        return idle <= limit ? int(limit - idle + 1) : -1;
    }
    // Without a connection: nothing to do until data is queued, unless the connection is kept.
    if (isSendQueueEmpty() && !keepConnectMode)
        return -1;
    return 0;
}

void TCPClient::runConnected()
{
    // Queued data goes first, so an expired idle limit does not close the connection ahead of it.
    writeData();
    const qint64 idle = getLastConnectTimeLength();
    if (keepConnectMode) {
        if (idle > keepConnectIdleMs.load())
            keepConnect();
        return;
    }
    if (socketConnected.load() && idle > idleDisconnectMs.load()) {
        tcpSocket->disconnectFromHost();
        // The state is tested first because waiting on an already unconnected socket returns false
        // and would be logged as a failed close.
        const bool closed = tcpSocket->state() == QAbstractSocket::UnconnectedState
            || tcpSocket->waitForDisconnected(kIdleDisconnectWaitMs);
        publishSocketState();
        printWarnLog(QStringLiteral("interrupt connect : reason[socket time out] result[%1]").arg(succeedText(closed)));
    }
}

void TCPClient::dropConnection()
{
    reconnectRequested.store(false);
    tcpSocket->disconnectFromHost();
    socketConnected.store(false);
    publishSocketState();
    printWarnLog(QStringLiteral("TCPClient peer[%1:%2] [disconnectFromHost]").arg(host).arg(port));
    sleepUnlessStopped(retryPauseMs.load());
}

void TCPClient::connectToPeer()
{
    // bind and connectToHost need an unconnected socket; if unsent bytes hold the old connection
    // open, it is aborted.
    tcpSocket->disconnectFromHost();
    if (tcpSocket->state() != QAbstractSocket::UnconnectedState)
        tcpSocket->abort();
    // A closed socket has lost its bound port: every connection binds the fixed port again.
    clientPortBound.store(false);
    // Cleared before the attempt, so a request made while connecting stays set and is acted on
    // afterwards.
    reconnectRequested.store(false);
    // A failed bind ends the attempt rather than connecting from some other port. A client port of
    // 0 skips the bind and leaves the choice to the system.
    if (clientport() > 0 && !bindClientPort()) {
        sleepUnlessStopped(retryPauseMs.load());
        return;
    }
    tcpSocket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    socketConnected.store(waitForConnection());
    publishSocketState();
    printWarnLog(QStringLiteral("TCPClient peer[%1:%2] [%3] local[%4:%5] [%6]")
                     .arg(host)
                     .arg(port)
                     .arg(socketConnected.load() ? QStringLiteral("connected") : QStringLiteral("disconnected"))
                     .arg(tcpSocket->localAddress().toString())
                     .arg(tcpSocket->localPort())
                     .arg(tcpSocket->errorString()));
    // Rests after success and failure alike. After a failure nextPassDueMs can return 0 straight
    // away, so without the rest the attempts would follow one another without a break.
    sleepUnlessStopped(retryPauseMs.load());
}

// waitForConnected would hold a stop for the whole connect time-out (a peer that vanished never
// answers the SYN); a local event loop checks the stop flag meanwhile and leaves the attempt
// itself untouched, so a slow peer still gets the full time.
bool TCPClient::waitForConnection()
{
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer check;
    connect(tcpSocket, &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    connect(tcpSocket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
    // Looks every 100 ms, so a stop or the time limit is noticed up to about 100 ms late.
    connect(&check, &QTimer::timeout, &loop, [this, &loop, &waited] {
        if (isStopped() || waited.hasExpired(connectWaitMs.load()))
            loop.quit();
    });
    const auto connecting = [this] {
        const QAbstractSocket::SocketState state = tcpSocket->state();
        return state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState;
    };
    // An attempt that has already ended gave its signal before the loop was linked to it, so the
    // loop is entered only while one is under way.
    if (connecting() && !isStopped()) {
        check.start(kStopCheckMs);
        loop.exec();
    }
    // Still connecting here means a stop or the time limit ended the wait; the abort keeps the
    // attempt from succeeding later, after false was returned.
    if (connecting())
        tcpSocket->abort();
    return tcpSocket->state() == QAbstractSocket::ConnectedState;
}

bool TCPClient::bindClientPort()
{
    clientPortBound.store(tcpSocket->bind(QHostAddress::AnyIPv4, clientport(), QAbstractSocket::ShareAddress));
    printWarnLog(QStringLiteral("TCPClient bind[port:%1] [%2] [%3]")
                     .arg(tcpSocket->localPort())
                     .arg(succeedText(clientPortBound.load()))
                     .arg(tcpSocket->errorString()));
    return clientPortBound.load();
}

void TCPClient::printWarnLog(QString text) { KIV_LOG_WARN(text); }

// Does nothing by default: a hook for derived classes, called by runConnected in keep-connect mode
// when the idle limit is exceeded.
void TCPClient::keepConnect() {}

} // namespace KivQtCommonLib
