// The daemon host end to end in the test LAN: simulated lights on the lights' side, the host
// and this test (in the connection library's place) on the daemon's side.

#include "daemonhost.h"
#include "helperprocess.h"
#include "lightsimulator.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "stranger.h"

#include <QtTest>

#include <memory>

using KivTest::DaemonClient;
using KivTest::DaemonHost;

// Qt Test runs the slots in the order declared, and they build on each other: registration, then
// the scene with brightness 40, then the property reads, then the silenced light, then the
// restart. One host, one client and one list of dids serve them, so moving a slot changes what the
// later ones find.
class TestKivDaemonServiceE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void endpointIsPublished();
    void discoveryShowsUnregisteredLights();
    void registeredLightsBecomeReady();
    void commandsReachTheLight();
    void strangerChangesNothing();
    void propertyReadIsAnsweredLater();
    void framingOnOneConnection();
    void silencedLightDropsOut();
    void registrationSurvivesRestart();
    void endsWithItsParent();
    void servesWhenAnotherUserHoldsThePort();

private:
    QStringList readyDids();
    bool allShownConnected();
    bool connectClient();

    // Passed to each host.start(), so what one host stores here is what the next one can find
    // after a restart.
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    DaemonHost host;
    std::unique_ptr<DaemonClient> client;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> discoverWindow;
    // Another user's programs, holding the block names of the suite with values of their own.
    std::vector<std::unique_ptr<ShmTest::HelperProcess>> strangerBlocks;
    // In the simulator's order. Index 0 is registered and gets the commands, index 1 is registered
    // and later silenced, index 2 stays unregistered.
    QStringList dids;
};

// Asks over TCP, unlike publishedTopology(), which needs no client. The dids keep the order of the
// reply, and a reply without nodes gives an empty list. Callers that compare whole lists therefore
// depend on the order as well.
QStringList TestKivDaemonServiceE2E::readyDids()
{
    QStringList ready;
    const QJsonObject reply = client->request({{"method", "get.topology"}});
    for (const QJsonValue &node : reply.value("nodes").toArray())
        ready << node.toObject().value("did").toString();
    return ready;
}

// Reads the published topology, where unregistered lights appear too. A missing "connected" counts
// as false. With dids empty the loop would pass at once, so initTestCase() has to fill the list
// first.
bool TestKivDaemonServiceE2E::allShownConnected()
{
    const auto nodes = DaemonHost::publishedTopology();
    for (const QString &did : qAsConst(dids)) {
        if (!nodes.contains(did) || !nodes[did].value("connected").toBool())
            return false;
    }
    return true;
}

// The address is read from the block at each call, so the same code serves after a restart and
// when the host listens on another port. Any earlier client is replaced.
bool TestKivDaemonServiceE2E::connectClient()
{
    client = std::make_unique<DaemonClient>();
    return client->connectTo(QString::fromUtf8(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT"))));
}

// Order matters here: the foreign blocks are held before the host starts, so it has to publish in
// spite of them, and the lights run before their dids are asked for.
void TestKivDaemonServiceE2E::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(home.isValid());
    if (ShmTest::canRunAsNobody()) {
        // Values the host would not publish itself: port 1 instead of 25255, and a light "0xfake".
        // Whichever block a reader gets can thus be told from its content.
        const QList<QPair<QString, QString>> squatted{
            {QStringLiteral("KIVDAEMON_TCP_PORT"), QStringLiteral("127.0.0.1:1")},
            {QStringLiteral("KIV_GETTOPOlOGY"),
             QStringLiteral(R"({"id":1,"method":"get.topology","nodes":[{"did":"0xfake","name":"FAKE Hall bulb",)"
                            R"("connected":true,"registered":true}]})")},
            {QStringLiteral("KIV_DISCOVER_STATE"), QStringLiteral("1")}};
        for (const auto &block : squatted) {
            strangerBlocks.push_back(std::make_unique<ShmTest::HelperProcess>());
            ShmTest::HelperProcess &holder = *strangerBlocks.back();
            QVERIFY(holder.startHelper({QStringLiteral("hold"), block.first}, true));
            // The helper says "ready" before it is given the write command. It stays in
            // strangerBlocks afterwards, so the names are still held through the later restarts.
            QCOMPARE(holder.nextLine(), QStringLiteral("ready"));
            const QString written = holder.command(QStringLiteral("write ") + block.second);
            QVERIFY2(written.startsWith(QLatin1String("ok ")), qPrintable(written));
        }
    }
    QVERIFY2(lights.start({QStringLiteral("--lights"), QStringLiteral("3")}, home.filePath(QStringLiteral("records"))),
             qPrintable(lights.lastError()));
    for (int i = 0; i < lights.lights(); ++i)
        dids << lights.describe(i).value("did").toString();
    QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));
    QVERIFY(connectClient());
}

// The client goes before the host it is connected to, and the lights go last, so the host does not
// outlive them.
void TestKivDaemonServiceE2E::cleanupTestCase()
{
    client.reset();
    QVERIFY2(host.stop(), qPrintable(host.lastError()));
    QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
}

void TestKivDaemonServiceE2E::endpointIsPublished()
{
    QCOMPARE(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT")), QByteArray("127.0.0.1:25255"));
    QVERIFY(DaemonHost::readBlock(QStringLiteral("KIV_GETTOPOlOGY")).contains("\"nodes\""));
    // Fails if a reader were given the other user's block, since that is the one place the id
    // comes from.
    QVERIFY(!DaemonHost::publishedTopology().contains(QStringLiteral("0xfake")));
    // The method the host takes is spelled "set.toplogy", as the later slots send it. This
    // spelling has to be answered as unsupported, not ignored.
    const QJsonObject reply = client->request({{"method", "set.topology"}, {"nodes", QJsonArray{}}});
    QCOMPARE(reply.value("result").toString(), QStringLiteral("unsupport method"));

    // A second host finds the port taken and ends without touching what the first published.
    DaemonHost second;
    QVERIFY(!second.start(home.path()));
    // start() already returned false; the process itself must also end, within 10 s and with code
    // 1, and the first host's endpoint must still be readable after that.
    QTRY_COMPARE_WITH_TIMEOUT(second.handle().state(), QProcess::NotRunning, 10000);
    QCOMPARE(second.handle().exitCode(), 1);
    QCOMPARE(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT")), QByteArray("127.0.0.1:25255"));
}

void TestKivDaemonServiceE2E::discoveryShowsUnregisteredLights()
{
    // The connection library's discovery window: "1" while it is open.
    discoverWindow = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_DISCOVER_STATE"));
    QString error;
    QVERIFY2(discoverWindow->createSharedMemory(5, error) && discoverWindow->setSharedMemory("1", error), qPrintable(error));

    // All three lights have to be listed and connected before the fields are compared, because the
    // topology is published step by step as lights answer.
    QTRY_VERIFY_WITH_TIMEOUT(allShownConnected(), 30000);
    const auto nodes = DaemonHost::publishedTopology();
    for (const QString &did : qAsConst(dids)) {
        QCOMPARE(nodes[did].value("registered").toBool(), false);
        QCOMPARE(nodes[did].value("ip").toString().left(8), QStringLiteral("10.77.0."));
    }
    // The same lights are in the published topology, but get.topology over TCP leaves them out
    // while they are unregistered.
    QVERIFY(readyDids().isEmpty());
}

void TestKivDaemonServiceE2E::registeredLightsBecomeReady()
{
    // Only the first light gets "allowctrl". registrationSurvivesRestart() expects that 1 again
    // from the stored state.
    const QJsonObject reply = client->request(
        {{"method", "set.toplogy"},
         {"nodes", QJsonArray{QJsonObject{{"did", dids[0]}, {"registered", true}, {"allowctrl", 1}},
                              QJsonObject{{"did", dids[1]}, {"registered", true}}}}});
    QCOMPARE(reply.value("result").toString(), QStringLiteral("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(readyDids() == (QStringList{dids[0], dids[1]}), 30000);

    QString error;
    // The window is closed once both lights are ready and is not opened again in this suite, which
    // is why the third light is missing after the restart.
    QVERIFY2(discoverWindow->setSharedMemory("0", error), qPrintable(error));
    const auto nodes = DaemonHost::publishedTopology();
    QCOMPARE(nodes[dids[0]].value("registered").toBool(), true);
    QCOMPARE(nodes[dids[0]].value("allowctrl").toInt(), 1);
    QCOMPARE(nodes[dids[1]].value("registered").toBool(), true);
}

void TestKivDaemonServiceE2E::commandsReachTheLight()
{
    // Taken before anything is sent, so that waitForRecord() looks only at records from here on
    // and cannot match an older one.
    const int from = lights.recordCount(dids[0]);
    QJsonObject reply = client->request(
        {{"method", "set_power"}, {"nodes", QJsonArray{QJsonObject{{"did", dids[0]}, {"params", QJsonArray{"on", "sudden", 0}}}}}});
    QCOMPARE(reply.value("result").toString(), QStringLiteral("ok"));
    reply = client->request({{"method", "set_scene"},
                             {"nodes", QJsonArray{QJsonObject{{"did", dids[0]},
                                                              {"params", QJsonArray{"color", 0x00FF00, 40, 0, "sudden"}}}}}});
    // The id is copied from the reply itself, so any id passes, while every other field must match
    // and no extra field may be present.
    QCOMPARE(reply, (QJsonObject{{"id", reply.value("id")}, {"method", "set_scene"}, {"result", "ok"}}));

    // A set_scene that came in by another way than UDP does not count.
    const auto sceneArrived = [](const QJsonObject &record) {
        return record.value("via").toString() == QLatin1String("udp")
               && record.value("message").toString().contains(QLatin1String("\"set_scene\""));
    };
    QVERIFY2(!lights.waitForRecord(dids[0], sceneArrived, from, 10000).isEmpty(), qPrintable(lights.lastError()));
    // The record and the changed state are waited for separately, since a command that has been
    // received need not have been applied yet.
    QTRY_VERIFY_WITH_TIMEOUT(lights.state(dids[0]).value("main").toObject().value("rgb").toInt() == 0x00FF00, 10000);
    const QJsonObject main = lights.state(dids[0]).value("main").toObject();
    QCOMPARE(main.value("power").toBool(), true);
    QCOMPARE(main.value("bright").toInt(), 40);
}

// Another user on the machine reaches the loopback endpoint: its connection is closed unread, the
// light stays on and registered under its name, and our own client goes on.
void TestKivDaemonServiceE2E::strangerChangesNothing()
{
    if (!KivTest::canActAsStranger())
        QSKIP("needs root to connect as another user");
    const auto line = [](const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact) + "\r\n"; };
    const QJsonArray light{QJsonObject{{"did", dids[0]}, {"params", QJsonArray{"off", "sudden", 0}}}};
    // Three requests that would each leave a trace if they were carried out: power off, the name
    // "FAKE", and the light gone from the registered ones. The checks below look for each of them.
    const QByteArray attack =
        line({{"id", 1}, {"method", "set_power"}, {"nodes", light}})
        + line({{"id", 2}, {"method", "set_name"}, {"nodes", QJsonArray{QJsonObject{{"did", dids[0]}, {"params", QJsonArray{"FAKE"}}}}}})
        + line({{"id", 3}, {"method", "set.toplogy"}, {"nodes", QJsonArray{QJsonObject{{"did", dids[0]}, {"registered", false}}}}});
    const QString endpoint = QString::fromUtf8(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT")));
    const quint16 port = quint16(endpoint.mid(endpoint.lastIndexOf(QLatin1Char(':')) + 1).toUInt());
    KivTest::Stranger stranger;
    QVERIFY(stranger.start([port, attack] { return KivTest::exchangeOnLoopback(port, attack, 10000); }));
    QCOMPARE(stranger.waitForExit(20000), int(KivTest::Closed));

    QTRY_VERIFY_WITH_TIMEOUT(readyDids().contains(dids[0]), 10000);
    const QJsonObject reply = client->request({{"method", "get_prop"}, {"did", dids[0]}, {"params", QJsonArray{"power"}}});
    // Power is checked on both sides, in the daemon's answer and in the simulator's own state, so
    // a stale value in the host cannot hide a change at the light.
    QCOMPARE(reply.value("result").toArray(), (QJsonArray{"on"}));
    const QJsonObject state = lights.state(dids[0]);
    QCOMPARE(state.value("main").toObject().value("power").toBool(), true);
    QVERIFY(state.value("name").toString() != QLatin1String("FAKE"));
    QCOMPARE(DaemonHost::publishedTopology().value(dids[0]).value("registered").toBool(), true);
}

void TestKivDaemonServiceE2E::propertyReadIsAnsweredLater()
{
    const QJsonObject reply = client->request({{"method", "get_prop"}, {"did", dids[0]}, {"params", QJsonArray{"power", "bright"}}});
    QCOMPARE(reply.value("method").toString(), QStringLiteral("get_prop"));
    // Values come back as strings in the order asked for; "40" is the brightness set by
    // commandsReachTheLight().
    QCOMPARE(reply.value("result").toArray(), (QJsonArray{"on", "40"}));

    // By internal id, from the topology.
    const int iid = DaemonHost::publishedTopology()[dids[0]].value("id").toInt();
    // A missing id would read as 0 and make the request below meaningless.
    QVERIFY(iid > 0);
    const QJsonObject byId = client->request({{"method", "get_prop"}, {"iid", iid}, {"params", QJsonArray{"rgb"}}});
    // Colours are answered in decimal: 0x00FF00 becomes "65280".
    QCOMPARE(byId.value("result").toArray(), (QJsonArray{QString::number(0x00FF00)}));
}

void TestKivDaemonServiceE2E::framingOnOneConnection()
{
    // Two requests in one write, a third split across writes, an empty line and a line of garbage.
    client->send("{\"id\":1,\"method\":\"toggle\"}\r\n\r\n{\"id\":2,\"method\":\"gateway_set.prop\"}\r\n{\"id\":3,");
    // Keeps the two halves of the third request in separate writes, so the host has to hold the
    // unfinished line until the rest comes.
    QTest::qWait(100);
    client->send("\"method\":\"discover\",\"params\":{\"ip\":\"224.0.0.1\"}}\r\nno json\r\n");
    QList<QByteArray> lines;
    // Each poll adds the lines that have arrived to those already taken, as the answers may come
    // in several pieces.
    QTRY_VERIFY_WITH_TIMEOUT((lines += client->takeLines(100), lines.size() >= 4), 10000);
    // Five lines were sent and four answers are due, in the order of the requests: the empty line
    // gets none. The garbage is answered without an id, and the multicast address is answered as
    // if no ip had been given.
    QCOMPARE(lines, (QList<QByteArray>{"{\"id\":1,\"method\":\"toggle\",\"result\":\"nodes is empty\"}",
                                       "{\"id\":2,\"method\":\"gateway_set.prop\",\"result\":\"unsupport method\"}",
                                       "{\"id\":3,\"method\":\"discover\",\"result\":\"params not contains ip\"}",
                                       "{\"result\":\"invalid format\"}"}));
}

void TestKivDaemonServiceE2E::silencedLightDropsOut()
{
    // The fault is not lifted afterwards. The restart below relies on this light still being
    // silent.
    QVERIFY2(lights.setFault(dids[1], QStringLiteral("silent")), qPrintable(lights.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(readyDids() == QStringList{dids[0]}, 60000);
}

void TestKivDaemonServiceE2E::registrationSurvivesRestart()
{
    client.reset();
    QVERIFY2(host.stop(), qPrintable(host.lastError()));
    // An orderly stop withdraws the endpoint, so a client reading the block finds nothing instead
    // of a dead address.
    QCOMPARE(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT")), QByteArray());

    QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));
    QVERIFY(connectClient());
    // Only the answering light becomes ready. The silenced one must still be listed as registered
    // but not connected, which shows that its registration came from the home directory and not
    // from a new answer.
    QTRY_VERIFY_WITH_TIMEOUT(readyDids() == QStringList{dids[0]}, 30000);
    const auto nodes = DaemonHost::publishedTopology();
    QVERIFY(nodes.contains(dids[1]));
    QCOMPARE(nodes[dids[1]].value("registered").toBool(), true);
    QCOMPARE(nodes[dids[1]].value("connected").toBool(), false);
    QCOMPARE(nodes[dids[0]].value("allowctrl").toInt(), 1);
    QVERIFY(!nodes.contains(dids[2]));
}

void TestKivDaemonServiceE2E::endsWithItsParent()
{
    client.reset();
    QVERIFY2(host.stop(), qPrintable(host.lastError()));

    // A parent that beats once and then reports an orderly stop, its block still held.
    KivQtCommonLib::QtSharedMemoryHeartBeatSender parent(QStringLiteral("KivE2EParent"), false);
    parent.sendHeartBeat();
    QVERIFY2(host.start(home.path(), {QStringLiteral("-e"), QStringLiteral("-ptavrimel::KivE2EParent")}),
             qPrintable(host.lastError()));
    // The host must still be running some time after the single beat, so that its end below can be
    // put down to the stop message.
    QTest::qWait(1500);
    QCOMPARE(host.handle().state(), QProcess::Running);
    parent.sendStopHeartBeat();
    // Nothing here asks the host to stop except the parent's message. It has to leave normally
    // with code 0 and withdraw the topology block, as after a plain stop.
    QVERIFY(host.handle().waitForFinished(10000));
    QCOMPARE(host.handle().exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.handle().exitCode(), 0);
    QCOMPARE(DaemonHost::readBlock(QStringLiteral("KIV_GETTOPOlOGY")), QByteArray());
}

// Bound without listening, the port still refuses our listener; clients find the host through
// the block wherever it listens.
void TestKivDaemonServiceE2E::servesWhenAnotherUserHoldsThePort()
{
    if (!KivTest::canActAsStranger())
        QSKIP("needs root to bind as another user");
    client.reset();
    host.stop();
    // Carries one byte from the stranger to the test once the port is really held. Starting the
    // host earlier would let it take 25255 itself.
    int bound[2];
    QVERIFY(::pipe(bound) == 0);
    KivTest::Stranger stranger;
    QVERIFY(stranger.start([&bound] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(25255);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return 1;
        const char ready = 'b';
        if (::write(bound[1], &ready, 1) != 1)
            return 2;
        // The socket lives as long as this process, so it must not return after a successful bind.
        for (;;)
            ::pause();
    }));
    ::close(bound[1]);
    pollfd ready {bound[0], POLLIN, 0};
    char byte = 0;
    // The test has closed its own write end, so a stranger that ends early gives end of file:
    // poll() returns, read() yields 0 and the result is false without waiting the full 10 s.
    const bool strangerBound = ::poll(&ready, 1, 10000) == 1 && ::read(bound[0], &byte, 1) == 1;
    ::close(bound[0]);
    QVERIFY2(strangerBound, "the other user did not bind 127.0.0.1:25255 within 10 s");

    QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));
    const QByteArray endpoint = DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT"));
    // Still on loopback but on another port. connectClient() below gets it from the block, which
    // shows that clients need not know 25255.
    QVERIFY2(endpoint.startsWith("127.0.0.1:") && endpoint != "127.0.0.1:25255", endpoint.constData());
    QVERIFY(connectClient());
    QTRY_VERIFY_WITH_TIMEOUT(readyDids().contains(dids[0]), 30000);
    client.reset();
    QVERIFY2(host.stop(), qPrintable(host.lastError()));
}

QTEST_GUILESS_MAIN(TestKivDaemonServiceE2E)
#include "tst_kivdaemonservice_e2e.moc"
