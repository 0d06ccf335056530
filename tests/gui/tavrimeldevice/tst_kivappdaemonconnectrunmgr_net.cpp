// The daemon bridge against the real daemon host and simulated lights in the test LAN:
// readiness, the control wrappers, a dead host, a stalled library, the liveness ladder, and
// readers on other threads while the bridge is disposed and made again.

#include "devicetestrig.h"
#include "kivdaemonconnectlib.h"
#include "platform/sharedblock.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace Tavrimel;
using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

// Upper bound for the QTRY waits: a wait ends as soon as its condition holds, so a generous value
// costs time only in a failing run. Steps that go through a host restart or a moved light use a
// multiple of it.
constexpr int kLongWaitMs = 60000;

using BridgeCall = std::function<void(KivAppDaemonConnectRunMgr &, const QString &did)>;

// Compared as a whole log line, both to count how often the bridge reports ready and to find the
// place, or the thread, of that report in the log.
const QString kReady = QStringLiteral("KivDaemonConnectRunMgr [Ready]");
const QString kLivenessFatal = QStringLiteral("KivAppDaemonConnectRunMgr Check_DaemonConnectState Fatal");

// Refreshes are counted by this line: a test notes how many there are, waits until a few more have
// come, and so knows that the bridge went on reading the topology.
QString countLine(int lights) { return QStringLiteral("KivDaemonConnectRunMgr GetTavrimelTopology count : %1").arg(lights); }

// Asks the library directly and not the bridge, so a test can hold the bridge's own list against
// it, order included.
QStringList topologyDids()
{
    std::list<TavrimelInfo> lights;
    KivDaemonConnectLib::GetTavrimelTopology(lights);
    QStringList dids;
    for (const TavrimelInfo &light : lights)
        dids << QString::fromStdString(light.getDid());
    return dids;
}

// The light may get more parameters (duration, effect) than the row names.
bool startsWith(const QJsonArray &array, const QJsonArray &prefix)
{
    // A prefix longer than the array can never match, and leaving here keeps the index below in
    // range. An empty prefix matches any array.
    if (array.size() < prefix.size())
        return false;
    for (int i = 0; i < prefix.size(); ++i) {
        // Compares value and JSON type: a received "50" would not match an expected 50.
        if (array.at(i) != prefix.at(i))
            return false;
    }
    return true;
}

// Answers from a script of 'F' (failed) and 'T' (passed), then passes.
struct ScriptedLiveness
{
    // With "FFT", calls 0 and 1 fail, call 2 passes, and so does each call after the end of the
    // script.
    explicit ScriptedLiveness(const QString &text) : script(text) {}
    bool check()
    {
        // The post-increment hands each call its own script position in one atomic step. The
        // counter is already raised while the answer is still being worked out, so a count of n
        // says that n checks have begun, not that their results were acted on.
        const int call = calls++;
        return call >= script.size() || script.at(call) == QLatin1Char('T');
    }
    // Constant after construction, so the checking side and the test can both read it without a
    // lock; only the counter changes.
    const QString script;
    std::atomic<int> calls{0};
};

} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant, so the std::function type has to be
// known to the meta-type system before a data table can hold it.
Q_DECLARE_METATYPE(BridgeCall)

class TestKivAppDaemonConnectRunMgrNet : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order of their declaration, and these cases build on each
    // other: the bridge made by threeLightsAreThreeModelsReadyAtOnce is used by the cases after it
    // until livenessLadder disposes it. Moving or inserting a case changes what the later ones
    // start from.
    void initTestCase();
    void cleanupTestCase();

    void emptyTopologyIsReadyAtTheSeventhRefresh();
    void threeLightsAreThreeModelsReadyAtOnce();
    void wrappersReachTheLights_data();
    void wrappersReachTheLights();
    void movedLightComesBackThroughSetDeviceIP();
    void stoppedHostIsNotConnectingWithoutTheLadder();
    void stalledLibraryIsRecreatedOnce();
    void livenessLadder_data();
    void livenessLadder();
    void readersOutliveDisposeAndRecreate();

private:
    // Takes the record count read before the command as its starting point, so that a similar
    // command from an earlier row can't satisfy the wait.
    bool lightReceived(DeviceTestRig::Light light, int from, const QString &method, const QJsonArray &params);

    DeviceTestRig rig;
};

void TestKivAppDaemonConnectRunMgrNet::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QString error;
    QVERIFY2(rig.start(error), qPrintable(error));
}

void TestKivAppDaemonConnectRunMgrNet::cleanupTestCase()
{
    QVERIFY(rig.stop());
}

void TestKivAppDaemonConnectRunMgrNet::emptyTopologyIsReadyAtTheSeventhRefresh()
{
    rig.logs.clear();
    // The test's device host is handed to the bridge, and it records the restarts and notices that
    // the ladder cases count.
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    // The next case makes its own bridge, also when a check here failed.
    auto disposeBridge = qScopeGuard([] { DisposeTavrimelConnectRunMgr(); });
    QVERIFY(GetTavrimelConnectRunMgr());
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
    const QStringList lines = rig.logs.lines();
    const int readyAt = lines.indexOf(kReady);
    QVERIFY(readyAt > 0);
    // The slice ends just before the ready line, so exactly seven refreshes with no lights must
    // have been logged ahead of it; an eighth, or readiness after six, fails here.
    QCOMPARE(lines.mid(0, readyAt).count(countLine(0)), 7);
    QCOMPARE(lines.count(kReady), 1);
    QVERIFY(DeviceTestRig::listedIds(false).isEmpty());

    // Disposed here to check the state without a bridge. The scope guard disposes once more on
    // leaving, so a dispose with no bridge present is part of this case too.
    DisposeTavrimelConnectRunMgr();
    QVERIFY(!GetTavrimelConnectRunMgr());
    QVERIFY(!IsTavrimelConnectRunMgrReady());
}

void TestKivAppDaemonConnectRunMgrNet::threeLightsAreThreeModelsReadyAtOnce()
{
    // Registered through the library alone, so the next bridge meets all three in its first read.
    QVERIFY(KivDaemonConnectLib::Init_KivDaemonConnect(true));
    QTRY_VERIFY_WITH_TIMEOUT(KivDaemonConnectLib::isKivDaemonConnecting(), kLongWaitMs);
    QVERIFY(KivDaemonConnectLib::BeginTavrimelDiscover(60));
    QTRY_COMPARE_WITH_TIMEOUT(topologyDids().size(), 3, kLongWaitMs);
    // The flag is only a request to the daemon, so the test has to wait until the lights' records
    // show it before it closes the library.
    for (const QString &did : qAsConst(rig.dids))
        KivDaemonConnectLib::SetRegisteredFlag(did.toStdString(), true);
    // The list of device ids is indexed by the Light enumeration, which is why a plain index can
    // be cast to a Light here.
    const auto allRegistered = [this]() {
        for (int i = 0; i < rig.dids.size(); ++i) {
            if (!rig.node(DeviceTestRig::Light(i)).value("registered").toBool())
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allRegistered(), kLongWaitMs);
    // Closes the test's own use of the library, so that the bridge below opens it itself and its
    // first read is what gets tested.
    KivDaemonConnectLib::Dispose_KivDaemonConnect();

    rig.logs.clear();
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
    // Compares the ids and their order: the bridge has to list its models as the library lists the
    // lights.
    QCOMPARE(DeviceTestRig::listedIds(false), topologyDids());
    QCOMPARE(DeviceTestRig::listedIds(false).size(), 3);
    // Ready at the first refresh that read the topology, and only once. The refresh's lines are
    // read on its own thread: the library's threads log in between as they are scheduled.
    const QStringList refresh = rig.logs.linesOfThreadOf(kReady);
    const int readyAt = refresh.indexOf(kReady);
    QVERIFY2(readyAt > 0, qPrintable(refresh.join(QLatin1Char('\n'))));
    // The line right before the ready line on the same thread must be a refresh with three lights,
    // and the next check rules out an earlier refresh that saw none.
    QCOMPARE(refresh.at(readyAt - 1), countLine(3));
    QCOMPARE(refresh.mid(0, readyAt).count(countLine(0)), 0);
    // Waits for three more refreshes before counting the ready line again; without them a second
    // report could simply not have come yet.
    const int refreshes = rig.logs.countExact(countLine(3));
    QTRY_VERIFY_WITH_TIMEOUT(rig.logs.countExact(countLine(3)) >= refreshes + 3, kLongWaitMs);
    QCOMPARE(rig.logs.countExact(kReady), 1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.allRegisteredAndConnected(), kLongWaitMs);
}

bool TestKivAppDaemonConnectRunMgrNet::lightReceived(DeviceTestRig::Light light, int from, const QString &method,
                                                     const QJsonArray &params)
{
    // The command sits as JSON text inside the record's "message", so it is parsed again for each
    // record. Text that can't be parsed gives an empty object, whose method never equals the
    // non-empty one the caller asks for. Only records that came in over UDP count.
    const QJsonObject record = rig.lights.waitForRecord(
        rig.dids.at(light),
        [&](const QJsonObject &r) {
            const QJsonObject message = QJsonDocument::fromJson(r.value("message").toString().toUtf8()).object();
            return r.value("via").toString() == QLatin1String("udp") && message.value("method").toString() == method
                   && startsWith(message.value("params").toArray(), params);
        },
        from, 20000);
    return !record.isEmpty();
}

void TestKivAppDaemonConnectRunMgrNet::wrappersReachTheLights_data()
{
    QTest::addColumn<int>("light");
    QTest::addColumn<BridgeCall>("call");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QJsonArray>("params");

    // The log line keeps its %1, which the test fills with the device id, because the rows are
    // built without looking at the rig. An empty method tells the test to check the log alone.
    const auto row = [](const char *name, DeviceTestRig::Light light, BridgeCall call, const char *logLine,
                        const char *method, const QJsonArray &params) {
        QTest::newRow(name) << int(light) << call << QString::fromLatin1(logLine) << QString::fromLatin1(method)
                            << params;
    };
    using B = KivAppDaemonConnectRunMgr;
    // The log shows the arguments as given, with duration 0, while the light is expected to
    // receive 50 for a sudden change.
    row("setPower", DeviceTestRig::Bulb,
        [](B &b, const QString &did) { b.setPower(did, ETAVRIMEL_LIGHTTYPE_MAIN, false, ETAVRIMEL_EFFECT_SUDDEN, 0); },
        "setPower [light:%1] [power_on:0] [effect:1] [duration:0] [isBgCmd:0]", "set_power",
        {"off", "sudden", 50});
    // The background light shows in two places: isBgCmd is 2 in the log and the method carries the
    // "bg_" prefix.
    row("setPower background", DeviceTestRig::Bulb,
        [](B &b, const QString &did) { b.setPower(did, ETAVRIMEL_LIGHTTYPE_BG, true, ETAVRIMEL_EFFECT_SMOOTH, 300); },
        "setPower [light:%1] [power_on:1] [effect:2] [duration:300] [isBgCmd:2]", "bg_set_power",
        {"on", "smooth", 300});
    row("setBright", DeviceTestRig::Strip,
        [](B &b, const QString &did) { b.setBright(did, ETAVRIMEL_LIGHTTYPE_MAIN, 42, ETAVRIMEL_EFFECT_SMOOTH, 200); },
        "setBright [light:%1] [bright:42] [effect:2] [duration:200] [isBgCmd:0]", "set_bright", {42, "smooth", 200});
    // The colour is logged in decimal: 0x12AB34 is 1 * 1048576 + 2 * 65536 + 43828 = 1223476. On
    // the wire it is the same number.
    row("setColorRgb", DeviceTestRig::Strip,
        [](B &b, const QString &did) { b.setColorRgb(did, ETAVRIMEL_LIGHTTYPE_MAIN, 0x12AB34, ETAVRIMEL_EFFECT_SUDDEN, 0); },
        "setColorRgb [light:%1] [rgb:1223476] [effect:1] [duration:0] [isBgCmd:0]", "set_rgb",
        {0x12AB34, "sudden", 50});
    row("setColorTemprature", DeviceTestRig::Bulb,
        [](B &b, const QString &did) {
            b.setColorTemprature(did, ETAVRIMEL_LIGHTTYPE_BG, 3500, ETAVRIMEL_EFFECT_SMOOTH, 100);
        },
        "setColorTemprature [light:%1] [ct:3500] [effect:2] [duration:100] [isBgCmd:2]", "bg_set_ct_abx",
        {3500, "smooth", 100});
    // 0xFF8800 is logged as 255 * 65536 + 34816 = 16746496. The effect and duration appear in the
    // log line only; the expected parameters stop at the brightness, and the prefix comparison
    // allows more to follow.
    row("setScene_ColorRgb", DeviceTestRig::Strip,
        [](B &b, const QString &did) {
            b.setScene_ColorRgb(did, ETAVRIMEL_LIGHTTYPE_MAIN, 0xFF8800, 33, ETAVRIMEL_EFFECT_SMOOTH, 100);
        },
        "setScene_ColorRgb [light:%1] [rgb:16746496] [bright:33] [effect:2] [duration:100] [isBgCmd:0]", "set_scene",
        {"color", 0xFF8800, 33});
    row("setScene_ColorTemprature", DeviceTestRig::Bulb,
        [](B &b, const QString &did) {
            b.setScene_ColorTemprature(did, ETAVRIMEL_LIGHTTYPE_MAIN, 4000, 20, ETAVRIMEL_EFFECT_SMOOTH, 100);
        },
        "setScene_ColorTemprature [light:%1] [ct:4000] [bright:20] [effect:2] [duration:100] [isBgCmd:0]",
        "set_scene", {"ct", 4000, 20});
    // The two tuples are expected as one comma-joined string of eight numbers, in the order they
    // were set, and not as nested arrays.
    row("setSceneColorFlow", DeviceTestRig::Bulb,
        [](B &b, const QString &did) {
            TavrimelCfInfo flow;
            flow.setAction(1);
            flow.setTuples({TavrimelFlowTuple(500, 1, 255, 100), TavrimelFlowTuple(700, 2, 2700, 80)});
            b.setSceneColorFlow(did, ETAVRIMEL_LIGHTTYPE_BG, flow);
        },
        "setSceneColorFlow [light:%1] [isBgCmd:2]", "bg_set_scene", {"cf", 0, 1, "500,1,255,100,700,2,2700,80"});
    // Daemon-side requests reach no light; the model's round trips show what they change.
    row("setAllowCtrlFlag", DeviceTestRig::Strip, [](B &b, const QString &did) { b.setAllowCtrlFlag(did, 1); },
        "setAllowCtrlFlag [light:%1] [allowCtrlFlag:1]", "", {});
    row("setRegisteredFlag", DeviceTestRig::Strip, [](B &b, const QString &did) { b.setRegisteredFlag(did, true); },
        "setRegisteredFlag [light:%1] [flag:1]", "", {});
    // Refused by the daemon while the light is connected; the moved light below takes it.
    row("setDeviceIP", DeviceTestRig::Strip,
        [](B &b, const QString &did) { b.setDeviceIP(did, QStringLiteral("10.77.0.11")); },
        "setDeviceIP [light:%1] [ip:10.77.0.11]", "", {});
}

void TestKivAppDaemonConnectRunMgrNet::wrappersReachTheLights()
{
    QFETCH(int, light);
    QFETCH(BridgeCall, call);
    QFETCH(QString, logLine);
    QFETCH(QString, method);
    QFETCH(QJsonArray, params);
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    QVERIFY(bridge && bridge->isReady());
    const QString did = rig.dids.at(light);
    // Has to be read before the call: a command that arrives between the call and a later count
    // would be skipped by the wait.
    const int from = rig.lights.recordCount(did);
    rig.logs.clear();
    call(*bridge, did);
    QCOMPARE(rig.logs.count(logLine.arg(did), QtLog::LevelInfo), 1);
    // The exact count adds to the check above that the line stands alone, without text before or
    // after it. Together they require one line, at info level, for one call.
    QCOMPARE(rig.logs.countExact(logLine.arg(did)), 1);
    if (!method.isEmpty())
        QVERIFY2(lightReceived(DeviceTestRig::Light(light), from, method, params), qPrintable(rig.lights.lastError()));
}

void TestKivAppDaemonConnectRunMgrNet::movedLightComesBackThroughSetDeviceIP()
{
    // The pointer is kept over the move and compared at the end: the light must come back in the
    // same model object, so that whoever holds it sees the new address.
    TavrimelDeviceAppInfo *strip = rig.model(DeviceTestRig::Strip);
    QVERIFY(strip && strip->isConnected());
    const QString moved = KivTest::lightIp(20);
    QVERIFY2(rig.lights.move(rig.dids.at(DeviceTestRig::Strip), moved, 55500), qPrintable(rig.lights.lastError()));
    // The daemon takes a new address only while the light is not connected; its own search may
    // have found the light at the new address already.
    GetTavrimelConnectRunMgr()->setDeviceIP(strip->getDeviceId(), moved);
    // Both halves are needed. Right after the move the model may still report the old session as
    // connected, and only the new address shows that the light was really found again.
    QTRY_VERIFY_WITH_TIMEOUT(strip->isConnected() && strip->getTavrimelInfo().getIp() == moved.toStdString(),
                             2 * kLongWaitMs);
    QCOMPARE(rig.model(DeviceTestRig::Strip), strip);
}

void TestKivAppDaemonConnectRunMgrNet::stoppedHostIsNotConnectingWithoutTheLadder()
{
    // Keeps the model pointers, not only the ids, so the later comparison also fails if the bridge
    // replaced its models while the host was down.
    QList<TavrimelDeviceAppInfo *> before;
    GetTavrimelDeviceAppInfoList(before, false);
    rig.logs.clear();
    QVERIFY(rig.host.stop());
    const QString notConnecting =
        QStringLiteral("KivDaemonConnectRunMgr GetTavrimelTopology failed: kivdaemon is not connecting");
    // The library keeps its connection object for a while after the endpoint block went away.
    QTRY_VERIFY_WITH_TIMEOUT(rig.logs.countExact(notConnecting) >= 3, 4 * kLongWaitMs);
    // At least three refreshes have failed by now, yet the liveness check must not have fired and
    // the device host must not have been asked for anything: a stopped host alone is no reason to
    // restart it.
    QCOMPARE(rig.logs.countExact(kLivenessFatal), 0);
    QVERIFY(rig.deviceHost.calls().isEmpty());
    QList<TavrimelDeviceAppInfo *> during;
    GetTavrimelDeviceAppInfoList(during, false);
    QCOMPARE(during, before);

    QVERIFY2(rig.host.start(rig.home.path()), qPrintable(rig.host.lastError()));
    TavrimelDeviceAppInfo *bulb = rig.model(DeviceTestRig::Bulb);
    // The brightness is changed after the host is back, so the model can reach 23 only if reports
    // flow again from the light through the new host to the same model.
    QVERIFY(rig.lights.setProperties(rig.dids.at(DeviceTestRig::Bulb), {{"bright", 23}}));
    QTRY_COMPARE_WITH_TIMEOUT(int(bulb->getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getBright()), 23, 2 * kLongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(rig.allRegisteredAndConnected(), 2 * kLongWaitMs);
    QCOMPARE(rig.model(DeviceTestRig::Bulb), bulb);
    QCOMPARE(rig.logs.countExact(kLivenessFatal), 0);
}

void TestKivAppDaemonConnectRunMgrNet::stalledLibraryIsRecreatedOnce()
{
    rig.logs.clear();
    {
        // The library's worker reads this block under its lock: holding the lock stalls it.
        KivQtCommonLib::Platform::SharedBlock block(QStringLiteral("KIV_GETTOPOlOGY"));
        QVERIFY2(block.attach(false), qPrintable(block.errorString()));
        QVERIFY(block.lock());
        // Waits with the event loop running, so this thread stays responsive and only the
        // library's worker is held up. The lock has to be released afterwards, or the re-opened
        // library would stall as well.
        QTest::qWait(4000);
        QVERIFY(block.unlock());
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.logs.countExact(QStringLiteral("Init_KivDaemonConnect")) == 1, kLongWaitMs);
    // Counting starts at the re-opening, because refreshes logged before the stall would otherwise
    // satisfy the wait.
    const int reopened = rig.logs.lines().indexOf(QStringLiteral("Init_KivDaemonConnect"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.linesSince(reopened, countLine(3)) >= 3, kLongWaitMs);
    QCOMPARE(rig.logs.countExact(kLivenessFatal), 1);
    QCOMPARE(rig.logs.countExact(QStringLiteral("Dispose_KivDaemonConnect")), 1);
    // One liveness failure re-creates the library but does not reach the rung that restarts the
    // service or shows a notice.
    QVERIFY(rig.deviceHost.calls().isEmpty());
}

void TestKivAppDaemonConnectRunMgrNet::livenessLadder_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("recreations");
    QTest::addColumn<int>("restarts");
    QTest::addColumn<int>("notices");
    // Each of the first six failures in a row re-creates the library, and the third and sixth also
    // restart the service. So two failures give 2 re-creations and no restart.
    QTest::newRow("two failures") << "FFT" << 2 << 0 << 0;
    QTest::newRow("the third restarts the service") << "FFFT" << 3 << 1 << 0;
    QTest::newRow("the sixth restarts it again") << "FFFFFFT" << 6 << 2 << 0;
    // Nine failures: numbers 1 to 6 re-create (6), numbers 3 and 6 restart (2), and numbers 7, 8
    // and 9 only show a notice (3).
    QTest::newRow("from the seventh on every failure notices") << "FFFFFFFFFT" << 6 << 2 << 3;
    // Runs of two and three failures give 2 + 3 = 5 re-creations. The restart comes from the third
    // failure of the second run; without the reset it would already fall on that run's first.
    QTest::newRow("a pass resets the count") << "FFTFFFT" << 5 << 1 << 0;
}

void TestKivAppDaemonConnectRunMgrNet::livenessLadder()
{
    QFETCH(QString, script);
    QFETCH(int, recreations);
    QFETCH(int, restarts);
    QFETCH(int, notices);
    // The bridge left by the case or row before has the wrong liveness check, and its lines and
    // calls would spoil the counts, so it goes before the logs and the device host are cleared.
    DisposeTavrimelConnectRunMgr();
    rig.logs.clear();
    rig.deviceHost.clear();

    // Shared with the callback: the bridge keeps calling it after this function has returned,
    // until the next row or case disposes the bridge.
    auto liveness = std::make_shared<ScriptedLiveness>(script);
    InitTavrimelConnectRunMgr(&rig.deviceHost, [liveness]() { return liveness->check(); });
    // One call more than the script is long means that the check after the last scripted one has
    // begun, so the scripted answers have had their effect. Restarts may still be running then,
    // hence the second condition.
    QTRY_VERIFY_WITH_TIMEOUT(liveness->calls > script.size() && rig.deviceHost.restartsFinished(), kLongWaitMs);
    // Updates go on through the re-opened library, against the restarted host.
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady() && rig.logs.countExact(countLine(3)) > 0, 2 * kLongWaitMs);

    QCOMPARE(rig.logs.countExact(kLivenessFatal), script.count(QLatin1Char('F')));
    QCOMPARE(rig.logs.countExact(QStringLiteral("Dispose_KivDaemonConnect")), recreations);
    QCOMPARE(rig.deviceHost.count(QStringLiteral("restart")), restarts);
    QCOMPARE(rig.deviceHost.count(QStringLiteral("notice:1102")), notices);
    // The total closes the gap left by the two counts above: a call of some other kind would show
    // up here.
    QCOMPARE(rig.deviceHost.calls().size(), restarts + notices);
}

void TestKivAppDaemonConnectRunMgrNet::readersOutliveDisposeAndRecreate()
{
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    const QString did = rig.dids.at(DeviceTestRig::Bulb);
    // The thread captures these locals by reference, so it has to end before the function leaves
    // them; that is what the flag and the wait near the end are for.
    std::unique_ptr<QThread> reader(QThread::create([&]() {
        while (!done.load()) {
            QList<TavrimelDeviceAppInfo *> models;
            GetTavrimelDeviceAppInfoList(models, false);
            for (TavrimelDeviceAppInfo *model : qAsConst(models)) {
                // The results are thrown away on purpose: what matters is that reading a model
                // stays valid while the bridge that made it is being disposed on the other thread.
                model->getStatusText();
                model->getDisplayName();
                model->getTavrimelInfo();
                model->getSegmentCount();
                model->isRegistered();
            }
            // Between a dispose and the next init there is no bridge, so the null check belongs to
            // the normal path.
            if (KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr())
                bridge->findDeviceAppInfo(did);
            ++rounds;
        }
    }));
    reader->start();
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The first cycle takes over the bridge left by the case before; the later ones find none
        // and make their own.
        if (!GetTavrimelConnectRunMgr())
            InitTavrimelConnectRunMgr(&rig.deviceHost);
        QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady() && DeviceTestRig::listedIds(false).size() == 3,
                                 kLongWaitMs);
        const int refreshes = rig.logs.countExact(countLine(3));
        QTRY_VERIFY_WITH_TIMEOUT(rig.logs.countExact(countLine(3)) >= refreshes + 2, kLongWaitMs);
        DisposeTavrimelConnectRunMgr();
        // A reader that took models of the disposed bridge has let them go before the next one is made.
        const int seen = rounds.load();
        // The round under way when the counter was read may have taken its models before the
        // dispose. If 10 was seen, 11 may be that old round; only 12 proves a round that began
        // after it.
        QTRY_VERIFY(rounds.load() > seen + 1);
    }
    done.store(true);
    QVERIFY(reader->wait(10000));
    // With the reader gone, one more bridge has to come up normally after the repeated disposals.
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
}

int main(int argc, char **argv)
{
    return KivTest::execInPrivateTempFolder<TestKivAppDaemonConnectRunMgrNet>(argc, argv);
}
#include "tst_kivappdaemonconnectrunmgr_net.moc"
