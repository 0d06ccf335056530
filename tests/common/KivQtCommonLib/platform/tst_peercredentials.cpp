// Who is at the other end of a loopback TCP connection or a local socket, as the kernel tells it:
// our own user, another user (a child dropped to uid 65534), and a peer that has gone.

#include "platform/peercredentials.h"
#include "platform/userruntimefolder.h"
#include "stranger.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

using namespace KivQtCommonLib;

namespace {

constexpr int WaitMs = 10000;

// A network namespace of the test's own, its loopback up, so that the kernel's socket tables hold
// only this test's sockets and its stranger's. The kernel hands out the text tables a page at a
// time and finds each page's first row by counting from the start again: sockets that other
// programs open or close meanwhile (other tests' strangers hold hundreds) shift the rows, and the
// one sought can be skipped, so the tables would disagree with the diagnostics by chance.
bool enterOwnNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq loopback {};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &loopback) == 0;
    loopback.ifr_flags |= IFF_UP;
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &loopback) == 0;
    if (fd >= 0)
        ::close(fd);
    return up;
}

// Connects to 127.0.0.1:port and keeps the connection until the other end closes it.
int holdConnection(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return 3;
    char byte = 0;
    ::recv(fd, &byte, 1, 0);
    return 0;
}

// Both lookups of the peer of an accepted connection; they must agree.
qint64 ownerOf(const QTcpSocket &served)
{
    const qint64 uid = Platform::tcpPeerUid(served.peerAddress(), served.peerPort(), served.localAddress(),
                                            served.localPort());
    const qint64 fromTables = Platform::tcpPeerUidFromTables(served.peerAddress(), served.peerPort(),
                                                             served.localAddress(), served.localPort());
    return uid == fromTables ? uid : -2;
}

// The stranger's sockets: many UDP sockets on loopback ports of the system's choice, then on
// ports of their own a UDP socket on 127.0.0.1 (which another user may share), one on ::1 (0
// where there is no IPv6 loopback) and a TCP listener on 127.0.0.1.
constexpr int OtherSockets = 900;

int bindLoopback(int family, int type, int reuse, quint16 *port)
{
    const int fd = ::socket(family, type, 0);
    sockaddr_storage address {};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto *ipv4 = reinterpret_cast<sockaddr_in *>(&address);
        ipv4->sin_family = AF_INET;
        ipv4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *ipv4;
    } else {
        auto *ipv6 = reinterpret_cast<sockaddr_in6 *>(&address);
        ipv6->sin6_family = AF_INET6;
        ipv6->sin6_addr = in6addr_loopback;
        length = sizeof *ipv6;
    }
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0
        || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0
        || (type == SOCK_STREAM && ::listen(fd, 4) != 0)
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    *port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in *>(&address)->sin_port
                                    : reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
    return 0;
}

int holdManySockets(int report)
{
    quint16 ports[3] = {};
    for (int i = 0; i < OtherSockets; ++i) {
        if (bindLoopback(AF_INET, SOCK_DGRAM, 0, &ports[0]) != 0)
            return 2;
    }
    if (bindLoopback(AF_INET, SOCK_DGRAM, 1, &ports[0]) != 0 || bindLoopback(AF_INET, SOCK_STREAM, 0, &ports[2]) != 0)
        return 2;
    if (bindLoopback(AF_INET6, SOCK_DGRAM, 0, &ports[1]) != 0)
        ports[1] = 0;
    return ::write(report, ports, sizeof ports) == ssize_t(sizeof ports) ? 0 : 3;
}

// Who holds a port, and how many sockets the lookup went through; the text tables must agree.
struct Holder
{
    qint64 uid = -2;
    int socketsRead = 0;
};

Holder portHolder(bool udp, quint16 port)
{
    Holder holder;
    holder.uid = Platform::foreignPortHolderUid(udp, port, &holder.socketsRead);
    return holder.uid == Platform::foreignPortHolderUidFromTables(udp, port) ? holder : Holder();
}

} // namespace

class TestPeerCredentials : public QObject
{
    Q_OBJECT

private slots:
    // Root only, as for the stranger; the namespace is the main thread's, which makes every socket.
    void initTestCase()
    {
        if (KivTest::canActAsStranger())
            QVERIFY2(enterOwnNetwork(), "a network namespace of the test's own with its loopback up");
    }

    void ourOwnConnection_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4 loopback") << QStringLiteral("127.0.0.1");
        QTest::newRow("IPv6 loopback") << QStringLiteral("::1");
    }

    void ourOwnConnection()
    {
        QFETCH(QString, address);
        QTcpServer server;
        if (!server.listen(QHostAddress(address), 0))
            QSKIP("no such loopback address here");
        QTcpSocket client;
        client.connectToHost(QHostAddress(address), server.serverPort());
        QVERIFY(client.waitForConnected(WaitMs));
        QVERIFY(server.waitForNewConnection(WaitMs));
        QTcpSocket *served = server.nextPendingConnection();
        QVERIFY(served);
        QCOMPARE(ownerOf(*served), Platform::currentUserId());

        // Gone: nobody holds that end any more.
        const QHostAddress peer = served->peerAddress();
        const quint16 peerPort = served->peerPort();
        client.abort();
        QTRY_COMPARE_WITH_TIMEOUT(Platform::tcpPeerUid(peer, peerPort, served->localAddress(), served->localPort()),
                                  qint64(-1), WaitMs);
        QCOMPARE(Platform::tcpPeerUidFromTables(peer, peerPort, served->localAddress(), served->localPort()), qint64(-1));
    }

    void anotherUsersConnection()
    {
        if (!KivTest::canActAsStranger())
            QSKIP("needs root to connect as another user");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const quint16 port = server.serverPort();
        KivTest::Stranger stranger;
        QVERIFY(stranger.start([port] { return holdConnection(port); }));
        QVERIFY(server.waitForNewConnection(WaitMs));
        QTcpSocket *served = server.nextPendingConnection();
        QVERIFY(served);
        QCOMPARE(ownerOf(*served), qint64(KivTest::StrangerUid));
        served->abort();
        QCOMPARE(stranger.waitForExit(WaitMs), 0);
    }

    // Another user's sockets on a port are found through the kernel's diagnostics for that port
    // alone: its many sockets on other ports are not read, as the text tables read them all. A
    // socket of our own beside another user's makes the port ours to use.
    void portHolders()
    {
        if (!KivTest::canActAsStranger())
            QSKIP("needs root to bind as another user");
        KivTest::StrangerHold stranger;
        quint16 held[3] = {};
        QVERIFY2(stranger.start(&holdManySockets, held, sizeof held), "the stranger's sockets");
        const quint16 udp4 = held[0];
        const quint16 udp6 = held[1];
        const quint16 tcp = held[2];
        // The port's own sockets only; another socket may have the same number on another address.
        const auto portOnly = [](const Holder &holder) { return holder.socketsRead >= 1 && holder.socketsRead <= 3; };

        Holder holder = portHolder(true, udp4);
        QCOMPARE(holder.uid, qint64(KivTest::StrangerUid));
        QVERIFY2(portOnly(holder), qPrintable(QString::number(holder.socketsRead)));
        int tableRows = 0;
        QCOMPARE(Platform::foreignPortHolderUidFromTables(true, udp4, &tableRows), qint64(KivTest::StrangerUid));
        QVERIFY2(tableRows > OtherSockets, qPrintable(QString::number(tableRows)));

        holder = portHolder(false, tcp);
        QCOMPARE(holder.uid, qint64(KivTest::StrangerUid));
        QVERIFY2(portOnly(holder), qPrintable(QString::number(holder.socketsRead)));
        // A UDP port is not a TCP one (the stranger's one listener may have the number by chance).
        if (udp4 != tcp)
            QCOMPARE(portHolder(false, udp4).uid, qint64(-1));
        if (udp6 != 0) {
            holder = portHolder(true, udp6);
            QCOMPARE(holder.uid, qint64(KivTest::StrangerUid));
            QVERIFY2(portOnly(holder), qPrintable(QString::number(holder.socketsRead)));
        }

        QUdpSocket own;
        QVERIFY(own.bind(QHostAddress::LocalHost, udp4, QAbstractSocket::ShareAddress));
        holder = portHolder(true, udp4);
        QCOMPARE(holder.uid, qint64(-1));
        QVERIFY2(portOnly(holder) && holder.socketsRead >= 2, qPrintable(QString::number(holder.socketsRead)));

        QCOMPARE(stranger.release(), 0);
        own.close();
        QCOMPARE(portHolder(true, udp4).uid, qint64(-1));
    }

    void localSocketPeer()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QLocalServer server;
        QVERIFY(server.listen(folder.filePath(QStringLiteral("s"))));
        QLocalSocket client;
        client.connectToServer(server.fullServerName());
        QVERIFY(client.waitForConnected(WaitMs));
        QVERIFY(server.waitForNewConnection(WaitMs));
        QLocalSocket *served = server.nextPendingConnection();
        QVERIFY(served);
        QCOMPARE(Platform::localSocketPeerUid(served->socketDescriptor()), Platform::currentUserId());
        QCOMPARE(Platform::localSocketPeerUid(client.socketDescriptor()), Platform::currentUserId());
        QCOMPARE(Platform::localSocketPeerUid(-1), qint64(-1));
    }
};

QTEST_GUILESS_MAIN(TestPeerCredentials)
#include "tst_peercredentials.moc"
