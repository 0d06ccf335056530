// The daemon host's parts in-process: request framing on the endpoint, reply routing by key
// across threads, and the endpoint and topology blocks.

#include "kivdaemonendpoint.h"
#include "kivdaemonpublisher.h"
#include "kivdaemonreplyrouter.h"
#include "logcapture.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "stranger.h"

#include <QtTest>
#include <QTcpSocket>
#include <QThread>

#include <cstring>

using KivQtCommonLib::QtSharedMemoryHelper;

Q_DECLARE_METATYPE(QList<QByteArray>)

class TestKivDaemonHostParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void framing_data();
    void framing();
    void oversizedRequestClosesConnection();
    void strangerIsRefused();
    void unreadRepliesHoldRequestsBack();
    void replyGoesToItsConnection();
    void replyBeforeTrackingAndFromAnotherThread();
    void replyForGoneOrExpiredClientIsDropped();
    void blocks();

private:
    static QString blockName(const char *base)
    {
        return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(QCoreApplication::applicationPid());
    }
};

void TestKivDaemonHostParts::initTestCase()
{
    qRegisterMetaType<quint64>("quint64");
}

void TestKivDaemonHostParts::framing_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("requests");

    QTest::newRow("one") << QList<QByteArray>{"{\"id\":1}\r\n"} << QList<QByteArray>{"{\"id\":1}"};
    QTest::newRow("several in one read") << QList<QByteArray>{"{\"a\":1}\r\n{\"b\":2}\r\n{\"c\""}
                                         << QList<QByteArray>{"{\"a\":1}", "{\"b\":2}"};
    QTest::newRow("split inside the separator") << QList<QByteArray>{"{\"a\":1}\r", "\n{\"b\"", ":2}\r\n"}
                                                << QList<QByteArray>{"{\"a\":1}", "{\"b\":2}"};
    QTest::newRow("empty lines skipped, bare newline kept")
        << QList<QByteArray>{"\r\n\r\n{\"a\":\n1}\r\n"} << QList<QByteArray>{"{\"a\":\n1}"};
}

void TestKivDaemonHostParts::framing()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, requests);
    KivDaemonEndpoint endpoint;
    QString error;
    QVERIFY2(endpoint.listen(0, error), qPrintable(error));
    QSignalSpy received(&endpoint, &KivDaemonEndpoint::requestReceived);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, endpoint.port());
    QVERIFY(client.waitForConnected(5000));
    for (const QByteArray &chunk : chunks) {
        client.write(chunk);
        QVERIFY(client.waitForBytesWritten(5000));
        QTest::qWait(30);
    }
    QTRY_COMPARE(received.size(), requests.size());
    for (int i = 0; i < requests.size(); ++i)
        QCOMPARE(received.at(i).at(1).toByteArray(), requests.at(i));

    // Replies go back on the same connection, unchanged.
    const quint64 connection = received.value(0).value(0).value<quint64>();
    if (!requests.isEmpty()) {
        QVERIFY(endpoint.send(connection, "{\"result\":\"ok\"}\r\n"));
        QTRY_VERIFY(client.bytesAvailable() > 0 || client.waitForReadyRead(100));
        QCOMPARE(client.readAll(), QByteArray("{\"result\":\"ok\"}\r\n"));
    }
}

void TestKivDaemonHostParts::oversizedRequestClosesConnection()
{
    KivDaemonEndpoint endpoint;
    QString error;
    QVERIFY2(endpoint.listen(0, error), qPrintable(error));
    QSignalSpy closed(&endpoint, &KivDaemonEndpoint::connectionClosed);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, endpoint.port());
    QVERIFY(client.waitForConnected(5000));
    QTRY_COMPARE(endpoint.connectionCount(), 1);
    client.write(QByteArray(KivDaemonEndpoint::maxRequestBytes + 10, 'x'));
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(endpoint.connectionCount(), 0);
    QVERIFY(!endpoint.send(closed.at(0).at(0).value<quint64>(), "late\r\n"));
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
}

// Another user's client reaches the loopback port but is closed before a byte of it is read, and
// the refusal is logged once however often it knocks; our own client is served as before.
void TestKivDaemonHostParts::strangerIsRefused()
{
    if (!KivTest::canActAsStranger())
        QSKIP("needs root to connect as another user");
    LogCapture logs;
    QVERIFY(logs.start());
    KivDaemonEndpoint endpoint;
    QString error;
    QVERIFY2(endpoint.listen(0, error), qPrintable(error));
    QSignalSpy received(&endpoint, &KivDaemonEndpoint::requestReceived);
    const quint16 port = endpoint.port();
    const QByteArray request = R"({"id":1,"method":"set_power","nodes":[]})" "\r\n";
    for (int knock = 0; knock < 3; ++knock) {
        KivTest::Stranger stranger;
        QVERIFY(stranger.start([port, request] { return KivTest::exchangeOnLoopback(port, request, 10000); }));
        QCOMPARE(stranger.waitForExit(20000), int(KivTest::Closed));
    }
    QCOMPARE(received.size(), 0);
    QCOMPARE(endpoint.connectionCount(), 0);
    QCOMPARE(logs.lines().filter(QStringLiteral("refuses connections of uid %1").arg(KivTest::StrangerUid)).size(), 1);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(client.waitForConnected(5000));
    client.write(request);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(1).toByteArray(), request.trimmed());
}

void TestKivDaemonHostParts::unreadRepliesHoldRequestsBack()
{
    KivDaemonEndpoint endpoint;
    QString error;
    QVERIFY2(endpoint.listen(0, error), qPrintable(error));
    QHash<quint64, int> handled;
    const QByteArray reply = QByteArray(64 * 1024, 'r') + "\r\n";
    connect(&endpoint, &KivDaemonEndpoint::requestReceived, this, [&](quint64 connection, const QByteArray &) {
        ++handled[connection];
        endpoint.send(connection, reply);
    });
    // Its read buffer of one byte keeps the client from taking more than the system holds.
    QTcpSocket greedy;
    greedy.setReadBufferSize(1);
    greedy.connectToHost(QHostAddress::LocalHost, endpoint.port());
    QVERIFY(greedy.waitForConnected(5000));
    const int requests = 1000;
    QByteArray pipelined;
    for (int i = 0; i < requests; ++i)
        pipelined += "{}\r\n";
    greedy.write(pipelined);
    QVERIFY(greedy.waitForBytesWritten(5000));
    QTRY_VERIFY(!handled.isEmpty());
    const quint64 greedyId = handled.keys().first();

    // Another client is served meanwhile.
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, endpoint.port());
    QVERIFY(other.waitForConnected(5000));
    other.write("{}\r\n");
    QTRY_COMPARE(handled.size(), 2);
    QTest::qWait(500);
    QVERIFY2(handled.value(greedyId) < requests, qPrintable(QString::number(handled.value(greedyId))));

    // Reading the replies takes the client on again.
    greedy.setReadBufferSize(0);
    QTRY_VERIFY_WITH_TIMEOUT((greedy.readAll(), handled.value(greedyId) == requests), 30000);
}

void TestKivDaemonHostParts::replyGoesToItsConnection()
{
    KivDaemonReplyRouter router;
    QSignalSpy ready(&router, &KivDaemonReplyRouter::replyReady);
    const QByteArray first(32, 'a');
    const QByteArray second(32, 'b');
    router.track(first, 1);
    router.track(second, 2);
    router.onRequestResult(second.constData(), "m", "{\"id\":2}\r\n");
    router.onRequestResult(first.constData(), "m", "{\"id\":1}\r\n");
    QTRY_COMPARE(ready.size(), 2);
    QCOMPARE(ready.at(0).at(0).value<quint64>(), quint64(2));
    QCOMPARE(ready.at(0).at(1).toByteArray(), QByteArray("{\"id\":2}\r\n"));
    QCOMPARE(ready.at(1).at(0).value<quint64>(), quint64(1));
    QCOMPARE(router.trackedCount(), 0);
}

void TestKivDaemonHostParts::replyBeforeTrackingAndFromAnotherThread()
{
    KivDaemonReplyRouter router;
    QSignalSpy ready(&router, &KivDaemonReplyRouter::replyReady);
    // The library answers inside the request call, before the host knows the key.
    char key[32];
    std::memcpy(key, "0123456789abcdef0123456789abcdef", sizeof(key));
    router.onRequestResult(key, "get.topology", "{\"nodes\":[]}\r\n");
    // The library's buffer is gone after the call.
    std::memset(key, 'z', sizeof(key));
    router.track(QByteArray("0123456789abcdef0123456789abcdef"), 7);

    // A light session answers later from its own thread.
    const QByteArray later(32, 'c');
    router.track(later, 8);
    QThread *session = QThread::create([&router, later] { router.onRequestResult(later.constData(), "get_prop", "{\"id\":3}\r\n"); });
    session->start();
    QVERIFY(session->wait(5000));
    delete session;

    QTRY_COMPARE(ready.size(), 2);
    QCOMPARE(ready.at(0).at(0).value<quint64>(), quint64(7));
    QCOMPARE(ready.at(0).at(1).toByteArray(), QByteArray("{\"nodes\":[]}\r\n"));
    QCOMPARE(ready.at(1).at(0).value<quint64>(), quint64(8));
}

void TestKivDaemonHostParts::replyForGoneOrExpiredClientIsDropped()
{
    KivDaemonReplyRouter router(200);
    QSignalSpy ready(&router, &KivDaemonReplyRouter::replyReady);
    const QByteArray gone(32, 'g');
    const QByteArray stale(32, 's');
    const QByteArray kept(32, 'k');
    router.track(gone, 1);
    router.track(kept, 2);
    router.forgetConnection(1);
    router.track(stale, 3);
    QTRY_COMPARE_WITH_TIMEOUT(router.trackedCount(), 0, 5000);

    router.track(kept, 2);
    for (const QByteArray &key : {gone, stale, QByteArray(32, 'u'), kept})
        router.onRequestResult(key.constData(), "m", "{}\r\n");
    QTRY_COMPARE(ready.size(), 1);
    QTest::qWait(50);
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.at(0).at(0).value<quint64>(), quint64(2));
}

void TestKivDaemonHostParts::blocks()
{
    const QString endpointBlock = blockName("KIVDAEMON_TCP_PORT");
    const QString topologyBlock = blockName("KIV_GETTOPOlOGY");
    QByteArray topology("{\"id\":1,\"method\":\"get.topology\",\"nodes\":[]}\r\n");
    KivDaemonPublisher publisher([&topology] { return topology; }, endpointBlock, topologyBlock);
    QString error;
    QVERIFY2(publisher.publishEndpoint(QStringLiteral("127.0.0.1"), 25255, error), qPrintable(error));
    publisher.start(20);

    const auto read = [](const QString &name) {
        QtSharedMemoryHelper reader(name);
        // The reader hands the text back without its line end.
        QByteArray data;
        QString readError;
        reader.getSharedMemoryData(data, readError, true);
        return data;
    };
    QCOMPARE(read(endpointBlock), QByteArray("127.0.0.1:25255"));
    QCOMPARE(read(topologyBlock), topology.trimmed());

    // A topology larger than the block makes a larger block; shorter text leaves no tail behind.
    topology = "{\"nodes\":[\"" + QByteArray(200 * 1024, 'n') + "\"]}\r\n";
    QTRY_COMPARE(read(topologyBlock).size(), topology.trimmed().size());
    topology = "{\"nodes\":[]}\r\n";
    QTRY_COMPARE(read(topologyBlock), topology.trimmed());

    publisher.stop();
    QCOMPARE(read(endpointBlock), QByteArray());
    QCOMPARE(read(topologyBlock), QByteArray());
}

QTEST_GUILESS_MAIN(TestKivDaemonHostParts)
#include "tst_kivdaemonhostparts.moc"
