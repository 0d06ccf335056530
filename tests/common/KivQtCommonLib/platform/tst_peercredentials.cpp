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
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace KivQtCommonLib;

namespace {

constexpr int WaitMs = 10000;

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

} // namespace

class TestPeerCredentials : public QObject
{
    Q_OBJECT

private slots:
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
