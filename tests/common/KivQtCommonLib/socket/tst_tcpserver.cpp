/*
 * Checks how the TCP server sends to its clients, drops those that have gone, and stops. Each test
 * starts with a listening server and three connected loopback clients whose ids were learned from
 * the server's signal, so clients[i] and uids[i] belong together. The tests then act on the server
 * and compare what each client reads.
 */
#include "socket/tcpserver.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <vector>

using KivQtCommonLib::TCPServer;

namespace {
constexpr int kClients = 3;

class CountingServer : public TCPServer
{
public:
    using TCPServer::TCPServer;
    // Takes the server's own map mutex, so the size is not read in the middle of a change.
    int clientCount()
    {
        QMutexLocker locker(&mapMutex);
        return socketMap.size();
    }
};
} // namespace

class TcpServerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        server = std::make_unique<CountingServer>(QHostAddress(QHostAddress::LocalHost), 0, true);
        server->startRun();
        QVERIFY(server->isListening());
        QSignalSpy received(server.get(), &TCPServer::clientDataRecived);
        clients.clear();
        uids.clear();
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            clients.back()->connectToHost(QHostAddress::LocalHost, server->serverPort());
            QVERIFY(clients.back()->waitForConnected(5000));
            // Each client sends its index and the next one connects only after the signal has
            // come, so the id stored at position i is that of clients[i].
            clients.back()->write(QByteArray::number(i));
            QTRY_COMPARE(received.count(), i + 1);
            QCOMPARE(received.last().at(0).toByteArray(), QByteArray::number(i));
            uids << received.last().at(1).toUuid();
        }
        QCOMPARE(server->clientCount(), kClients);
    }

    void cleanup() { server.reset(); }

    void sendsToAllOneAndAList()
    {
        server->sendData(QByteArray("all\r\n"));
        expectReceived({"all\r\n", "all\r\n", "all\r\n"});

        server->sendData(QByteArray("one\r\n"), uids[1]);
        expectReceived({"", "one\r\n", ""});

        // Both named clients get both messages in list order; as TCP is a stream, they read them
        // as one run of bytes.
        server->sendData(QList<QByteArray>{"m1\r\n", "m2\r\n"}, QList<QUuid>{uids[0], uids[2]});
        expectReceived({"m1\r\nm2\r\n", "", "m1\r\nm2\r\n"});

        // An id that no client has: the message must reach none of the three.
        server->sendData(QByteArray("nobody\r\n"), QUuid::createUuid());
        server->writeData();
        expectReceived({"", "", ""});
    }

    void sweepDropsGoneClientsAfterGracePasses()
    {
        clients[2]->disconnectFromHost();
        QTest::qWait(300);
        for (int sweep = 0; sweep < 3; ++sweep)
            server->checkListen();
        // Three sweeps after the disconnect still leave all three entries in the map.
        QCOMPARE(server->clientCount(), kClients);
        // The comma expression sweeps once more on each poll, until the count falls from 3 to 2.
        QTRY_VERIFY_WITH_TIMEOUT((server->checkListen(), server->clientCount() == kClients - 1), 5000);
        server->sendData(QByteArray("still here\r\n"));
        expectReceived({"still here\r\n", "still here\r\n", ""});
    }

    void stopRunEndsListeningAndClients()
    {
        QVERIFY(!server->isListenStateTimeout());
        server->stopRun();
        QVERIFY(!server->isListening());
        // A deliberate stop must not be reported as a listen timeout either.
        QVERIFY(!server->isListenStateTimeout());
        QCOMPARE(server->clientCount(), 0);
    }

private:
    void expectReceived(const QList<QByteArray> &expected)
    {
        // The wait below ends as soon as enough bytes are there, so without this pause bytes that
        // a client should not get could arrive unnoticed after the comparison.
        QTest::qWait(300);
        for (int i = 0; i < kClients; ++i) {
            QByteArray data;
            (void)QTest::qWaitFor([&] {
                data += clients[i]->readAll();
                return data.size() >= expected[i].size();
            }, 5000);
            QCOMPARE(data, expected[i]);
        }
    }

    std::unique_ptr<CountingServer> server;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    QList<QUuid> uids;
};

QTEST_GUILESS_MAIN(TcpServerTest)
#include "tst_tcpserver.moc"
