/*
 * Tests the run manager directly, without the exported functions, together with the endpoint
 * parser and the discovery window it is built on. The two parts are checked alone with plain
 * values and a hand-moved clock. The other tests publish texts in shared memory blocks, start a
 * worker thread that reads them, and watch what arrives at a fake daemon or at a listener under
 * another user id. Where something must not happen there is nothing to wait for, so these tests
 * count the worker's passes instead. A run manager is local to its test and ends before cleanup
 * releases the blocks.
 */
#include "fakedaemon.h"
#include "kivdaemonconnectrunmgr.h"
#include "kivdaemonconnector.h"
#include "kivdaemonconnectendpoint.h"
#include "kivdiscoverwindow.h"
#include "logcapture.h"
#include "passcounting.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "stranger.h"

#include <QCoreApplication>
#include <QtTest>

#include <cstdio>
#include <memory>

#include <fcntl.h>

using namespace KivDaemonConnectLib;
using KivQtCommonLib::QtSharedMemoryHelper;

namespace {

// Serves two ends: readBlock returns it when there is no readable block, and the endpointText rows
// use it to stand for a failed read. It must differ from any text a block holds in these tests.
const QString kFailedRead = QStringLiteral("<failed>");

QString topologyText(const QStringList &dids, const QString &method = QStringLiteral("get.topology"))
{
    QJsonArray nodes;
    for (const QString &did : dids)
        nodes.append(QJsonObject{{"did", did}, {"name", "light " + did}, {"power", "on"}});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"id", 1}, {"method", method}, {"nodes", nodes}})
                                 .toJson(QJsonDocument::Compact));
}

// Keeps a missing block apart from an empty one, which
// instanceMadeWithFalseNeverWritesTheDiscoveryBlock needs in order to show that the block was
// never made.
QString readBlock(const QString &name)
{
    QtSharedMemoryHelper block(name);
    QString text;
    QString error;
    return block.getSharedMemory(text, error, true) ? text : kFailedRead;
}

// A listener of another user on a loopback port, in a child process: it accepts every connection
// and counts what it is sent. Its totals come when the test lets it end.
class ForeignListener
{
public:
    // Two pipes link parent and child. Nothing is written to the control pipe; closing it tells
    // the child to end. The report pipe carries the port first and the totals last.
    bool start()
    {
        int control[2];
        int report[2];
        if (::pipe2(control, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0)
            return false;
        // The child has to close its own copy of the control pipe's write end. With that copy
        // open, the parent's close would not hang up the pipe and the listener would never end.
        // The parent likewise gives up the report pipe's write end below, so that a child that
        // dies early gives end of file and not an endless read.
        const bool started = stranger.start([&control, &report] {
            ::close(control[1]);
            ::close(report[0]);
            return listen(control[0], report[1]);
        });
        ::close(control[0]);
        ::close(report[1]);
        controlFd = control[1];
        reportFd = report[0];
        quint16 port = 0;
        // The read blocks until the child has reported, which it does only after listen succeeded,
        // so a true result means that connections are already possible. A child that failed closes
        // the pipe and the short read gives false.
        return started && ::read(reportFd, &port, sizeof port) == ssize_t(sizeof port) && (listenPort = port) != 0;
    }

    // Ends the listener: "connections bytes".
    QByteArray totals()
    {
        ::close(controlFd);
        // One byte of the zeroed buffer is never filled, so the text stays terminated.
        char text[64] = {};
        // Waits until the child writes its totals or exits. An exit without totals reads nothing
        // and returns an empty array, which then fails the caller's check for two parts. Both
        // descriptors are closed here, so this may be called once only.
        const ssize_t got = ::read(reportFd, text, sizeof text - 1);
        ::close(reportFd);
        stranger.waitForExit(10000);
        return got > 0 ? QByteArray(text, int(got)) : QByteArray();
    }

    quint16 port() const { return listenPort; }

private:
    // Runs in the child, and its result becomes the child's outcome: 0 for a normal end, 2 when
    // the socket could not be set up, 3 when the port could not be reported, 4 when poll failed, 5
    // when the totals could not be written.
    static int listen(int control, int report)
    {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the system picks a free one at bind; getsockname then tells which.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(server, 16) != 0
            || ::getsockname(server, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return 2;
        const quint16 port = ntohs(address.sin_port);
        if (::write(report, &port, sizeof port) != ssize_t(sizeof port))
            return 3;
        long connections = 0;
        long bytes = 0;
        // Fixed room: the forked copy of a threaded process does not allocate.
        pollfd watched[64] = {{control, POLLIN, 0}, {server, POLLIN, 0}};
        // Slots 0 and 1 are fixed, the control pipe and the listening socket. Peers take slots 2
        // to 63, so 62 fit at once; one more would be accepted, closed and left out of the count.
        nfds_t count = 2;
        for (;;) {
            if (::poll(watched, count, -1) < 0)
                return 4;
            // poll reports a hang-up even though only POLLIN was asked for, so the parent's close
            // is enough to get here.
            if (watched[0].revents != 0)
                break;
            // One connection is taken per round. If more are waiting, the next poll returns at
            // once for them.
            if (watched[1].revents & POLLIN) {
                const int peer = ::accept(server, nullptr, nullptr);
                if (peer >= 0 && count < 64) {
                    ++connections;
                    // The new slot starts with revents 0, so the loop below skips it in this round
                    // and does not block in read on a socket that poll has not looked at yet.
                    watched[count++] = {peer, POLLIN, 0};
                } else if (peer >= 0) {
                    ::close(peer);
                }
            }
            for (nfds_t i = 2; i < count; ++i) {
                if (watched[i].revents == 0)
                    continue;
                char buffer[4096];
                const ssize_t got = ::read(watched[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    bytes += got;
                } else {
                    ::close(watched[i].fd);
                    // The last slot moves into the gap and i steps back so that the moved peer is
                    // still looked at. With count 5 and slot 2 closed, slot 4 goes to slot 2,
                    // count becomes 4, and the loop visits slot 2 again. Without the step back
                    // that peer would miss its turn.
                    watched[i--] = watched[--count];
                }
            }
        }
        char text[64];
        const int size = std::snprintf(text, sizeof text, "%ld %ld", connections, bytes);
        return ::write(report, text, size_t(size)) == size ? 0 : 5;
    }

    KivTest::Stranger stranger;
    int controlFd = -1;
    int reportFd = -1;
    quint16 listenPort = 0;
};

using CountingRunMgr = KivTest::PassCounting<KivDaemonConnectRunMgr>;

// Waits until `checks` more connection checks have run; false when the worker stalls.
bool waitForChecks(CountingRunMgr &runMgr, int checks)
{
    // A pass is a check, but for the first pass, which only waits for the first check.
    return runMgr.waitForPasses(checks + 1);
}

// Copies what each callback brings, under a mutex because the callback may run on the worker's
// side while the test thread polls count().
class RelayClient : public Tavrimel::IKivDaemonRequestClient
{
public:
    void onRequestResult(const char *key, const char *, const char *json) override
    {
        QMutexLocker locker(&mutex);
        // The key has a fixed length and is not read as a terminated string, unlike the reply.
        keys.append(QByteArray(key, KivDaemonConnector::KeyLength));
        replies.append(QByteArray(json));
    }
    int count()
    {
        QMutexLocker locker(&mutex);
        return replies.size();
    }
    // The tests read keys and replies without it only once count() has shown the single reply they
    // expect, when no further callback is due.
    QMutex mutex;
    QByteArrayList keys;
    QByteArrayList replies;
};

} // namespace

class TestConnectRunMgr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void endpointText_data();
    void endpointText();
    void discoverWindow();

    void connectsSendsAndCopiesTheTopology();
    void relaysOverTheConnection();
    void followsAPortChangeAndDropsALostEndpoint();
    void refusesAnEndpointOffThisMachine();
    void refusesAListenerOfAnotherUser();
    void topologyBeforeAnyReadAndAfterAWrongMethod();
    void discoveryWindowReachesTheBlock();
    void instanceMadeWithFalseNeverWritesTheDiscoveryBlock();
    void stoppingDisposesTheConnector();

private:
    std::unique_ptr<CountingRunMgr> startRunMgr(bool writeDiscoverState, KivDiscoverWindow::Clock clock = {});
    void publish(std::unique_ptr<QtSharedMemoryHelper> &block, const QString &name, const QString &text);

    LogCapture logs;
    // The base settings shared by the tests. startRunMgr works on a copy, so what one test adds
    // does not reach the next.
    KivDaemonConnectSettings settings;
    std::unique_ptr<QtSharedMemoryHelper> endpointBlock;
    std::unique_ptr<QtSharedMemoryHelper> topologyBlock;
};

void TestConnectRunMgr::initTestCase()
{
    QVERIFY(logs.start());
    // The process id in the block names keeps this run apart from a real daemon and from other
    // runs at the same time. No private IPC namespace is needed for that here, as the names can be
    // set.
    const QString suffix = QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
    settings.tcpPortBlock += suffix;
    settings.topologyBlock += suffix;
    settings.discoverStateBlock += suffix;
    settings.passMs = 2;
    settings.connectorRetryPauseMs = 50;
}

void TestConnectRunMgr::init() { logs.clear(); }

void TestConnectRunMgr::cleanup()
{
    endpointBlock.reset();
    topologyBlock.reset();
}

// The returned pointer owns a worker that is already running, and resetting it stops the worker. A
// clock that refers to a local variable needs that variable declared before the pointer, so that
// it is destroyed later.
std::unique_ptr<CountingRunMgr> TestConnectRunMgr::startRunMgr(bool writeDiscoverState, KivDiscoverWindow::Clock clock)
{
    KivDaemonConnectSettings own = settings;
    // Left empty by the tests that do not care about the time.
    own.discoverClock = std::move(clock);
    auto runMgr = std::make_unique<CountingRunMgr>(writeDiscoverState, own);
    runMgr->start(QThread::InheritPriority);
    return runMgr;
}

void TestConnectRunMgr::publish(std::unique_ptr<QtSharedMemoryHelper> &block, const QString &name, const QString &text)
{
    // The helper is made on first use, so later calls overwrite the same block and the name then
    // has no effect. This is how a test changes the endpoint or topology under a running worker.
    if (!block)
        block = std::make_unique<QtSharedMemoryHelper>(name);
    QString error;
    QVERIFY2(block->setSharedMemory(text, error), qPrintable(error));
}

// Each row feeds a sequence of reads to one endpoint and gives the state after the last. Text that
// does not split at the colons into exactly two parts counts as a failure, like a read that
// failed. Two parts reset the count even if the address or port is unusable, and an unusable one
// leaves the endpoint as it was.
void TestConnectRunMgr::endpointText_data()
{
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("failures");

    // Ten is the largest number of failures in a row that still keeps the endpoint.
    QStringList tenFailures;
    for (int i = 0; i < 10; ++i)
        tenFailures << kFailedRead;
    QTest::newRow("good") << QStringList{"127.0.0.1:6001"} << "127.0.0.1" << 6001 << 0;
    QTest::newRow("other loopback address") << QStringList{"127.0.0.2:6001"} << "127.0.0.2" << 6001 << 0;
    QTest::newRow("one part") << QStringList{"127.0.0.1"} << "" << 0 << 1;
    // Three colons make four parts, so this counts as a failure and not as a bad address.
    QTest::newRow("IPv6 text has more parts") << QStringList{"::1:6001"} << "" << 0 << 1;
    QTest::newRow("empty port: two parts") << QStringList{"127.0.0.1:"} << "" << 0 << 0;
    QTest::newRow("bad address: two parts") << QStringList{"abc:6001"} << "" << 0 << 0;
    // The largest port is 65535. The text has two parts, so the count stays 0.
    QTest::newRow("port beyond 16 bits") << QStringList{"127.0.0.1:70000"} << "" << 0 << 0;
    QTest::newRow("bad port keeps the endpoint") << QStringList{"127.0.0.1:6001", "127.0.0.1:0"} << "127.0.0.1" << 6001 << 0;
    // The failed read and the one-part text bring the count to 2; the two parts of the last text
    // take it back to 0 although the port is empty.
    QTest::newRow("failure count reset by two parts") << QStringList{kFailedRead, "x", "127.0.0.1:"} << "" << 0 << 0;
    QTest::newRow("port change") << QStringList{"127.0.0.1:6001", "127.0.0.1:6002"} << "127.0.0.1" << 6002 << 0;
    QTest::newRow("ten failures then a good read")
        << QStringList{"127.0.0.1:6001"} + tenFailures + QStringList{"127.0.0.1:6001"} << "127.0.0.1" << 6001 << 0;
    QTest::newRow("ten failures keep the endpoint") << QStringList{"127.0.0.1:6001"} + tenFailures << "127.0.0.1" << 6001 << 10;
    // Ten failed reads and one text with a single part make eleven: both kinds share one count,
    // and passing ten clears address and port.
    QTest::newRow("eleven failures clear it")
        << QStringList{"127.0.0.1:6001"} + tenFailures + QStringList{"127.0.0.1"} << "" << 0 << 11;
    QTest::newRow("address off this machine refused") << QStringList{"192.168.1.20:6001"} << "" << 0 << 0;
    QTest::newRow("refused address keeps the endpoint") << QStringList{"127.0.0.1:6001", "10.0.0.1:6001"} << "127.0.0.1" << 6001 << 0;
}

void TestConnectRunMgr::endpointText()
{
    QFETCH(QStringList, reads);
    QFETCH(QString, ip);
    QFETCH(int, port);
    QFETCH(int, failures);
    // Starts with no address, port 0 and no failures, which is what the rows with an empty result
    // come back to or never leave.
    KivDaemonConnectEndpoint endpoint;
    for (const QString &read : reads) {
        if (read == kFailedRead)
            endpoint.applyFailedRead(QStringLiteral("no block"));
        else
            endpoint.applyText(read);
    }
    QCOMPARE(endpoint.ip(), ip);
    QCOMPARE(int(endpoint.port()), port);
    QCOMPARE(endpoint.failCount(), failures);
}

// The clock counts milliseconds while open() takes seconds. The end of the window still belongs to
// it.
void TestConnectRunMgr::discoverWindow()
{
    qint64 now = 1000;
    KivDiscoverWindow window([&now]() { return now; });
    QCOMPARE(window.takeState(), 0);
    QVERIFY(!window.open(0));
    QVERIFY(!window.open(-5));
    QCOMPARE(window.takeState(), 0);
    QVERIFY(window.open(10));
    QCOMPARE(window.takeState(), 1);
    // Opened at 1000 for 10 seconds, the window reaches to 11000, and that is the time now. One
    // millisecond later it is over.
    now += 10000;
    QCOMPARE(window.takeState(), 1);
    now += 1;
    QCOMPARE(window.takeState(), 0);
    // The takeState call that found the window expired also cleared its length.
    QCOMPARE(window.lengthMs(), 0);
    // Opened at 11001, this window would end at 12001. The second opening at 11501 moves the end
    // to 13501, so at 13001 the state is still 1.
    QVERIFY(window.open(1));
    now += 500;
    QVERIFY(window.open(2)); // a new opening restarts the window with its own length
    now += 1500;
    QCOMPARE(window.takeState(), 1);
}

void TestConnectRunMgr::connectsSendsAndCopiesTheTopology()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publish(endpointBlock, settings.tcpPortBlock, daemon.endpointText());
    publish(topologyBlock, settings.topologyBlock, topologyText({"a", "b"}));
    auto runMgr = startRunMgr(false);

    QTRY_VERIFY(runMgr->isConnecting());
    QCOMPARE(runMgr->daemonIp(), QStringLiteral("127.0.0.1"));
    QCOMPARE(runMgr->daemonPort(), daemon.port());
    QList<Tavrimel::TavrimelInfo> lights;
    // Connection and topology come from separate blocks, so one being ready says nothing about the
    // other, and each has its own wait.
    QTRY_VERIFY(runMgr->getTavrimelTopology(lights));
    QCOMPARE(lights.size(), 2);
    QCOMPARE(lights[1].getDid(), std::string("b"));
    QVERIFY(lights[1].getActionInfo(0)->getPower());

    runMgr->setPower("a", Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, true, Tavrimel::ETAVRIMEL_EFFECT_SMOOTH, 300);
    runMgr->setBright("a", Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, 20, Tavrimel::ETAVRIMEL_EFFECT_SMOOTH, 300);
    QTRY_COMPARE(daemon.lines.size(), 2);
    // The ids count from 1 on this connection and follow the order of the calls.
    QCOMPARE(daemon.lines[0], QByteArray(R"({"id":1,"method":"set_power","nodes":[{"did":"a","params":["on","smooth",300]}]})"));
    QCOMPARE(daemon.lines[1], QByteArray(R"({"id":2,"method":"set_bright","nodes":[{"did":"a","params":[20,"smooth",300]}]})"));
    // Both requests went over one connection that stayed open.
    QCOMPARE(daemon.connections, 1);

    // A new topology replaces the copy as a whole.
    publish(topologyBlock, settings.topologyBlock, topologyText({"c"}));
    // The size is part of the condition because the old copy goes on answering true until the
    // worker has read the new text. The call replaces the list it is given, so the same one can be
    // used again and again.
    QTRY_VERIFY(runMgr->getTavrimelTopology(lights) && lights.size() == 1);
    QCOMPARE(lights[0].getDid(), std::string("c"));
    // So does an earlier one published again.
    publish(topologyBlock, settings.topologyBlock, topologyText({"a", "b"}));
    // Going back to a text seen before has to work as well: a change is measured against the
    // latest copy, not against all earlier ones.
    QTRY_VERIFY(runMgr->getTavrimelTopology(lights) && lights.size() == 2);
    QCOMPARE(lights[0].getDid(), std::string("a"));
}

void TestConnectRunMgr::relaysOverTheConnection()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publish(endpointBlock, settings.tcpPortBlock, daemon.endpointText());
    auto runMgr = startRunMgr(false);
    QTRY_VERIFY(runMgr->isConnecting());

    RelayClient client;
    char key[KivDaemonConnector::KeyLength];
    // The caller's id 41 goes out as 1, the connection's own number, and comes back as 41 in the
    // reply.
    QVERIFY(runMgr->sendKivRequest_JsonValue(&client, R"({"did":"a","id":41,"method":"get_prop","params":["power"]})", key));
    QTRY_COMPARE(daemon.lines.size(), 1);
    QCOMPARE(daemon.request(0).value("id").toInt(), 1);
    // The reply arrives in two pieces, the first holding a whole nested object.
    const QJsonObject request = daemon.request(0);
    daemon.reply(request, QJsonObject{{"result", QJsonArray{QJsonObject{{"id", 9}, {"method", "get_prop"}}}}});
    // The nested object carries an id and a method of its own. Taking it for the reply would
    // deliver too early or with the wrong id; the text compared below shows it passed through
    // unchanged.
    QTRY_COMPARE(client.count(), 1);
    // The key filled in when the request was sent is the one handed to the callback, which lets a
    // caller match a reply to its request.
    QCOMPARE(client.keys[0], QByteArray(key, KivDaemonConnector::KeyLength));
    QCOMPARE(client.replies[0], QByteArray(R"({"id":41,"method":"get_prop","result":[{"id":9,"method":"get_prop"}]})" "\r\n"));
}

void TestConnectRunMgr::followsAPortChangeAndDropsALostEndpoint()
{
    FakeDaemon first;
    FakeDaemon second;
    QVERIFY(first.listen());
    QVERIFY(second.listen());
    publish(endpointBlock, settings.tcpPortBlock, first.endpointText());
    publish(topologyBlock, settings.topologyBlock, topologyText({"a", "b"}));
    auto runMgr = startRunMgr(false);
    QTRY_COMPARE(first.connections, 1);
    QList<Tavrimel::TavrimelInfo> lights;
    // The topology has to be read while there is a connection, or there would be no last copy to
    // check at the end.
    QTRY_VERIFY(runMgr->getTavrimelTopology(lights));

    publish(endpointBlock, settings.tcpPortBlock, second.endpointText());
    QTRY_COMPARE(second.connections, 1);
    // The old connection must be closed as well, not left open beside the new one.
    QTRY_COMPARE(first.disconnections, 1);
    QCOMPARE(runMgr->daemonPort(), second.port());
    QTRY_VERIFY(runMgr->isConnecting());

    // The block goes away: after more than ten failed reads the connector is dropped.
    endpointBlock.reset();
    // The long timeout covers the eleven failed reads that it takes to clear the endpoint.
    QTRY_VERIFY_WITH_TIMEOUT(!runMgr->isConnecting(), 30000);
    QTRY_COMPARE(second.disconnections, 1);
    QCOMPARE(runMgr->daemonPort(), quint16(0));
    // With no connector there is nothing to hand to the function, and the result says so.
    QVERIFY(!runMgr->useConnector([](KivDaemonConnector &) {}));
    // Requests without a connector are dropped.
    const int sent = second.lines.size();
    runMgr->setPower("a", Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, false, Tavrimel::ETAVRIMEL_EFFECT_SUDDEN, 0);
    // The marked first byte shows that a refused request leaves the caller's key as it was.
    char key[KivDaemonConnector::KeyLength] = {'k'};
    RelayClient client;
    QVERIFY(!runMgr->sendKivRequest_JsonValue(&client, R"({"id":1,"method":"get_prop"})", key));
    QCOMPARE(key[0], 'k');
    // Can be checked without waiting, as the second daemon has already seen its connection close.
    QCOMPARE(second.lines.size(), sent);
    // The last copy of the topology outlives the connector.
    topologyBlock.reset();
    // The topology block has just been released, so this answer can only come from the copy in
    // memory.
    QVERIFY(runMgr->getTavrimelTopology(lights));
    QCOMPARE(lights.size(), 2);
}

void TestConnectRunMgr::refusesAnEndpointOffThisMachine()
{
    publish(endpointBlock, settings.tcpPortBlock, QStringLiteral("192.168.1.20:6001"));
    auto runMgr = startRunMgr(false);
    // A refusal leaves no event to wait for. Three more checks give the worker time to have
    // connected if it were going to.
    QVERIFY(waitForChecks(*runMgr, 3));
    QVERIFY(!runMgr->isConnecting());
    QVERIFY(runMgr->daemonIp().isEmpty());
    QCOMPARE(runMgr->daemonPort(), quint16(0));
}

// Another user listened on the endpoint's port first: the connection is refused before anything
// is sent on it, and the refusal is logged once however often it is tried again.
void TestConnectRunMgr::refusesAListenerOfAnotherUser()
{
    // Acting as another user takes root, so the test is skipped without it and not failed.
    if (!KivTest::canActAsStranger())
        QSKIP("needs root to listen as another user");
    ForeignListener stranger;
    QVERIFY2(stranger.start(), "the listener of another user did not start");
    const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(stranger.port());
    publish(endpointBlock, settings.tcpPortBlock, endpoint);
    auto runMgr = startRunMgr(false);
    // True already at this stage, although the listener at the other end will be refused: it does
    // not mean that the peer was accepted.
    QTRY_VERIFY(runMgr->isConnecting());
    // Gives the connector something to send, so that the zero bytes checked at the end mean that a
    // request was held back.
    runMgr->useConnector([](KivDaemonConnector &c) {
        c.setPower("a", Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, true, Tavrimel::ETAVRIMEL_EFFECT_SMOOTH, 300);
    });
    const QString refusal = QStringLiteral("held by uid %1").arg(KivTest::StrangerUid);
    QTRY_COMPARE(logs.count(refusal, QtLog::LevelError), 1);
    // Tried again after the rest, and refused again without a second notice.
    const QString connected = QStringLiteral("TCPClient peer[%1] [connected]").arg(endpoint);
    // Two connected lines show that a second attempt really reached the listener. Only then does a
    // single refusal in the log prove that the notice is not repeated.
    QTRY_VERIFY(logs.count(connected, QtLog::LevelWarn) >= 2);
    // Ends the attempts before the totals are taken, so no new connection can come while the
    // listener shuts down.
    runMgr.reset();
    const QList<QByteArray> totals = stranger.totals().split(' ');
    QCOMPARE(totals.size(), 2);
    QVERIFY2(totals[0].toInt() >= 1, totals[0].constData());
    QCOMPARE(totals[1], QByteArray("0"));
    // Counted again now that the worker has ended, to cover attempts made after the first count.
    QCOMPARE(logs.count(refusal, QtLog::LevelError), 1);
}

void TestConnectRunMgr::topologyBeforeAnyReadAndAfterAWrongMethod()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publish(endpointBlock, settings.tcpPortBlock, daemon.endpointText());
    auto runMgr = startRunMgr(false);
    // Starts with one entry to show that a running manager without a topology empties the list as
    // well as answering false.
    QList<Tavrimel::TavrimelInfo> lights{Tavrimel::TavrimelInfo()};
    QVERIFY(!runMgr->getTavrimelTopology(lights));
    QVERIFY(lights.isEmpty());
    QCOMPARE(logs.count(QStringLiteral("getTavrimelTopology failed : light toplogy not inited"), QtLog::LevelError), 1);
    // After two checks the worker has had its chance to look for the topology block, which is not
    // published yet, so the answer stays false.
    QVERIFY(waitForChecks(*runMgr, 2));
    QVERIFY(!runMgr->getTavrimelTopology(lights));

    // A readable text with another method counts as a topology that was read: the answer turns
    // true, but the node "a" in it is not taken over.
    publish(topologyBlock, settings.topologyBlock, topologyText({"a"}, QStringLiteral("set.toplogy")));
    QTRY_VERIFY(runMgr->getTavrimelTopology(lights));
    QVERIFY(lights.isEmpty());

    // A stopped run manager answers false and leaves the list alone.
    runMgr->stop();
    lights.append(Tavrimel::TavrimelInfo());
    QVERIFY(!runMgr->getTavrimelTopology(lights));
    QCOMPARE(lights.size(), 1);
}

void TestConnectRunMgr::discoveryWindowReachesTheBlock()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publish(endpointBlock, settings.tcpPortBlock, daemon.endpointText());
    publish(topologyBlock, settings.topologyBlock, topologyText({"a"}));
    // Atomic because the worker thread calls the clock while the test moves it.
    std::atomic<qint64> now{0};
    auto runMgr = startRunMgr(true, [&now]() { return now.load(); });
    QTRY_COMPARE(readBlock(settings.discoverStateBlock), QStringLiteral("0"));

    QVERIFY(!runMgr->openDiscoverWindow(0));
    QVERIFY(runMgr->openDiscoverWindow(10));
    QTRY_COMPARE(readBlock(settings.discoverStateBlock), QStringLiteral("1"));
    now = 10000;
    // The block already holds "1", so comparing at once would prove nothing. Two checks at time
    // 10000 would have written "0" if the end did not belong to the window.
    QVERIFY(waitForChecks(*runMgr, 2));
    QCOMPARE(readBlock(settings.discoverStateBlock), QStringLiteral("1"));
    now = 10001;
    QTRY_COMPARE(readBlock(settings.discoverStateBlock), QStringLiteral("0"));
}

void TestConnectRunMgr::instanceMadeWithFalseNeverWritesTheDiscoveryBlock()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publish(endpointBlock, settings.tcpPortBlock, daemon.endpointText());
    publish(topologyBlock, settings.topologyBlock, topologyText({"a"}));
    auto runMgr = startRunMgr(false);
    // Opening succeeds even on an instance that does not write the block; only the writing is left
    // out.
    QVERIFY(runMgr->openDiscoverWindow(10));
    QList<Tavrimel::TavrimelInfo> lights;
    // Having a topology shows that the worker has got as far as reading blocks, so the checks
    // counted next are ordinary ones.
    QTRY_VERIFY(runMgr->getTavrimelTopology(lights));
    QVERIFY(waitForChecks(*runMgr, 3));
    // Also relies on the block of the previous test having gone together with its run manager,
    // since both use the same name.
    QCOMPARE(readBlock(settings.discoverStateBlock), kFailedRead);
}

void TestConnectRunMgr::stoppingDisposesTheConnector()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publish(endpointBlock, settings.tcpPortBlock, daemon.endpointText());
    auto runMgr = startRunMgr(false);
    QTRY_COMPARE(daemon.connections, 1);
    // Only the destructor runs here, with no stop() before it, so destruction alone must end the
    // worker and close the connection.
    runMgr.reset();
    QTRY_COMPARE(daemon.disconnections, 1);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestConnectRunMgr)
#include "tst_connectrunmgr.moc"
