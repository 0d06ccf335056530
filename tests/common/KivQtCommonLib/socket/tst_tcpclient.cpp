/*
 * Runs the TCP client against real loopback sockets and checks when it connects, drops, reconnects
 * and stops. The test thread plays the peer through a server that listens anew for each test,
 * while the client passes on its own thread; so the counters they share are atomic and results are
 * mostly polled for, not read once. Two tests use a peer whose full accept queue leaves the
 * connect pending, and read the kernel's connection table to see that attempt.
 */
#include "datagramcollector.h"
#include "socket/tcpclient.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using KivQtCommonLib::TCPClient;

namespace {
const QHostAddress kLoopback(QHostAddress::LocalHost);
// An upper limit for polling in milliseconds, not a delay: the waits end as soon as their
// condition holds.
constexpr int kWaitMs = 8000;

// The client's hooks, seen from the test. A short rest between attempts keeps reconnections quick.
class ProbeClient : public TCPClient
{
public:
    // The peer's host is fixed to loopback. A nonzero clientport is the local port that the client
    // has to connect from.
    ProbeClient(quint16 port, quint16 clientport, bool keepConnectMode)
        : TCPClient(kLoopback.toString(), port, clientport, keepConnectMode)
    {
        setRetryPauseMs(50);
    }
    // The thread has to end here, while the overrides and counters of this class still exist; a
    // pass that ran on into the base destructor would touch destroyed members.
    ~ProbeClient() override { stopSocket(); }

    using TCPClient::requestReconnect;
    bool portBound() const { return clientPortBound.load(); }

    // Written on the client's thread and read by the test, hence atomic.
    std::atomic<int> keepConnectCalls{0};
    std::atomic<int> passes{0};
    std::atomic<int> bindAttempts{0};

protected:
    // Counts the call without running the base version.
    void keepConnect() override { ++keepConnectCalls; }
    void socketRun() override
    {
        TCPClient::socketRun();
        // Counted after the base pass returns, so a value of 1 means that one whole pass is over,
        // not merely begun.
        ++passes;
    }
    bool bindClientPort() override
    {
        const bool bound = TCPClient::bindClientPort();
        // Raised once the bind has returned, so the count covers finished attempts, failed ones
        // included.
        ++bindAttempts;
        return bound;
    }
};

// Waits with the event loop running, which the server needs to take in a connection. Gives null on
// timeout, so callers check the result before they use it.
std::unique_ptr<QTcpSocket> accept(QTcpServer &server, int timeoutMs = kWaitMs)
{
    if (!QTest::qWaitFor([&server] { return server.hasPendingConnections(); }, timeoutMs))
        return nullptr;
    std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
    // The server is the parent of the sockets it hands out. Without a parent the unique_ptr is the
    // sole owner, and a server destroyed first cannot delete the socket a second time.
    socket->setParent(nullptr);
    return socket;
}

// Stops on the number of bytes, not on their content. After a timeout it returns what has come so
// far, so the caller's comparison shows what is missing; surplus bytes from the last read stay in
// as well.
QByteArray readUntil(QTcpSocket &socket, const QByteArray &expected)
{
    QByteArray data;
    (void)QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            return data.size() >= expected.size();
        },
        kWaitMs);
    return data;
}

// Local ports of this machine's connections to remotePort still waiting for the peer's answer
// (SYN sent), from the kernel's table.
QList<quint16> portsWaitingFor(quint16 remotePort)
{
    // This table exists on Linux. If it cannot be opened the list is empty, which looks the same
    // as no pending connection.
    QFile table(QStringLiteral("/proc/net/tcp"));
    QList<quint16> ports;
    if (!table.open(QIODevice::ReadOnly))
        return ports;
    // Skips the column headings.
    table.readLine();
    // Files under /proc report a size of 0, so the loop goes by what readLine() returns; a blank
    // line would still hold its line break.
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        // After simplified() the fields are slot, local address, remote address and state.
        // Addresses are hexadecimal: "0100007F:1F90" splits at the colon, and 1F90 gives port
        // 8080.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4 || fields[3] != "02")
            continue;
        if (fields[2].split(':').value(1).toUShort(nullptr, 16) == remotePort)
            ports << fields[1].split(':').value(1).toUShort(nullptr, 16);
    }
    return ports;
}

// Listening on port 0 lets the system pick a port, and probe gives it up again on return so that a
// client can bind it. Nothing reserves the number from then on, so it is meant for use right away.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(kLoopback, 0);
    return probe.serverPort();
}

// A loopback peer that leaves a connection's SYN unanswered, as a light that was switched off
// does: its accept queue (backlog 0) is held full by one connection it does not accept, so the
// kernel drops every further SYN until release() accepts again.
class SilentPeer
{
public:
    SilentPeer()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The braces zero the port as well, so the system picks one; port() reads it back through
        // the server.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Each step runs only if those before it worked. After setSocketDescriptor succeeds the
        // server owns fd; on a failure fd is closed here and filler stays unconnected, which
        // isSilent() reports.
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(fd, 0) != 0 || !server.setSocketDescriptor(fd)) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        // Must come before filler connects: a server that still accepts would take filler off the
        // queue as soon as the event loop runs, and the next SYN would be answered.
        server.pauseAccepting();
        filler.connectToHost(kLoopback, server.serverPort());
        filler.waitForConnected(kWaitMs);
    }

    // A connected filler is the one that occupies the queue. Tests check this first, since without
    // it the peer would answer.
    bool isSilent() const { return filler.state() == QAbstractSocket::ConnectedState; }
    quint16 port() const { return server.serverPort(); }
    // Takes effect once the event loop runs; filler is then accepted first, which frees its place.
    void release() { server.resumeAccepting(); }
    QTcpServer &listener() { return server; }

private:
    QTcpServer server;
    QTcpSocket filler;
};
} // namespace

class TcpClientTest : public QObject
{
    Q_OBJECT

private slots:
    // Works for each test because cleanup() closed the server: one that is still listening refuses
    // another listen().
    void init() { QVERIFY(peer.listen(kLoopback, 0)); }
    void cleanup() { peer.close(); }

    void connectsOnlyWhenDataWaits()
    {
        ProbeClient client(peer.serverPort(), 0, false);
        client.startSocket();
        // Its first pass finds nothing to send; then it sleeps until data is queued.
        QTRY_VERIFY(client.passes.load() >= 1);
        // Checked after a finished pass; before the client had run, it would hold without proving
        // anything.
        QVERIFY(!peer.hasPendingConnections());
        QVERIFY(!client.isConnectState());

        client.sendData(QString(), "hello\r\n");
        const std::unique_ptr<QTcpSocket> connection = accept(peer);
        QVERIFY(connection);
        QCOMPARE(readUntil(*connection, "hello\r\n"), QByteArray("hello\r\n"));
        QTRY_VERIFY(client.isConnectState());
        QCOMPARE(client.peerAddress(), kLoopback.toString());
        QCOMPARE(client.peerPort(), peer.serverPort());
    }

    void reconnectsAfterPeerCloses()
    {
        ProbeClient client(peer.serverPort(), 0, false);
        client.startSocket();
        client.sendData(QString(), "one");
        std::unique_ptr<QTcpSocket> first = accept(peer);
        QVERIFY(first);
        QCOMPARE(readUntil(*first, "one"), QByteArray("one"));

        first->close();
        // "two" is queued only after the client has noticed the close, so it cannot be written to
        // the old connection and lost there.
        QTRY_VERIFY_WITH_TIMEOUT(!client.isConnectState(), kWaitMs);
        client.sendData(QString(), "two");
        const std::unique_ptr<QTcpSocket> second = accept(peer);
        QVERIFY(second);
        QCOMPARE(readUntil(*second, "two"), QByteArray("two"));
    }

    void fixedLocalPortHoldsForEveryConnection()
    {
        const quint16 fixedPort = freePort();
        ProbeClient client(peer.serverPort(), fixedPort, false);
        client.startSocket();
        for (const QByteArray &message : {QByteArray("first"), QByteArray("second"), QByteArray("third")}) {
            client.sendData(QString(), message);
            const std::unique_ptr<QTcpSocket> connection = accept(peer);
            QVERIFY(connection);
            // Seen from the server, the connection's peer port is the client's local port.
            QCOMPARE(connection->peerPort(), fixedPort);
            QCOMPARE(readUntil(*connection, message), message);
            connection->close();
            QTRY_VERIFY_WITH_TIMEOUT(!client.isConnectState(), kWaitMs);
        }
    }

    void fixedPortInUseBlocksConnecting()
    {
        QTcpServer holder;
        // Listening on all IPv4 addresses takes the port on loopback too, so the client's bind
        // fails.
        QVERIFY(holder.listen(QHostAddress::AnyIPv4, 0));
        ProbeClient client(peer.serverPort(), holder.serverPort(), false);
        // Queued before the start, so the client has a reason to connect from its first pass.
        client.sendData(QString(), "waits");
        client.startSocket();
        // Three finished attempts show that the client tries again after a failed bind; the checks
        // below then describe a lasting state.
        QTRY_VERIFY(client.bindAttempts.load() >= 3);
        QVERIFY(!client.portBound());
        QVERIFY(!client.isConnectState());
        QVERIFY(!peer.hasPendingConnections());
    }

    void idleConnectionIsDropped()
    {
        ProbeClient client(peer.serverPort(), 0, false);
        client.setIdleDisconnectMs(300);
        client.startSocket();
        client.sendData(QString(), "once");
        const std::unique_ptr<QTcpSocket> connection = accept(peer);
        QVERIFY(connection);
        // The test closes nothing itself, so this state can only come from the client's idle limit
        // of 300 ms.
        QTRY_VERIFY_WITH_TIMEOUT(connection->state() == QAbstractSocket::UnconnectedState, kWaitMs);
        QTRY_VERIFY(!client.isConnectState());

        client.sendData(QString(), "again");
        const std::unique_ptr<QTcpSocket> next = accept(peer);
        QVERIFY(next);
        QCOMPARE(readUntil(*next, "again"), QByteArray("again"));
    }

    void keepConnectModeConnectsAndKeepsAlive()
    {
        ProbeClient client(peer.serverPort(), 0, true);
        // Shorter than the 200 ms keep-alive interval: if the idle limit applied in this mode, the
        // connection would be dropped before the first keepConnect().
        client.setIdleDisconnectMs(100);
        client.setKeepConnectIdleMs(200);
        client.startSocket();
        // No data is queued here, so the connection comes from the mode alone.
        const std::unique_ptr<QTcpSocket> connection = accept(peer);
        QVERIFY(connection);
        QTRY_VERIFY(client.keepConnectCalls.load() > 2);
        QCOMPARE(connection->state(), QAbstractSocket::ConnectedState);
    }

    void reconnectRequestMakesANewConnection()
    {
        ProbeClient client(peer.serverPort(), 0, true);
        client.startSocket();
        const std::unique_ptr<QTcpSocket> first = accept(peer);
        QVERIFY(first);
        QTRY_VERIFY(client.isConnectState());
        client.requestReconnect();
        const std::unique_ptr<QTcpSocket> second = accept(peer);
        QVERIFY(second);
        QTRY_VERIFY(first->state() == QAbstractSocket::UnconnectedState);
        QTRY_VERIFY(client.isConnectState());
        QCOMPARE(client.peerPort(), peer.serverPort());
    }

    void chunksAreDeliveredAsTheyArrive()
    {
        ProbeClient client(peer.serverPort(), 0, true);
        DatagramCollector collector;
        // Queued, so collect() runs on the test thread while QTRY_COMPARE turns the event loop,
        // and the collector's list is used from that thread alone.
        connect(&client, &TCPClient::dataReceived, &collector, &DatagramCollector::collect, Qt::QueuedConnection);
        client.startSocket();
        const std::unique_ptr<QTcpSocket> connection = accept(peer);
        QVERIFY(connection);
        QTRY_VERIFY(client.isConnectState());

        connection->write("{\"id\":1}\r\n{\"id\":2}\r\n");
        connection->flush();
        // Two lines written together arrive as one payload: the client does not cut the stream at
        // line ends.
        QTRY_COMPARE(collector.payloads(), QList<QByteArray>{"{\"id\":1}\r\n{\"id\":2}\r\n"});
        QCOMPARE(collector.received.first().sender, kLoopback);

        // Each piece is handed on as it comes, before the next one is written.
        collector.received.clear();
        const QList<QByteArray> parts{"{\"id\"", ":3}", "\r\n"};
        for (const QByteArray &part : parts) {
            connection->write(part);
            connection->flush();
            // The parts differ, so indexOf() gives the position: ":3}" is at 1 and two payloads
            // are expected. Waiting here also keeps TCP from merging a part with the next one.
            QTRY_COMPARE(collector.payloads().size(), parts.indexOf(part) + 1);
        }
        QCOMPARE(collector.payloads(), parts);
    }

    // Without the stop the attempt would wait its whole hour: stopSocket returning at all shows
    // that the stop ended it.
    void stopEndsAnUnansweredConnect()
    {
        SilentPeer silent;
        QVERIFY(silent.isSilent());
        // A known local port lets the test pick out this attempt in the kernel's table.
        const quint16 localPort = freePort();
        ProbeClient client(silent.port(), localPort, false);
        client.setConnectWaitMs(3600 * 1000);
        client.sendData(QString(), "never");
        client.startSocket();
        // The stop has to meet an attempt that is under way, so the test waits until the SYN is
        // out.
        QTRY_VERIFY(portsWaitingFor(silent.port()).contains(localPort));
        client.stopSocket();
        // The entry is gone as well, so the socket was really closed and not left pending.
        QVERIFY(!portsWaitingFor(silent.port()).contains(localPort));
        QVERIFY(!client.isConnectState());
    }

    void slowPeerIsStillWaitedFor()
    {
        SilentPeer silent;
        QVERIFY(silent.isSilent());
        const quint16 localPort = freePort();
        ProbeClient client(silent.port(), localPort, false);
        client.sendData(QString(), "late");
        client.startSocket();
        QTRY_VERIFY(portsWaitingFor(silent.port()).contains(localPort));

        // The client's SYN is retransmitted into the freed queue, a second or more after the
        // first: the same attempt connects.
        silent.release();
        // Filler was queued first, so it comes out first; it must be taken before the client's own
        // connection can be told apart.
        std::unique_ptr<QTcpSocket> filler = accept(silent.listener());
        QVERIFY(filler);
        const std::unique_ptr<QTcpSocket> connection = accept(silent.listener());
        QVERIFY(connection);
        QCOMPARE(connection->peerPort(), localPort);
        QCOMPARE(readUntil(*connection, "late"), QByteArray("late"));
        QTRY_VERIFY(client.isConnectState());
        // Each new attempt binds the local port again, so a count of 1 proves that the first
        // attempt was the one that connected.
        QCOMPARE(client.bindAttempts.load(), 1);
    }

private:
    QTcpServer peer;
};

QTEST_GUILESS_MAIN(TcpClientTest)
#include "tst_tcpclient.moc"
