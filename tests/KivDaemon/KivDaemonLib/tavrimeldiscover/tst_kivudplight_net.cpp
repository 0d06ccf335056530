// The UDP light session against the simulated lights, inside the test LAN.

#include "kivudplight.h"
#include "lightsimulator.h"
#include "logcapture.h"
#include "tavrimeldiscovermsg.h"
#include "testlan.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

using KivDaemonLib::KivUdpLight;
using KivDaemonLib::TavrimelDiscoverMsg;

namespace {

// Light 0 is an LED strip with a background light (effect modes, bg_ methods); light 1 a plain bulb.
const QString stripIp = KivTest::lightIp(0);
const QString bulbIp = KivTest::lightIp(1);

// Short periods so that keep-alive and silence show within a second.
KivUdpLight::Timing fastTiming()
{
    // Fields not set here keep their defaults. The retry limit lies below the lost limit, so a
    // silent light is first asked for a token again at 400 ms and given up only after 800 ms.
    KivUdpLight::Timing timing;
    timing.stepMs = 100;
    timing.kplRetryMs = 400;
    timing.kplLostMs = 800;
    return timing;
}

// Re-apply checks run on pass counts; shorter passes only make them come sooner.
KivUdpLight::Timing fastPasses()
{
    KivUdpLight::Timing timing;
    timing.resendPassMs = 40;
    return timing;
}

// The simulator hands over a message as JSON text inside a JSON string. Text that does not parse,
// or a value that is no string, gives an empty object, which then matches no method name.
QJsonObject parse(const QJsonValue &text) { return QJsonDocument::fromJson(text.toString().toUtf8()).object(); }

} // namespace

// All tests share one simulator process and one log capture, set up in initTestCase; init draws
// the line between tests by clearing faults and logs and noting where the records stand. Each test
// opens its session with an id of its own, so no two of them compete for the same computed local
// port.
class TestKivUdpLightNet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tokenAndCommand();
    void localPortWraps();
    void reTokenAfterError();
    void keepAliveHoldsTheSession();
    void silentLightIsRemoved();
    void effectResentThreeTimesThenDropped();
    void effectAnsweredIsSettled();
    void deactivateCancelsActivate();
    void reapplyPower();
    void reapplyCorrections_data();
    void reapplyCorrections();
    void toggleFollowsReportedPower();
    void plainNamesClearMainRecord();
    void foreignDatagramIgnored();
    void bindFallsBackToAnyPort();
    void tokenAndHeartBeatRules();

private:
    // The caller owns the session. A null pointer means the reply was refused or no token came
    // within waitForTokenMs, so every caller checks it before use.
    std::unique_ptr<KivUdpLight> openSession(const QString &address, quint16 id,
                                             const KivUdpLight::Timing &timing = KivUdpLight::Timing(),
                                             int waitForTokenMs = 5000,
                                             const KivUdpLight::Clock &clock = KivUdpLight::Clock());
    // What the run cache does once per pass, until `done` holds or the time is up.
    bool drive(KivUdpLight &session, int ms, const std::function<bool()> &done = {});
    // Messages of one method the light received since this test began.
    QList<QJsonObject> udpMessages(const QString &address, const QString &method);
    // Gives the count-th message, counted from 1, or an empty object if fewer have arrived after
    // ten seconds.
    QJsonObject waitForMethod(const QString &address, const QString &method, int count = 1);
    // Changes the session's own copy of what the light reported, in action record 0, without any
    // message from the light.
    void setReported(KivUdpLight &session, const std::function<void(Tavrimel::TavrimelActionInfo &)> &change);

    // Declared before the simulator and so destroyed after it: the configuration file outlives the
    // process that was started with it.
    QTemporaryDir dir;
    KivTest::LightSimulator lights;
    std::unique_ptr<LogCapture> logs;
    // The token of the newest session, as the simulator knows it. A test that makes the light
    // issue another one has to refresh it, because cleanup searches the log for this value alone.
    QString lastToken;
    // For each light, the index of the first record that belongs to the running test.
    QMap<QString, int> recordsFrom;
};

void TestKivUdpLightNet::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(dir.isValid());
    // The strip states no support list and so gets the simulator's own. The bulb's list names
    // udp_new but not udp_sess_new, which plainNamesClearMainRecord relies on to get UDP type 1.
    const QJsonArray config{
        QJsonObject{{"address", stripIp}, {"model", "Vormex2"}, {"background", true}, {"stripLength", 30}},
        QJsonObject{{"address", bulbIp},
                    {"model", "color4"},
                    {"support", "get_prop set_power toggle set_bright set_rgb set_ct_abx set_scene udp_new "
                                "udp_keep_alive udp_chroma_sess_new"}}};
    const QString file = dir.filePath(QStringLiteral("lights.json"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(config).toJson());
    // Closing flushes the buffered text to disk, which has to happen before the simulator opens
    // the file.
    out.close();
    QVERIFY2(lights.start({QStringLiteral("--config"), file}), qPrintable(lights.lastError()));
    logs = std::make_unique<LogCapture>();
    QVERIFY(logs->start());
}

void TestKivUdpLightNet::init()
{
    // Faults stay set in the simulator until they are cleared, and the tests mostly leave theirs
    // on. Without this, a light silenced by one test would give the next one no token.
    QVERIFY(lights.clearFaults());
    // Several tests compare exact numbers of log lines, so the count has to start from nothing.
    logs->clear();
    lastToken.clear();
    for (const QString &address : {stripIp, bulbIp}) {
        const QJsonArray seen = lights.records(address);
        // Records are never removed here, only skipped: if the last one has index 41, this test
        // reads from 42 on. A light without records starts at 0.
        recordsFrom[address] = seen.isEmpty() ? 0 : seen.last().toObject().value("index").toInt() + 1;
    }
}

// No log line may carry a session token in the clear.
void TestKivUdpLightNet::cleanup()
{
    // Every line contains the empty string, so without this return a test that opened no session
    // through openSession would fail on its first log line.
    if (lastToken.isEmpty())
        return;
    // The test function has returned by now and its session is destroyed, so lines logged while
    // the session shut down are searched as well.
    for (const QString &line : logs->lines())
        QVERIFY2(!line.contains(lastToken), qPrintable(line));
}

std::unique_ptr<KivUdpLight> TestKivUdpLightNet::openSession(const QString &address, quint16 id,
                                                             const KivUdpLight::Timing &timing, int waitForTokenMs,
                                                             const KivUdpLight::Clock &clock)
{
    // The discovery reply is built from the simulator's own description, so address, port, model
    // and support list agree with the light that will answer.
    const QJsonObject light = lights.describe(address);
    TavrimelDiscoverMsg msg;
    // Address and port are filled in one after the other, the four texts in a single call: a
    // percent sign within a name or support list is then not taken for a further placeholder.
    msg.parseFromByteArray(QStringLiteral("HTTP/1.1 200 OK\r\nLocation: tavrimel://%1:%2\r\nid: %3\r\nmodel: %4\r\n"
                                          "support: %5\r\nname: %6\r\n")
                               .arg(address)
                               .arg(light.value("port").toInt())
                               .arg(light.value("did").toString(), light.value("model").toString(),
                                    light.value("support").toString(), light.value("name").toString())
                               .toUtf8());
    auto session = std::make_unique<KivUdpLight>();
    QString error;
    if (!session->parseFromDiscoverMsg(msg, error) || !session->isSupportUdp(error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    // Everything is set before startLight. The id in particular decides the local port, 38000 plus
    // the id, so id 12 binds 38012.
    session->setTiming(timing);
    session->setClock(clock);
    session->setId(id);
    session->setRegistered(true);
    session->startLight();
    // The token arrives through the event loop, which drive keeps running between its passes. A
    // session that gives up early ends the wait at once.
    if (!drive(*session, waitForTokenMs, [&] { return session->getState() == KivUdpLight::StateTokenHeld; }))
        return nullptr;
    // Holding a token is not enough to send commands; the session also waits for the light's
    // properties. This call reports them as read, since nothing in these tests reads them.
    session->reviceKplMsg(true);
    // Taken from the simulator rather than from the session, so that later comparisons check what
    // the light issued against what the session sends.
    lastToken = lights.describe(address).value("token").toString();
    return session;
}

bool TestKivUdpLightNet::drive(KivUdpLight &session, int ms, const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!timer.hasExpired(ms)) {
        // Tested before the pass, so a condition that already holds returns without touching the
        // session.
        if (done && done())
            return true;
        // The session has given the light up. With a condition the answer is whether it holds now;
        // without one it is false, since the session did not last the whole time.
        if (!session.checkLightState())
            return done ? done() : false;
        // qWait runs the event loop, so replies and timers are handled here; a plain sleep would
        // hold them back.
        QTest::qWait(20);
    }
    // Without a condition, true means the session stayed alive for the full period. With one, it
    // gets a last look, as it may have come true during the final wait.
    return done ? done() : true;
}

QList<QJsonObject> TestKivUdpLightNet::udpMessages(const QString &address, const QString &method)
{
    QList<QJsonObject> found;
    // Asking from the noted index keeps messages of earlier tests out, so sizes can be compared
    // exactly.
    for (const QJsonValue &value : lights.records(address, recordsFrom.value(address))) {
        const QJsonObject record = value.toObject();
        // The simulator also records what reaches it by other ways than UDP; those entries must
        // not count as session traffic.
        if (record.value("via").toString() != QLatin1String("udp"))
            continue;
        const QJsonObject message = parse(record.value("message"));
        if (message.value("method").toString() == method)
            found << message;
    }
    return found;
}

QJsonObject TestKivUdpLightNet::waitForMethod(const QString &address, const QString &method, int count)
{
    QElapsedTimer timer;
    timer.start();
    QList<QJsonObject> found;
    // The whole list is fetched anew every 20 ms. No session pass is made here, so this suits
    // messages that go out without checkLightState, not resends that depend on it.
    while ((found = udpMessages(address, method)).size() < count && !timer.hasExpired(10000))
        QTest::qWait(20);
    return found.size() >= count ? found.at(count - 1) : QJsonObject();
}

void TestKivUdpLightNet::setReported(KivUdpLight &session,
                                     const std::function<void(Tavrimel::TavrimelActionInfo &)> &change)
{
    // Goes through updateInfo, the session's own way of changing its record, rather than through a
    // copy from getInfo, which would leave the session as it was.
    session.updateInfo([&change](Tavrimel::TavrimelInfo &info) { change(*info.getActionInfo(0)); });
}

void TestKivUdpLightNet::tokenAndCommand()
{
    auto session = openSession(stripIp, 12);
    QVERIFY(session);
    // 38000 + 12.
    QCOMPARE(session->localPort(), quint16(38012));
    QVERIFY(session->isUdpConnected());
    QVERIFY(session->isAllowSendCmd());
    const QList<QJsonObject> requests = udpMessages(stripIp, "udp_sess_new");
    QCOMPARE(requests.size(), 1);
    // The first request cannot carry a token, as the light has not issued one yet.
    QVERIFY(!requests[0].contains("token"));

    QSignalSpy sent(session.get(), &KivUdpLight::on_sendMsg_command_set);
    session->ctrlMsg_command_set("set_power", QJsonArray{"on", "smooth", 500});
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent[0][0].toString(), session->getDid());
    const QJsonObject message = waitForMethod(stripIp, "set_power");
    QCOMPARE(message.value("token").toString(), lastToken);
    QCOMPARE(message.value("params").toArray(), (QJsonArray{"on", "smooth", 500}));
    // Polled, because a message that is already recorded need not have been applied to the light's
    // state yet.
    QTRY_VERIFY(lights.state(stripIp).value("main").toObject().value("power").toBool());
}

void TestKivUdpLightNet::localPortWraps()
{
    auto session = openSession(stripIp, 30000);
    QVERIFY(session);
    // 38000 + 30000 is 68000, beyond the 16 bits of a port; less 65536 that leaves 2464.
    QCOMPARE(session->localPort(), quint16(2464));
}

void TestKivUdpLightNet::reTokenAfterError()
{
    auto session = openSession(stripIp, 13);
    QVERIFY(session);
    const QString first = lastToken;
    // From here the light answers with an error, and it is the answer to the next command that
    // sends the session back for a token.
    QVERIFY(lights.setFault(stripIp, "error"));
    session->ctrlMsg_command_set("set_bright", QJsonArray{40, "smooth", 100});
    // Opening the session made the first request, so two means one more. This wait has to come
    // before the one on the state: the old token is still held at first, and the state alone would
    // pass at once.
    QVERIFY(drive(*session, 5000, [&] { return udpMessages(stripIp, "udp_sess_new").size() == 2; }));
    QVERIFY(drive(*session, 5000, [&] { return session->getState() == KivUdpLight::StateTokenHeld; }));
    // Commands wait until the properties are read again.
    QVERIFY(!session->isAllowSendCmd());
    // The light has issued another token, so the one noted by openSession is out of date for the
    // comparisons below and for cleanup.
    lastToken = lights.describe(stripIp).value("token").toString();
    QVERIFY(lastToken != first);

    // Lifted before the next command, whose answer would otherwise be an error too and cost the
    // session its new token.
    QVERIFY(lights.setFault(stripIp, "error", false));
    session->reviceKplMsg(true);
    session->ctrlMsg_command_set("set_bright", QJsonArray{60, "smooth", 100});
    // The first set_bright, with 40, was recorded before the error came back; the second is the
    // one sent under the new token.
    const QJsonObject message = waitForMethod(stripIp, "set_bright", 2);
    QCOMPARE(message.value("params").toArray(), (QJsonArray{60, "smooth", 100}));
    QCOMPARE(message.value("token").toString(), lastToken);
}

// The session runs on the test's clock: each step sends one keep-alive, and the light's answer
// is in before the clock moves on, so that a slow machine cannot make the light look silent.
void TestKivUdpLightNet::keepAliveHoldsTheSession()
{
    // Atomic because the session may read its clock from another thread, and declared before the
    // session so that it is still there while the session is destroyed.
    std::atomic<qint64> now{0};
    auto session = openSession(stripIp, 14, fastTiming(), 5000, [&now] { return now.load(); });
    QVERIFY(session);
    // Heartbeats may already have been logged while the session opened, so the steps are counted
    // from here.
    const int beatsBefore = logs->count(":reciveHeartBeat", QtLog::LevelDebug);
    // The steps together pass the retry limit several times over: only the answers hold it.
    for (int step = 1; step <= 15; ++step) {
        // One millisecond more than the step of 100, so each advance makes exactly one keep-alive
        // due. Fifteen of them come to 1515 ms, well past both the retry limit of 400 and the lost
        // limit of 800.
        now += 101;
        QVERIFY(session->checkLightState());
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return udpMessages(stripIp, "udp_sess_keep_alive").size() == step
                                && logs->count(":reciveHeartBeat", QtLog::LevelDebug) == beatsBefore + step;
                     },
                     10000),
                 qPrintable(QStringLiteral("the light's answer to keep-alive %1").arg(step)));
    }
    QCOMPARE(session->getState(), int(KivUdpLight::StateTokenHeld));
    QVERIFY(session->isKplAlive());
    const QList<QJsonObject> keepAlives = udpMessages(stripIp, "udp_sess_keep_alive");
    QCOMPARE(keepAlives.last().value("params").toArray(), (QJsonArray{"keeplive_interval", 10}));
    QCOMPARE(keepAlives.last().value("token").toString(), lastToken);
    // Only the request from opening the session: the answers kept it from ever asking again.
    QCOMPARE(udpMessages(stripIp, "udp_sess_new").size(), 1);
}

void TestKivUdpLightNet::silentLightIsRemoved()
{
    auto session = openSession(stripIp, 15, fastTiming());
    QVERIFY(session);
    // The light stops answering after the token was given, so the session starts from a healthy
    // state and has to notice the silence itself.
    QVERIFY(lights.setFault(stripIp, "silent"));
    QElapsedTimer timer;
    timer.start();
    bool alive = true;
    while (alive && !timer.hasExpired(10000)) {
        // False is the session's word that the light should be removed, the signal its host acts
        // on. It is kept in a variable because the checks below look at the session after that
        // point.
        alive = session->checkLightState();
        QTest::qWait(20);
    }
    QVERIFY(!alive);
    QVERIFY(!session->isAlreadyGetProp());
    QVERIFY(!session->isKplAlive());
    // It asked for a token again before it gave the light up.
    QVERIFY(udpMessages(stripIp, "udp_sess_new").size() >= 2);
}

void TestKivUdpLightNet::effectResentThreeTimesThenDropped()
{
    auto session = openSession(stripIp, 16);
    QVERIFY(session);
    QVERIFY(lights.setFault(stripIp, "ignoreEffects"));
    const QJsonArray params{QJsonObject{{"mode", "rainbow"}, {"speed", 50}}};
    session->ctrlMsg_command_set("activate_fx_mode", params);
    // The command is pending as soon as the call returns, before any pass has been made.
    QCOMPARE(session->pendingEffectCommands(), 1);
    QVERIFY(drive(*session, 5000, [&] { return session->pendingEffectCommands() == 0; }));
    // Half a second more of passes, to show that no further copy follows once the command is
    // dropped. It also requires that the unanswered effect does not end the session.
    QVERIFY(drive(*session, 500));
    const QList<QJsonObject> sent = udpMessages(stripIp, "activate_fx_mode");
    // The command itself and three resends.
    QCOMPARE(sent.size(), 4);
    for (const QJsonObject &message : sent)
        QCOMPARE(message.value("params").toArray(), params);
}

void TestKivUdpLightNet::effectAnsweredIsSettled()
{
    auto session = openSession(stripIp, 17);
    QVERIFY(session);
    session->ctrlMsg_command_set("activate_fx_mode", QJsonArray{QJsonObject{{"mode", "rainbow"}}});
    // Here the light does answer, so the entry goes away because it is settled, not because its
    // resends are used up; the single message below tells the two apart.
    QVERIFY(drive(*session, 5000, [&] { return session->pendingEffectCommands() == 0; }));
    // Gives a wrongly kept command time to be sent again before the messages are counted.
    QVERIFY(drive(*session, 600));
    QCOMPARE(udpMessages(stripIp, "activate_fx_mode").size(), 1);
}

void TestKivUdpLightNet::deactivateCancelsActivate()
{
    auto session = openSession(stripIp, 18);
    QVERIFY(session);
    QVERIFY(lights.setFault(stripIp, "ignoreEffects"));
    session->ctrlMsg_command_set("activate_fx_mode", QJsonArray{QJsonObject{{"mode", "rainbow"}}});
    session->ctrlMsg_command_set("deactivate_fx_mode", QJsonArray{});
    // Two commands were given but one is pending: the deactivation has taken the place of the
    // activation.
    QCOMPARE(session->pendingEffectCommands(), 1);
    QVERIFY(drive(*session, 5000, [&] { return session->pendingEffectCommands() == 0; }));
    // The activation had already gone out once, so what is cancelled is its resends. The
    // deactivation is ignored by the light as well and runs its full course of one send and three
    // resends.
    QCOMPARE(udpMessages(stripIp, "activate_fx_mode").size(), 1);
    QCOMPARE(udpMessages(stripIp, "deactivate_fx_mode").size(), 4);
}

void TestKivUdpLightNet::reapplyPower()
{
    auto session = openSession(stripIp, 19, fastPasses());
    QVERIFY(session);
    QVERIFY(lights.setFault(stripIp, "stale"));
    // The reported power contradicts the command that follows, which is what gives the session a
    // reason to apply it again.
    setReported(*session, [](Tavrimel::TavrimelActionInfo &action) { action.setPower(false); });
    session->ctrlMsg_command_set("set_power", QJsonArray{"on"});
    KivUdpLight::SwitchStatus status;
    QVERIFY(session->getSwitchStatus(0, status));
    // In the record 1 stands for on, and -1 for a value no command has set.
    QCOMPARE(status.power, 1);
    // The record goes away once the session stops trying, even though the light never reported the
    // wanted power.
    QVERIFY(drive(*session, 5000, [&] { return !session->getSwitchStatus(0, status); }));
    const QList<QJsonObject> sent = udpMessages(stripIp, "set_power");
    // One command and three re-applies. The command keeps the parameters it was given, while the
    // re-applies add "sudden".
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent[0].value("params").toArray(), (QJsonArray{"on"}));
    for (int i = 1; i < sent.size(); ++i)
        QCOMPARE(sent[i].value("params").toArray(), (QJsonArray{"on", "sudden"}));
}

void TestKivUdpLightNet::reapplyCorrections_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QJsonArray>("params");
    QTest::addColumn<QJsonArray>("sentParams");
    // The kind of the first element tells the test which method to expect: a text such as "ct"
    // means a scene, a number the row's own method.
    QTest::addColumn<QJsonArray>("correction");
    // Counts the corrections alone, without the command that caused them. In the row below that is
    // one that restarts the count and three after it.
    QTest::addColumn<int>("corrections");
    // Reported: colour 0x0000FF, ct 2700, brightness 30, within 1700 .. 6500. The rules of every
    // kind of correction are tst_kivlightreapply's; this one goes through the light.
    // The first correction brings a brightness the record lacked, which restarts the count.
    QTest::newRow("ct clamped") << "set_ct_abx" << QJsonArray{7000} << QJsonArray{6500}
                                << QJsonArray{"ct", 6500, 30, 100, "smooth"} << 4;
}

void TestKivUdpLightNet::reapplyCorrections()
{
    QFETCH(QString, method);
    QFETCH(QJsonArray, params);
    QFETCH(QJsonArray, sentParams);
    QFETCH(QJsonArray, correction);
    QFETCH(int, corrections);
    // The bulb takes colour-temperature scenes; the strip refuses them.
    auto session = openSession(bulbIp, 20, fastPasses());
    QVERIFY(session);
    QVERIFY(lights.setFault(bulbIp, "stale"));
    // Has to come before the command, because the limits clamp it as it is sent: 7000 becomes 6500
    // only with this maximum in place. The reported 2700 then differs from 6500 and calls for
    // corrections.
    setReported(*session, [](Tavrimel::TavrimelActionInfo &action) {
        action.setMinCt(1700);
        action.setMaxCt(6500);
        action.setRgb(0x0000FF);
        action.setCt(2700);
        action.setBright(30);
    });
    session->ctrlMsg_command_set(method, params);
    KivUdpLight::SwitchStatus status;
    QVERIFY(drive(*session, 5000, [&] { return !session->getSwitchStatus(0, status); }));
    // A scene correction travels under another method than set_ct_abx, so it has to be looked up
    // separately.
    const QString correctionMethod = correction.isEmpty() || correction.first().isString() ? "set_scene" : method;
    QList<QJsonObject> sent = udpMessages(bulbIp, method);
    QVERIFY(!sent.isEmpty());
    // Taking the first message out leaves only corrections in the list when they share the
    // command's method; otherwise the list is replaced below.
    QCOMPARE(sent.takeFirst().value("params").toArray(), sentParams);
    if (correctionMethod != method)
        sent = udpMessages(bulbIp, correctionMethod);
    QCOMPARE(sent.size(), corrections);
    for (const QJsonObject &message : sent)
        QCOMPARE(message.value("params").toArray(), correction);
}

void TestKivUdpLightNet::toggleFollowsReportedPower()
{
    auto session = openSession(stripIp, 21);
    QVERIFY(session);
    // With the power reported on, the toggle has to go out as "off". The session turns a toggle
    // into an explicit set_power, so a repeated or lost message cannot leave the light in the
    // opposite state.
    setReported(*session, [](Tavrimel::TavrimelActionInfo &action) { action.setPower(true); });
    // One at a time: a newer command of the same method replaces one still queued.
    session->ctrlMsg_command_set("toggle", QJsonArray{});
    QVERIFY(!waitForMethod(stripIp, "set_power", 1).isEmpty());
    session->ctrlMsg_command_set("set_power", QJsonArray{"off"});
    QVERIFY(!waitForMethod(stripIp, "set_power", 2).isEmpty());
    // The light has been switched off by the command before, so the same call now has to give
    // "on".
    session->ctrlMsg_command_set("toggle", QJsonArray{});
    QVERIFY(!waitForMethod(stripIp, "set_power", 3).isEmpty());
    const QList<QJsonObject> sent = udpMessages(stripIp, "set_power");
    QCOMPARE(sent[0].value("params").toArray(), (QJsonArray{"off", "sudden"}));
    QCOMPARE(sent[1].value("params").toArray(), (QJsonArray{"off"}));
    QCOMPARE(sent[2].value("params").toArray(), (QJsonArray{"on", "sudden"}));
    QVERIFY(udpMessages(stripIp, "toggle").isEmpty());

    // Scenes the device cannot show are refused; the background light takes its own. The
    // light receives its messages in order: the scene sent last shows the refused one never went.
    session->ctrlMsg_command_set("set_scene", QJsonArray{"ct", 3000, 40});
    // Sent to the same light after the refused scene, it serves as a marker: when it has arrived,
    // a set_scene sent earlier would have arrived too.
    session->ctrlMsg_command_set("bg_set_scene", QJsonArray{"color", 0x00FF00, 40});
    QCOMPARE(waitForMethod(stripIp, "bg_set_scene").value("params").toArray(), (QJsonArray{"color", 0x00FF00, 40, 0, ""}));
    QVERIFY(udpMessages(stripIp, "set_scene").isEmpty());
    QCOMPARE(logs->count("sendCtrlMsg_set_scene_ct failed, device is only enable rgb", QtLog::LevelError), 1);
}

void TestKivUdpLightNet::plainNamesClearMainRecord()
{
    auto session = openSession(bulbIp, 22, fastTiming());
    QVERIFY(session);
    // The bulb's support list names udp_new and not udp_sess_new, which selects the plain method
    // names.
    QCOMPARE(session->getUdpType(), 1);
    // A loaded machine may see the short retry limit pass and the request go again.
    QVERIFY(!udpMessages(bulbIp, "udp_new").isEmpty());
    QVERIFY(lights.setFault(bulbIp, "stale"));
    // Differs from the command below, so the record is not simply settled by a matching report.
    setReported(*session, [](Tavrimel::TavrimelActionInfo &action) { action.setPower(false); });
    session->ctrlMsg_command_set("set_power", QJsonArray{"on"});
    QVERIFY(drive(*session, 3000, [&] { return !udpMessages(bulbIp, "udp_keep_alive").isEmpty(); }));
    KivUdpLight::SwitchStatus status;
    QVERIFY(session->getSwitchStatus(0, status));
    // The record still exists, but its power is back to -1 instead of the 1 that "on" had set.
    QCOMPARE(status.power, -1);
}

void TestKivUdpLightNet::foreignDatagramIgnored()
{
    auto session = openSession(stripIp, 23);
    QVERIFY(session);
    QUdpSocket intruder;
    // Bound to the daemon's own address, so its datagrams reach the session's port from a sender
    // that is not the light.
    QVERIFY(intruder.bind(QHostAddress(KivTest::daemonIp()), 0));
    const QHostAddress target(KivTest::daemonIp());
    // Port 38023 is 38000 plus the id 23. If accepted, this datagram would replace the token and
    // the next one would make the session ask for a new one; the checks below exclude both.
    intruder.writeDatagram(R"({"id":1,"method":"udp_sess_token","params":{"token":"intruder"}})", target, 38023);
    intruder.writeDatagram(R"({"id":2,"error":{"code":-1,"message":"x"}})", target, 38023);
    // The light's answer to an effect settles it; it reaches the session after the intruder's
    // datagrams, so once it is settled those have been read.
    session->ctrlMsg_command_set("activate_fx_mode", QJsonArray{QJsonObject{{"mode", "rainbow"}}});
    QVERIFY(drive(*session, 5000, [&] { return session->pendingEffectCommands() == 0; }));
    QCOMPARE(session->getState(), int(KivUdpLight::StateTokenHeld));
    QVERIFY(session->isAllowSendCmd());
    QCOMPARE(udpMessages(stripIp, "udp_sess_new").size(), 1);
    session->ctrlMsg_command_set("set_rgb", QJsonArray{0x123456, "sudden", 0});
    // The command still carries the token the light issued, not the intruder's.
    QCOMPARE(waitForMethod(stripIp, "set_rgb").value("token").toString(), lastToken);
}

void TestKivUdpLightNet::bindFallsBackToAnyPort()
{
    QUdpSocket blocker;
    // Without sharing, the session's bind to 38000 + 25 has to fail for as long as the blocker
    // lives.
    QVERIFY(blocker.bind(QHostAddress::AnyIPv4, 38025, QUdpSocket::DontShareAddress));
    KivUdpLight::Timing timing;
    timing.stepMs = 200;
    // Seven tries on the computed port, 1.5 s apart, then any free port.
    auto session = openSession(stripIp, 25, timing, 20000);
    QVERIFY(session);
    QVERIFY(session->localPort() != 0);
    QVERIFY(session->localPort() != 38025);
    QCOMPARE(logs->count("bind port[38025] [failed]", QtLog::LevelWarn), 7);
    // Any free port could be bound, so the session never reached the point where it gives up and
    // asks for the process to end.
    QCOMPARE(logs->count("need restart porcess", QtLog::LevelWarn), 0);
}

namespace {

// A light played by the test on the loopback address, for answers the simulator never gives.
class ScriptedLight
{
public:
    // Has to succeed before the session starts, or the first token request finds nobody listening.
    // It fails if another socket holds the command port on the loopback address.
    bool open() { return socket.bind(QHostAddress::LocalHost, KivUdpLight::commandPort); }

    // Blocks for up to five seconds and gives an empty object on timeout or on a datagram that is
    // not a JSON object. It also notes the sender's port, which send needs.
    QJsonObject receive()
    {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(5000))
            return QJsonObject();
        QHostAddress from;
        QByteArray data(int(socket.pendingDatagramSize()), 0);
        socket.readDatagram(data.data(), data.size(), &from, &peerPort);
        return QJsonDocument::fromJson(data).object();
    }

    // The next message of `method`; re-applied commands the session sends meanwhile are skipped.
    QJsonObject receive(const QString &method)
    {
        // An empty object ends the search, so silence for five seconds counts as "not received"
        // instead of looping on.
        for (QJsonObject message = receive(); !message.isEmpty(); message = receive()) {
            if (message.value("method").toString() == method)
                return message;
        }
        return QJsonObject();
    }

    // Answers the sender of the last datagram received, so at least one receive has to come first;
    // until then the port is 0.
    void send(const QByteArray &data) { socket.writeDatagram(data, QHostAddress::LocalHost, peerPort); }

private:
    QUdpSocket socket;
    quint16 peerPort = 0;
};

} // namespace

// A heartbeat shows as a kept-alive session; the short retry limit lets it lapse in between.
void TestKivUdpLightNet::tokenAndHeartBeatRules()
{
    // Plays the light itself instead of using openSession, so lastToken stays empty and cleanup
    // checks nothing; the test searches the log for its own tokens at the end.
    ScriptedLight light;
    QVERIFY(light.open());
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray("HTTP/1.1 200 OK\r\nid: scripted\r\nsupport: chroma udp_sess_new\r\nmodel: color4\r\n"
                           "Location: tavrimel://127.0.0.1:55443\r\n");
    KivUdpLight session;
    QString error;
    QVERIFY(session.parseFromDiscoverMsg(msg, error));
    QVERIFY(session.isSupportUdp(error));
    KivUdpLight::Timing timing;
    timing.kplRetryMs = 200;
    session.setTiming(timing);
    session.setId(26);
    session.setRegistered(true);
    session.startLight();
    // Besides checking the request, this tells the scripted light which port to answer.
    QCOMPARE(light.receive().value("method").toString(), QStringLiteral("udp_sess_new"));
    // Each heartbeat check first waits for the session to lapse; otherwise isKplAlive could still
    // be true from an earlier message and prove nothing.
    const auto lapsed = [&session] { return QTest::qWaitFor([&session] { return !session.isKplAlive(); }, 5000); };

    // Two malformed replies, one with an array in place of the params object and one with a null
    // token. Each is waited for through its own log line, and neither may move the session on from
    // StateTokenRequested.
    light.send(R"({"id":1,"method":"udp_sess_token","params":["abc"]})");
    QTRY_COMPARE(logs->count("cannot get token[not contains params or params is null]", QtLog::LevelWarn), 1);
    light.send(R"({"id":1,"method":"udp_sess_token","params":{"token":null}})");
    QTRY_COMPARE(logs->count("cannot get token[not contains token or token is null]", QtLog::LevelDebug), 1);
    QCOMPARE(session.getState(), int(KivUdpLight::StateTokenRequested));

    // Either reply name is taken; a later reply replaces the token held.
    light.send(R"({"id":1,"method":"udp_token","params":{"token":"first-secret"}})");
    QTRY_COMPARE(session.getState(), int(KivUdpLight::StateTokenHeld));
    QVERIFY(lapsed());
    light.send(R"({"id":2,"method":"udp_sess_token","params":{"token":"second-secret"}})");
    QTRY_VERIFY(session.isKplAlive());
    // Allows commands, so that the next one shows which of the two tokens the session now uses.
    session.reviceKplMsg(true);
    session.ctrlMsg_command_set("set_power", QJsonArray{"on"});
    QCOMPARE(light.receive(QStringLiteral("set_power")).value("token").toString(), QStringLiteral("second-secret"));

    QVERIFY(lapsed());
    // An ordinary result that carries the current token counts as a heartbeat, with no keep-alive
    // request needed before it.
    light.send(R"({"id":3,"result":["ok"],"token":"second-secret"})");
    QTRY_VERIFY(session.isKplAlive());

    // A stranger's token and a text holding "first" are no heartbeat. The error sent after them
    // makes the session ask for a token, so once that request comes both have been read.
    QVERIFY(lapsed());
    light.send(R"({"id":4,"result":["ok"],"token":"stranger"})");
    light.send(R"({"id":5,"token":"first second-secret"})");
    light.send(R"({"id":6,"error":{"code":-1,"message":"invalid token"}})");
    QVERIFY(!light.receive(QStringLiteral("udp_sess_new")).isEmpty());
    QVERIFY(!session.isKplAlive());
    QCOMPARE(session.getState(), int(KivUdpLight::StateTokenRequested));
    QVERIFY(!session.isAlreadyGetProp());
    // Exactly one such line comes from the datagrams above, and the token in it is masked.
    QCOMPARE(logs->count("not contains current token[***]", QtLog::LevelWarn), 1);
    // Both tokens this light issued contain the word, so one search covers the replaced token as
    // well as the current one.
    for (const QString &line : logs->lines())
        QVERIFY2(!line.contains("secret"), qPrintable(line));
    session.stopLight();
}

// Runs the tests under a QCoreApplication, which supplies the event loop that qWait and the
// session's signals need without a display.
QTEST_GUILESS_MAIN(TestKivUdpLightNet)
#include "tst_kivudplight_net.moc"
