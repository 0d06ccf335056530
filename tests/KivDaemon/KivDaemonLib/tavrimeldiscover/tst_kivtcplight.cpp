/*
 * Runs KivTcpLight sessions against simulated lights and judges them from both ends: by the
 * messages a light recorded and by the values that arrived in the shared record. The simulator is
 * started once from a written configuration, and each test that talks to a light builds a Session,
 * asks for a poll or sends a client's read, and waits for the outcome. Lights keep their records
 * and properties from test to test, so a test notes the record count first and looks only at what
 * came after it. Faults set on a light are cleared after each test. Results are counted through
 * the test thread's event loop, so a test has to wait in a way that runs it.
 */
#include "kivdaemonlib.h"
#include "kivtcplight.h"
#include "lightsimulator.h"
#include "logcapture.h"
#include "requestclient.h"
#include "stranger.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>


using KivDaemonLib::KivTcpLight;
using KivDaemonLib::TAVRIMELREQUESTINFO;
using Tavrimel::TavrimelInfo;

namespace {

// The tests address these lights by position: 0 is plain, 1 has a background light, 2 is a tessel
// and 3 is a tessel with a background light. A new entry belongs at the end, or the indexes and
// the expected property counts no longer fit.
const QJsonArray lightConfigs{
    QJsonObject{{"address", "10.77.0.11"}, {"model", "color"}},
    QJsonObject{{"address", "10.77.0.12"}, {"model", "ceiling"}, {"background", true}},
    QJsonObject{{"address", "10.77.0.13"}, {"model", "tesselgrid"}, {"rotation", 90}, {"topology", QJsonArray{1, 3, 2}}},
    QJsonObject{{"address", "10.77.0.14"}, {"model", "tesselgrid"}, {"background", true}, {"topology", QJsonArray{2}}},
};

// One property session to a simulated light, with the record it shares.
struct Session
{
    Session(const QJsonObject &light, quint16 id, const KivTcpLight::Timing &timing)
    {
        // The id also decides the local port the session binds, 42000 plus the id, so two sessions
        // alive at once need different ids.
        info.setId(id);
        info.setDid(light.value("did").toString().toStdString());
        info.setIp(light.value("address").toString().toStdString());
        info.setPort(quint16(light.value("port").toInt()));
        info.setModel(light.value("model").toString().toStdString());
        info.setSupport(light.value("support").toString().toStdString());
        // Device and light type decide which properties the session polls, so they have to be in
        // the record before the first check.
        const auto types = KivDaemonLib::ParseTavrimelDeviceAndLightType(info.getModel(), info.getSupport());
        info.setDeviceType(types.first);
        info.setLightType(types.second);
        // The shared record is filled before the session is built on it; from here on, info stays
        // as it was and only the shared record changes.
        record->update([this](TavrimelInfo &shared) { shared = info; });
        tcp = std::make_unique<KivTcpLight>(record);
        tcp->setTiming(timing);
        // The signal is connected before the socket starts, so no result is missed. The queued
        // connection through context raises the counter in the test's thread, and only while that
        // thread runs its event loop.
        QObject::connect(tcp.get(), &KivTcpLight::reciveLightPropResult, &context, [this] { ++results; },
                         Qt::QueuedConnection);
        tcp->startSocket();
    }

    // The socket is stopped while the members are still alive. The session object, declared last,
    // is then the first member destroyed, before the counter and the context its signal refers to.
    ~Session() { tcp->stopSocket(); }

    template <typename F> auto read(F f) { return record->read(f); }

    // The record as built; the session reads and writes only the shared one.
    TavrimelInfo info;
    std::shared_ptr<KivDaemonLib::KivLightRecord> record = std::make_shared<KivDaemonLib::KivLightRecord>();
    QObject context;
    // A rising count tells that the record has been updated; tests wait for it before they read
    // values.
    std::atomic<int> results{0};
    std::unique_ptr<KivTcpLight> tcp;
};

TAVRIMELREQUESTINFO clientRequest(KivTest::RequestClient *client, int id, const QString &method)
{
    // The key is derived from the id, so a test can match a reply to its request by either. The
    // client is passed as a bare pointer and has to outlive the session that answers it.
    TAVRIMELREQUESTINFO request;
    request.key = KivTest::requestKey(id);
    request.client = client;
    request.id = id;
    request.method = method;
    return request;
}

bool isPoll(const QJsonObject &record)
{
    if (record.value("via").toString() != QLatin1String("tcp"))
        return false;
    // The recorded message is itself JSON text inside a JSON record, so it is parsed a second
    // time.
    const QJsonObject message = QJsonDocument::fromJson(record.value("message").toString().toUtf8()).object();
    // The strip length property tells a session's own poll from the clients' get_prop reads, none
    // of which ask for it here.
    return message.value("method").toString() == QLatin1String("get_prop")
           && message.value("params").toArray().contains(QStringLiteral("strip_lenth"));
}

// A client's read of this one property over TCP.
bool isReadOf(const QJsonObject &record, const QString &property)
{
    // The parameter list must equal the one property exactly, so a poll that contains the same
    // name among others does not match.
    const QJsonObject message = QJsonDocument::fromJson(record.value("message").toString().toUtf8()).object();
    return record.value("via").toString() == QLatin1String("tcp") && message.value("params").toArray() == QJsonArray{property};
}

} // namespace

class TstKivTcpLight : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    KivTest::LightSimulator lights;
    // Handing out a new id for each session gives it a fixed port of its own, from 42100 up, so it
    // does not meet a port an earlier session has just left.
    quint16 nextId = 100;

    QJsonObject light(int n) { return lights.describe(n); }

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QFile config(dir.filePath("lights.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QJsonDocument(QJsonObject{{"lights", lightConfigs}}).toJson());
        // The file is closed before the simulator starts, since buffered text might otherwise not
        // be on disk when it is read.
        config.close();
        QVERIFY2(lights.start({"--config", config.fileName()}, dir.filePath("records")), qPrintable(lights.lastError()));
    }

    // This runs after a failed test as well, so a fault set there does not reach the next one.
    // Changed light properties are not reset here.
    void cleanup() { QVERIFY(lights.clearFaults()); }

    void cleanupTestCase() { QVERIFY(lights.stop()); }

    void localPortFollowsInternalId_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("port");
        QTest::newRow("1") << 1 << 42001;
        // The highest id with a fixed port: 42000 + 23535 = 65535. One more would give 65536,
        // which does not fit a port number, so the next row expects 0 and the system chooses the
        // port.
        QTest::newRow("23535") << 23535 << 65535;
        QTest::newRow("23536 has no fixed port") << 23536 << 0;
    }

    void localPortFollowsInternalId()
    {
        QFETCH(int, id);
        QFETCH(int, port);
        TavrimelInfo info;
        info.setId(quint16(id));
        info.setIp("10.77.0.11");
        info.setPort(55443);
        auto record = std::make_shared<KivDaemonLib::KivLightRecord>();
        record->update([&info](TavrimelInfo &shared) { shared = info; });
        // No socket is started: the port is worked out from the id in the record alone.
        KivTcpLight tcp(record);
        QCOMPARE(int(tcp.clientport()), port);
    }

    void connectsFromItsFixedPort()
    {
        Session session(light(0), 7, {100, 300});
        // The count is taken before the poll is asked for, so a poll left by an earlier session
        // cannot satisfy the wait.
        const int from = lights.recordCount(0);
        session.tcp->checkLightProp(false);
        const QJsonObject poll = lights.waitForRecord(0, isPoll, from);
        QVERIFY2(!poll.isEmpty(), qPrintable(lights.lastError()));
        // Id 7 gives port 42007, seen here as the sender address the light recorded.
        QVERIFY2(poll.value("from").toString().endsWith(":42007"), qPrintable(poll.value("from").toString()));
    }

    void takenPortFallsBack_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::newRow("bound") << false;
        QTest::newRow("listening") << true;
    }

    // Another user holding the fixed port first costs the session that port, not its light: it
    // connects from a port the system chooses, which the light answers.
    void takenPortFallsBack()
    {
        QFETCH(bool, listening);
        if (!KivTest::canActAsStranger())
            QSKIP("needs root to bind as another user");
        const quint16 id = nextId++;
        // The same sum the session makes for itself, for example 42100 for id 100.
        const quint16 fixedPort = quint16(KivTcpLight::localPortBase + id);
        KivTest::StrangerHold stranger;
        char held = 0;
        QVERIFY2(stranger.start(
                     [fixedPort, listening](int report) {
                         // The descriptor is left open, because closing it would give the port
                         // back. A return of 2 means the port could not be taken and 3 that the
                         // report could not be written.
                         const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                         sockaddr_in address {};
                         address.sin_family = AF_INET;
                         address.sin_port = htons(fixedPort);
                         if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
                             || (listening && ::listen(fd, 4) != 0))
                             return 2;
                         // The byte goes out only once the port is held, so the session starts
                         // when its fixed port is already taken.
                         const char bound = 'b';
                         return ::write(report, &bound, 1) == 1 ? 0 : 3;
                     },
                     &held, 1),
                 "the other user did not bind the session's fixed port");

        // Declared before the session, and so destroyed after it: requests still waiting in the
        // session point to this client.
        KivTest::RequestClient client;
        Session session(light(0), id, {0, 0});
        const int from = lights.recordCount(0);
        // A message of an earlier session may still be recorded after that session has gone: each
        // row reads a property of its own.
        const QString property = listening ? QStringLiteral("bright") : QStringLiteral("power");
        // Each read waits its turn behind the failed binds; one gets through once the port is given up.
        int reads = 0;
        QJsonObject arrived;
        const QDeadlineTimer deadline(30000);
        // One read is not enough, as it may expire while the session still tries the fixed port.
        // Each turn sends a new one with its own id and waits up to a second for any of them to
        // show up at the light.
        while (arrived.isEmpty() && !deadline.hasExpired()) {
            session.tcp->sendCommand(clientRequest(&client, 1100 + reads++, QStringLiteral("get_prop")), QJsonArray{property});
            arrived = lights.waitForRecord(0, [&property](const QJsonObject &record) { return isReadOf(record, property); },
                                           from, 1000);
        }
        QVERIFY2(!arrived.isEmpty(), "no request reached the light within 30 s");
        const QString sender = arrived.value("from").toString();
        // The message must come from the daemon's own address, but from another port than the one
        // held by the other user.
        QVERIFY2(sender.startsWith(KivTest::daemonIp() + ':') && !sender.endsWith(QStringLiteral(":%1").arg(fixedPort)),
                 qPrintable(sender));
        // The answer to a read that reached the light can still be lost to a reconnection (a poll the
        // loaded light answered late) or outlive its request: a read sent over the connection made
        // from the fallback port is answered.
        const QDeadlineTimer answered(30000);
        // A new read is sent only after two seconds without an answer. The wait runs the event
        // loop.
        while (client.count() == 0 && !answered.hasExpired()) {
            if (!QTest::qWaitFor([&client] { return client.count() > 0; }, 2000))
                session.tcp->sendCommand(clientRequest(&client, 1100 + reads++, QStringLiteral("get_prop")),
                                         QJsonArray{property});
        }
        QVERIFY2(client.count() > 0, "no answer reached the session's client within 30 s");
        // The other user keeps the port until here, so neither loop above could succeed through
        // the fixed port. The 0 is the holder's own result.
        QCOMPARE(stranger.release(), 0);
    }

    // Refused connections are no failed binds: a light switched off for a while is reached from
    // its fixed port again once it is back.
    void refusedConnectionsKeepTheFixedPort()
    {
        LogCapture logs;
        QVERIFY(logs.start());
        QVERIFY(lights.setFault(1, QStringLiteral("refuseTcp")));
        const quint16 id = nextId++;
        Session session(light(1), id, {100, 300});
        // A short pause between attempts lets the refusals pile up quickly.
        session.tcp->setRetryPauseMs(20);
        // With a lifetime of 0 a poll left over from a refused connection does not hold back the
        // next one, as pollWaitsForItsAnswer() shows.
        session.tcp->setRequestLifetime(0);
        session.tcp->checkLightProp(false);
        // More than six lost connections, at least seven, must pass before the light comes back,
        // so that a session that counted refusals as failed binds would have had the chance to
        // give up its port.
        QTRY_VERIFY_WITH_TIMEOUT(logs.count(QStringLiteral("[disconnected]"), QtLog::LevelWarn) > 6, 20000);
        QVERIFY(lights.clearFaults());
        const int from = lights.recordCount(1);
        QJsonObject poll;
        // The comma expression asks for a new poll on each try and then waits up to 200 ms for one
        // to arrive, since a single poll may fall into the pause before a reconnect.
        QTRY_VERIFY_WITH_TIMEOUT((session.tcp->checkLightProp(false), poll = lights.waitForRecord(1, isPoll, from, 200),
                                  !poll.isEmpty()),
                                 20000);
        QVERIFY2(poll.value("from").toString().endsWith(QStringLiteral(":%1").arg(42000 + id)),
                 qPrintable(poll.value("from").toString()));
    }

    void propertyListFollowsLightType_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        // The plain list has 12 names. A background light adds 11 and a tessel adds 2, which gives
        // 23, 14 and 25 for the rows below.
        QTest::newRow("plain") << 0 << 12;
        QTest::newRow("background") << 1 << 23;
        QTest::newRow("tessel") << 2 << 14;
        QTest::newRow("tessel with background") << 3 << 25;
    }

    void propertyListFollowsLightType()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        Session session(light(index), nextId++, {100, 300});
        const int from = lights.recordCount(index);
        session.tcp->checkLightProp(false);
        const QJsonObject poll = lights.waitForRecord(index, isPoll, from);
        QVERIFY2(!poll.isEmpty(), qPrintable(lights.lastError()));
        const QJsonObject message = QJsonDocument::fromJson(poll.value("message").toString().toUtf8()).object();
        QJsonArray expected;
        // The expected list comes from the same function the session uses. The count from the row
        // checks that function, and the comparison after it checks that the names go out complete
        // and in order.
        for (const QString &name : KivTcpLight::checkPropNames(session.info.getDeviceType(), session.info.getLightType()))
            expected.append(name);
        QCOMPARE(expected.size(), count);
        QCOMPARE(message.value("params").toArray(), expected);

        // The light has recorded the poll, but its answer may still be on the way; the counter
        // tells when it has been applied.
        QTRY_VERIFY_WITH_TIMEOUT(session.results > 0, 10000);
        const QJsonObject state = lights.state(index);
        const QJsonObject main = state.value("main").toObject();
        // A QCOMPARE that fails in this lambda leaves only the lambda; the test is marked as
        // failed and goes on to the line after it.
        session.read([&](const TavrimelInfo &info) {
            const Tavrimel::TavrimelActionInfo *action = info.getActionInfo(0);
            QCOMPARE(action->getPower(), main.value("power").toBool());
            QCOMPARE(int(action->getBright()), main.value("bright").toInt());
            QCOMPARE(int(action->getMaxCt()), main.value("max_ct").toInt());
            if (info.hasLightType(Tavrimel::LIGHT_TYPE_BG)) {
                const QJsonObject bg = state.value("bg").toObject();
                QCOMPARE(info.getBgActionInfo()->getPower(), bg.value("power").toBool());
                QCOMPARE(int(info.getBgActionInfo()->getRgb()), bg.value("rgb").toInt());
            }
            if (info.hasDeviceType(Tavrimel::DEVICE_TYPE_TESSEL)) {
                QCOMPARE(info.getRotationAngle(), state.value("rotation_angle").toInt());
                // The topology is one text with a comma between nodes, so "1,3,2" has to give a
                // count of 3.
                QCOMPARE(info.getTesselNodeCount(), state.value("tessel_topology").toString().split(',').size());
            }
        });
        QVERIFY(!session.tcp->isFastCheck());
    }

    void notificationIsApplied()
    {
        Session session(light(1), nextId++, {100, 60000});
        session.tcp->checkLightProp(false);
        QTRY_VERIFY_WITH_TIMEOUT(session.results > 0, 10000);
        // Taken after the first poll's result, so that the next rise comes from something later,
        // here the changed properties.
        const int before = session.results;
        QVERIFY(lights.setProperties(1, QJsonObject{{"bg_ct", 2900}, {"power", "off"}}));
        QTRY_VERIFY_WITH_TIMEOUT(session.results > before, 10000);
        session.read([](const TavrimelInfo &info) {
            QCOMPARE(info.getBgActionInfo()->getCt(), 2900u);
            // The notification named only bg_ct; the colour mode of 2 follows from that key.
            QCOMPARE(info.getBgActionInfo()->getColorMode(), 2);
            QVERIFY(!info.getActionInfo(0)->getPower());
        });
        // Properties outlast the test, because cleanup() clears only faults, so the light is
        // switched on again for whatever uses it next.
        QVERIFY(lights.setProperties(1, QJsonObject{{"power", "on"}}));
    }

    void clientReadIsRelayedWhilePollsGoOn()
    {
        KivTest::RequestClient client;
        Session session(light(0), nextId++, {0, 0});
        const int from = lights.recordCount(0);
        const int requests = 8;
        for (int i = 0; i < requests; ++i) {
            // Each client read follows directly on a check, so the session has both kinds of
            // request open at once and must tell their answers apart.
            session.tcp->checkLightProp(false);
            session.tcp->sendCommand(clientRequest(&client, 500 + i, QStringLiteral("get_prop")), QJsonArray{"power", "bright"});
        }
        QTRY_COMPARE_WITH_TIMEOUT(client.count(), requests, 10000);
        const QList<KivTest::RequestClient::Reply> replies = client.taken();
        for (int i = 0; i < requests; ++i) {
            // Replies come in the order of the requests and carry the client's own ids, 500 to
            // 507. A poll's answer passed to the client by mistake would upset the count or this
            // order.
            QCOMPARE(replies.at(i).key, KivTest::requestKey(500 + i));
            QCOMPARE(replies.at(i).json.value("id").toInt(), 500 + i);
            QCOMPARE(replies.at(i).json.value("result").toArray().size(), 2);
        }
        QVERIFY(!lights.waitForRecord(0, isPoll, from).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(session.results > 0, 10000);
    }

    // A light that does not answer its poll is not polled again while that poll may still be
    // answered, however often the check comes round; once the poll is forgotten it is asked again.
    void pollWaitsForItsAnswer()
    {
        KivTest::RequestClient client;
        QVERIFY(lights.setFault(0, QStringLiteral("silent")));
        Session session(light(0), nextId++, {0, 0});
        // Ten minutes is far longer than the test runs, so the unanswered poll stays pending until
        // the lifetime is changed below.
        session.tcp->setRequestLifetime(600000);
        int from = lights.recordCount(0);
        session.tcp->checkLightProp(false);
        QVERIFY(!lights.waitForRecord(0, isPoll, from).isEmpty());
        // A client's read goes out after every poll asked for before it, also the connection's own.
        int reads = 0;
        // Sends a read with a name not used before and returns its index in the light's records,
        // or -1 if it does not arrive. Since reads go out behind earlier polls, that index marks
        // where those polls would have to be. It sees the current value of from, which moves
        // forward during the test.
        const auto readThrough = [&] {
            const QString name = QStringLiteral("read%1").arg(++reads);
            session.tcp->sendCommand(clientRequest(&client, 700 + reads, QStringLiteral("get_prop")), QJsonArray{name});
            const QJsonObject read =
                lights.waitForRecord(0, [&name](const QJsonObject &record) { return isReadOf(record, name); }, from);
            return read.isEmpty() ? -1 : read.value("index").toInt();
        };
        // This first read flushes out a poll the connection made by itself, so the count taken
        // next starts behind it.
        QVERIFY(readThrough() >= 0);
        from = lights.recordCount(0);
        for (int i = 0; i < 5; ++i)
            session.tcp->checkLightProp(false);
        const int until = readThrough();
        QVERIFY(until >= 0);
        const QJsonArray seen = lights.records(0, from);
        // The five checks would have put their polls between from and the second read. Only
        // records with an index below that read are counted, and there must be none.
        QCOMPARE(std::count_if(seen.begin(), seen.end(), [until](const QJsonValue &record) {
                     return record.toObject().value("index").toInt() < until && isPoll(record.toObject());
                 }),
                 0);

        QVERIFY(lights.clearFaults());
        // With no lifetime left the old poll is forgotten. The long lifetime is set again before
        // the next check, so that the new poll is not dropped before its answer arrives.
        session.tcp->setRequestLifetime(0);
        QTRY_VERIFY_WITH_TIMEOUT(!session.tcp->hasPendingInternalRequest(), 10000);
        session.tcp->setRequestLifetime(600000);
        session.tcp->checkLightProp(false);
        QTRY_VERIFY_WITH_TIMEOUT(session.results > 0, 10000);
    }

    void framingLosesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("two messages in one read") << QStringLiteral("tcpJoin");
        QTest::newRow("every message in two reads") << QStringLiteral("tcpSplit");
    }

    void framingLosesNothing()
    {
        QFETCH(QString, fault);
        QVERIFY(lights.setFault(2, fault));
        KivTest::RequestClient client;
        Session session(light(2), nextId++, {0, 0});
        const int requests = 6;
        for (int i = 0; i < requests; ++i) {
            // A poll and a client read are sent close together so that their answers can share one
            // read or be cut in two. The pause spreads the six rounds out.
            session.tcp->checkLightProp(false);
            session.tcp->sendCommand(clientRequest(&client, 900 + i, QStringLiteral("cron_get")), QJsonArray{0});
            QTest::qWait(30);
        }
        QTRY_COMPARE_WITH_TIMEOUT(client.count(), requests, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(session.results > 0, 10000);
        QVERIFY(!session.tcp->isReadFailed());
        // The three nodes of this light's topology show that the poll's answer was put together
        // whole, not just counted.
        session.read([](const TavrimelInfo &info) { QCOMPARE(info.getTesselNodeCount(), 3); });
    }
};

int main(int argc, char **argv)
{
    // The application object has to exist before the tests run, because the queued results and the
    // waits need its event loop.
    QCoreApplication app(argc, argv);
    TstKivTcpLight test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kivtcplight.moc"
