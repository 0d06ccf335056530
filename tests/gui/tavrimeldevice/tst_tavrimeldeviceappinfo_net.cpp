// The light model with a ready bridge in the test LAN: the update step on models of our own
// making, then renames, control flags, power commands, removal and return through the real
// daemon host and simulated lights.

#include "devicetestrig.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Tavrimel;
using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

// Upper bound for the polled waits. QTRY macros return as soon as their condition holds, so the
// full minute is spent only when a check fails.
constexpr int kLongWaitMs = 60000;
const char kOtherDid[] = "0x00000000000000b7";

using InfoChange = std::function<void(TavrimelInfo &)>;

// A registered, connected light with a background light, as the topology reports it.
TavrimelInfo standalone()
{
    // Each call builds an equal, independent record. A test can therefore make the model from one
    // call, edit a second one, and know that its edits are the only differences.
    TavrimelInfo info;
    info.setId(9);
    info.setDid(kOtherDid);
    info.setModel("kivbulb");
    info.setName("Shelf");
    info.setIp("10.77.0.99");
    info.setPort(55443);
    info.setSupport("get_prop set_power");
    info.setLightType(LIGHT_TYPE_BG);
    info.setAllowCtrl(1);
    info.setRegistered(true);
    info.setConnected(true);
    // Record 0 is the one read back as ETAVRIMEL_LIGHTTYPE_MAIN. The 60 set here returns later as
    // the main brightness and as the "60%" that opens the status text.
    info.getActionInfo(0)->setPower(true);
    info.getActionInfo(0)->setBright(60);
    return info;
}

// The model's signals as they arrive, in order.
class SignalOrder : public QObject
{
public:
    // The recorder is the context object of each connection, so the connections end with it. It
    // lives in the model's thread, so the slots run directly and the list is complete when the
    // model's call returns.
    explicit SignalOrder(TavrimelDeviceAppInfo *model)
    {
        connect(model, &TavrimelDeviceAppInfo::deviceNameChanged, this, [this]() { seen << "name"; });
        connect(model, &TavrimelDeviceAppInfo::connectedStatusChanged, this, [this]() { seen << "connected"; });
        connect(model, &TavrimelDeviceAppInfo::actionInfoChanged, this, [this]() { seen << "actions"; });
    }
    // Reading also empties the list, so each check covers just the signals since the previous
    // take(). No signals gives an empty string.
    QString take() { return std::exchange(seen, {}).join(QLatin1Char(',')); }

private:
    QStringList seen;
};

} // namespace

// Qt Test stores column values by metatype, so the function type has to be declared before it can
// be a column. The macro must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(InfoChange)

class TestTavrimelDeviceAppInfoNet : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared here, and the network cases share one rig. What
    // one case leaves behind, such as the Strip's last name or the Bulb's flag 4, is what the next
    // one starts from.
    void initTestCase();
    void cleanupTestCase();

    void updateSignals_data();
    void updateSignals();
    void updateCopiesTheLightButKeepsTheUsersChoices();
    void updateResendsFlagsAndRegistrationWhileTheyDiffer();
    void updateNameRule();
    void updatePendingPower();
    void addedLightFollowsTheDaemonsReports();

    void renameThroughTheDaemon();
    void controlFlagsThroughTheDaemon();
    void powerCommandHoldsUntilConfirmed();
    void lostPowerCommandExpires();
    void removedLightLeavesEveryStoreAndReturnsAsTheSameModel();

private:
    DeviceTestRig rig;
};

void TestTavrimelDeviceAppInfoNet::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QString error;
    QVERIFY2(rig.start(error), qPrintable(error));
    // The bridge reports to the rig's recording host, which is where the toast and store calls
    // checked in this class are read from.
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
    QVERIFY(bridge->beginDiscover(120));
    // listedIds(false) shows the lights found by the search, listedIds(true) those the user has
    // added: 3 and 0 at this point, and 3 in the second list once the loop below has added them.
    QTRY_COMPARE_WITH_TIMEOUT(DeviceTestRig::listedIds(false).size(), 3, kLongWaitMs);
    QVERIFY(DeviceTestRig::listedIds(true).isEmpty());
    for (int i = 0; i < rig.dids.size(); ++i) {
        TavrimelDeviceAppInfo *model = rig.model(DeviceTestRig::Light(i));
        QVERIFY(!model->isNewAdded());
        QVERIFY(model->isConnected());
        // Adding takes effect in the model at once: it becomes newly added and drops from
        // connected to off-line, although the light was connected a moment ago.
        model->setRegistered(true);
        QVERIFY(model->isNewAdded());
        // Not connected until the daemon reports its session.
        QVERIFY(!model->isConnected());
        QCOMPARE(model->getStatusText(), QStringLiteral("off-line"));
    }
    // The 3 inside the string belongs to the recorded call. The 3 outside it is the count, one
    // toast for each light added.
    QCOMPARE(rig.deviceHost.count(QStringLiteral("toast:add light succeed:3")), 3);
    // The daemon cases send commands to these lights, so setup ends only when all of them are
    // registered and have a session.
    QTRY_VERIFY_WITH_TIMEOUT(rig.allRegisteredAndConnected(), kLongWaitMs);
    QCOMPARE(DeviceTestRig::listedIds(true).size(), 3);
}

void TestTavrimelDeviceAppInfoNet::cleanupTestCase()
{
    QVERIFY(rig.stop());
}

void TestTavrimelDeviceAppInfoNet::updateSignals_data()
{
    QTest::addColumn<InfoChange>("change");
    QTest::addColumn<QString>("expected");
    // A row holds an edit rather than a finished record, so updateSignals can apply it to a fresh
    // copy of the record its model was made from. The expected text is the signal names joined by
    // commas.
    const auto row = [](const char *name, InfoChange change, const char *expected) {
        QTest::newRow(name) << change << QString::fromLatin1(expected);
    };
    row("nothing differs", [](TavrimelInfo &) {}, "");
    // A new address is taken over silently: the update succeeds but none of the three signals is
    // sent.
    row("address only", [](TavrimelInfo &i) { i.setIp("10.77.0.98"); }, "");
    row("name", [](TavrimelInfo &i) { i.setName("Hall"); }, "name");
    row("connected", [](TavrimelInfo &i) { i.setConnected(false); }, "connected");
    row("power", [](TavrimelInfo &i) { i.getActionInfo(0)->setPower(false); }, "actions");
    row("brightness", [](TavrimelInfo &i) { i.getActionInfo(0)->setBright(61); }, "actions");
    // The rows that edit record 1 show that the background light is compared as well as the main
    // one.
    row("colour mode", [](TavrimelInfo &i) { i.getActionInfo(1)->setColorMode(2); }, "actions");
    row("flowing", [](TavrimelInfo &i) { i.getActionInfo(1)->setFlowing(true); }, "actions");
    row("rgb", [](TavrimelInfo &i) { i.getActionInfo(0)->setRgb(0x123456); }, "actions");
    row("temperature", [](TavrimelInfo &i) { i.getActionInfo(1)->setCt(4000); }, "actions");
    row("hue", [](TavrimelInfo &i) { i.getActionInfo(0)->setHue(200); }, "actions");
    row("saturation", [](TavrimelInfo &i) { i.getActionInfo(0)->setSat(50); }, "actions");
    // The edits are made in the reverse of the expected order, so the order of the signals must
    // come from the update step and not from the edits. Three differences still give one signal
    // each.
    row("all three, in order",
        [](TavrimelInfo &i) {
            i.getActionInfo(0)->setSat(50);
            i.setConnected(false);
            i.setName("Hall");
        },
        "name,connected,actions");
}

// Runs once per row: the first update must send exactly the expected signals, and a repeat of the
// same record must send none, because the model already holds the new values.
void TestTavrimelDeviceAppInfoNet::updateSignals()
{
    QFETCH(InfoChange, change);
    QFETCH(QString, expected);
    TavrimelDeviceAppInfo model(standalone());
    SignalOrder order(&model);
    TavrimelInfo fresh = standalone();
    change(fresh);
    QVERIFY(model.updateFromInfo(fresh));
    QCOMPARE(order.take(), expected);
    // The same record again changes nothing.
    QVERIFY(model.updateFromInfo(fresh));
    QCOMPARE(order.take(), QString());

    // The stranger differs in name as well as in did. Had any of it been taken over, a "name"
    // signal would show, so the empty list proves the refusal leaves the shown state alone.
    TavrimelInfo stranger = fresh;
    stranger.setDid("0x1");
    stranger.setName("Stranger");
    QVERIFY(!model.updateFromInfo(stranger));
    QCOMPARE(order.take(), QString());
}

// One update changes many fields together, then the checks sort them into those that follow the
// report and those that the model keeps from its construction.
void TestTavrimelDeviceAppInfoNet::updateCopiesTheLightButKeepsTheUsersChoices()
{
    TavrimelDeviceAppInfo model(standalone());
    TavrimelInfo fresh = standalone();
    // The registered flag in this record is still true. With id 0 the model nevertheless answers
    // false to isRegistered(), so that answer needs both the flag and a non-zero id.
    fresh.setId(0);
    fresh.setIp("10.77.0.98");
    fresh.setPort(55999);
    fresh.setDeviceType(DEVICE_TYPE_TESSEL | DEVICE_TYPE_SEGMENT_RGB);
    // The two spaces are deliberate test input: the text is split at each space and empty parts
    // are kept, which gives three entries with an empty one in the middle.
    fresh.setSupport("get_prop  set_segment_rgb");
    fresh.setStripLength(20);
    fresh.setBgProact(true);
    fresh.setRotationAngle(2);
    // The segment count checked below is 2, the number of entries here, and not the strip length
    // of 20.
    fresh.setTesselTopology({1, 3});
    fresh.setModel("Pelin");
    fresh.setLightType(0);
    QVERIFY(model.updateFromInfo(fresh));

    const TavrimelInfo kept = model.getTavrimelInfo();
    QCOMPARE(kept.getId(), uint16_t(0));
    QVERIFY(!model.isRegistered());
    QCOMPARE(kept.getIp(), std::string("10.77.0.98"));
    QCOMPARE(kept.getPort(), uint16_t(55999));
    QCOMPARE(kept.getDeviceType(), DEVICE_TYPE_TESSEL | DEVICE_TYPE_SEGMENT_RGB);
    QCOMPARE(model.getSupportList(), QStringList({"get_prop", "", "set_segment_rgb"}));
    QCOMPARE(kept.getStripLength(), 20);
    QVERIFY(kept.getBgProact());
    QCOMPARE(kept.getRotationAngle(), 2);
    QCOMPARE(model.getSegmentCount(), 2);
    // Model and light type stay the model's own; so do its two action records.
    QCOMPARE(model.getModel(), QStringLiteral("kivbulb"));
    QCOMPARE(kept.getLightType(), LIGHT_TYPE_BG);
    QVERIFY(model.getActionInfo(ETAVRIMEL_LIGHTTYPE_BG).has_value());
    QCOMPARE(int(model.getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getBright()), 60);
}

// Control flags and registration are the user's choices, so a differing report does not overwrite
// them. The model keeps its own values and sends them again on each such update, seen here through
// the log.
void TestTavrimelDeviceAppInfoNet::updateResendsFlagsAndRegistrationWhileTheyDiffer()
{
    const QString id = QString::fromLatin1(kOtherDid);
    // The 1 at the end is the model's own value, not the 13 (8 + 4 + 1) that the report carries.
    // That is also why flag 4 stays unset in the model below.
    const QString flagsLine = QStringLiteral("setAllowCtrlFlag [light:%1] [allowCtrlFlag:1]").arg(id);
    const QString registeredLine = QStringLiteral("setRegisteredFlag [light:%1] [flag:1]").arg(id);
    TavrimelDeviceAppInfo model(standalone());
    // Marked as gone from the topology first, to show that a report which still differs leaves
    // that mark, while an agreeing one lifts it.
    model.setInTopology(false);
    TavrimelInfo fresh = standalone();
    fresh.setAllowCtrl(13);
    fresh.setRegistered(false);
    // With the log emptied, the number of matching lines equals the number of updates: one after
    // the first refresh, two after the second.
    rig.logs.clear();
    for (int refresh = 1; refresh <= 2; ++refresh) {
        QVERIFY(model.updateFromInfo(fresh));
        QCOMPARE(rig.logs.countExact(flagsLine), refresh);
        QCOMPARE(rig.logs.countExact(registeredLine), refresh);
        QVERIFY(!model.hasAllowCtrlFlag(4));
        QVERIFY(model.isRegistered());
        QVERIFY(!model.isInTopology());
    }
    // Once the topology agrees nothing is sent, and the light is back in the topology.
    QVERIFY(model.updateFromInfo(standalone()));
    QCOMPARE(rig.logs.countExact(flagsLine), 2);
    QCOMPARE(rig.logs.countExact(registeredLine), 2);
    QVERIFY(model.isInTopology());
}

// The daemon's name wins; a name set here lasts only until the daemon shows the same name.
void TestTavrimelDeviceAppInfoNet::updateNameRule()
{
    TavrimelDeviceAppInfo model(standalone());
    SignalOrder order(&model);
    QString message;
    QVERIFY(model.setLightName(QStringLiteral("Reading"), message));
    QCOMPARE(message, QStringLiteral("set light name succeed"));
    QCOMPARE(model.getDisplayName(), QStringLiteral("Reading"));
    QCOMPARE(order.take(), QStringLiteral("name"));

    // The report still says "Shelf", so the name just set locally gives way on this first update,
    // with one more name signal.
    QVERIFY(model.updateFromInfo(standalone()));
    QCOMPARE(model.getDisplayName(), QStringLiteral("Shelf"));
    QCOMPARE(order.take(), QStringLiteral("name"));

    TavrimelInfo renamed = standalone();
    renamed.setName("Reading");
    QVERIFY(model.updateFromInfo(renamed));
    QCOMPARE(model.getDisplayName(), QStringLiteral("Reading"));
    QVERIFY(model.setLightName(QStringLiteral("Desk"), message));
    // Discards the signal of the local change to "Desk", so that the next check counts only what
    // the two updates send: one for the return to "Reading" and none for the repeat.
    order.take();
    QVERIFY(model.updateFromInfo(renamed));
    QCOMPARE(model.getDisplayName(), QStringLiteral("Reading"));
    QVERIFY(model.updateFromInfo(renamed));
    QCOMPARE(order.take(), QStringLiteral("name"));

    // A light without a name shows its model, and keeps showing it without a signal per refresh.
    TavrimelInfo unnamed = standalone();
    unnamed.setName("");
    QVERIFY(model.updateFromInfo(unnamed));
    QCOMPARE(model.getDisplayName(), QStringLiteral("kivbulb"));
    QCOMPARE(order.take(), QStringLiteral("name"));
    QVERIFY(model.updateFromInfo(unnamed));
    QCOMPARE(order.take(), QString());
}

// Follows a commanded power state through its life: shown at once, held against a report that
// disagrees, and released by a report that agrees.
void TestTavrimelDeviceAppInfoNet::updatePendingPower()
{
    TavrimelDeviceAppInfo model(standalone());
    SignalOrder order(&model);
    model.switchPower(false, ETAVRIMEL_LIGHTTYPE_MAIN);
    QCOMPARE(order.take(), QStringLiteral("actions"));

    // Not confirmed yet: the model keeps showing what was commanded.
    QVERIFY(model.updateFromInfo(standalone()));
    QVERIFY(!model.getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower());
    QCOMPARE(order.take(), QString());

    TavrimelInfo off = standalone();
    off.getActionInfo(0)->setPower(false);
    // The signals are not read after this update. The single "actions" at the end therefore covers
    // it too, and shows that a confirming report sends none, since the displayed state does not
    // change.
    QVERIFY(model.updateFromInfo(off));
    QVERIFY(!model.getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower());

    // Confirmed and dropped: the light's own state shows again.
    QVERIFY(model.updateFromInfo(standalone()));
    QVERIFY(model.getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower());
    QCOMPARE(order.take(), QStringLiteral("actions"));
}

void TestTavrimelDeviceAppInfoNet::renameThroughTheDaemon()
{
    TavrimelDeviceAppInfo *strip = rig.model(DeviceTestRig::Strip);
    // Four UTF-8 bytes encode one character outside the basic plane, which takes two QChars. Hence
    // 98 + 2 = 100 is refused and 97 + 2 = 99 is accepted: the limit counts UTF-16 units. By
    // characters the first would be 99 and pass, by bytes the second would be 101 and fail.
    const QString bulb = QString::fromUtf8("\xF0\x9F\x92\xA1");
    // Reads the log anew on each call and keeps the lines that are both a sent request and a
    // set_name, so an empty result means that no rename left the program.
    const auto nameRequests = [this]() {
        return rig.logs.lines().filter(QStringLiteral("KivDaemonConnector::sendJsonRequest")).filter(QStringLiteral("set_name"));
    };
    rig.logs.clear();
    QString message;
    QVERIFY(!strip->setLightName(QString(98, QLatin1Char('a')) + bulb, message));
    QCOMPARE(message, QStringLiteral("The length of light name must be less than 100"));
    QVERIFY(!strip->setLightName(QString(), message));
    QCOMPARE(message, QStringLiteral("The light name cannot be empty"));
    // Both refusals happen before anything is sent to the daemon.
    QVERIFY(nameRequests().isEmpty());

    const QString name = QString(97, QLatin1Char('a')) + bulb;
    QVERIFY(strip->setLightName(name, message));
    QCOMPARE(nameRequests().size(), 1);
    QVERIFY(nameRequests().first().contains(name));
    // The daemon's own topology is checked first. If the wait on the model fails after this one
    // passed, the fault lies between the topology and the model.
    QTRY_COMPARE_WITH_TIMEOUT(rig.node(DeviceTestRig::Strip).value("name").toString(), name, kLongWaitMs);
    // The bridge copies the topology into the model on a pass of its own, after a refresh.
    QTRY_COMPARE_WITH_TIMEOUT(strip->getDisplayName(), name, kLongWaitMs);

    // Renamed again by the daemon: its name shows, the local one is gone.
    GetTavrimelConnectRunMgr()->setLightName(strip->getDeviceId(), QStringLiteral("Kitchen"), message);
    QTRY_COMPARE_WITH_TIMEOUT(strip->getDisplayName(), QStringLiteral("Kitchen"), kLongWaitMs);
}

void TestTavrimelDeviceAppInfoNet::controlFlagsThroughTheDaemon()
{
    TavrimelDeviceAppInfo *bulb = rig.model(DeviceTestRig::Bulb);
    // The starting flags are read, not assumed: from 1 the daemon must show 13 and then 5. The
    // last checks need flag 8 to be clear at the start, because clearing it later would otherwise
    // not lead back to the starting value with 4 added.
    const int before = bulb->getTavrimelInfo().getAllowCtrl();
    bulb->setAllowCtrlFlag(4 | 8, true);
    QVERIFY(bulb->hasAllowCtrlFlag(4 | 8));
    QTRY_COMPARE_WITH_TIMEOUT(rig.node(DeviceTestRig::Bulb).value("allowctrl").toInt(), before | 4 | 8, kLongWaitMs);
    // Clearing one flag must leave the other set, so the change works on single bits and does not
    // replace the whole value.
    bulb->setAllowCtrlFlag(8, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.node(DeviceTestRig::Bulb).value("allowctrl").toInt(), before | 4, kLongWaitMs);
    QVERIFY(bulb->hasAllowCtrlFlag(4));
    QVERIFY(!bulb->hasAllowCtrlFlag(8));
}

void TestTavrimelDeviceAppInfoNet::powerCommandHoldsUntilConfirmed()
{
    TavrimelDeviceAppInfo *bulb = rig.model(DeviceTestRig::Bulb);
    // The light has to be on first, otherwise the command to switch it off would change nothing
    // and prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(bulb->getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower(), kLongWaitMs);
    // Two calls are needed: switchPower makes the model show and hold the new state, while the
    // bridge's setPower sends the command to the light.
    bulb->switchPower(false, ETAVRIMEL_LIGHTTYPE_MAIN);
    GetTavrimelConnectRunMgr()->setPower(bulb->getDeviceId(), ETAVRIMEL_LIGHTTYPE_MAIN, false, ETAVRIMEL_EFFECT_SUDDEN, 0);
    QVERIFY(!bulb->getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower());
    // Waits until the daemon reports the light as off before the light is changed directly, so the
    // command has really arrived by then.
    QTRY_COMPARE_WITH_TIMEOUT(rig.node(DeviceTestRig::Bulb).value("power").toString(), QStringLiteral("off"),
                              kLongWaitMs);
    // Confirmed: a change made at the light itself shows at once.
    QVERIFY(rig.lights.setProperties(bulb->getDeviceId(), {{"power", "on"}}));
    QTRY_VERIFY_WITH_TIMEOUT(bulb->getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower(), kLongWaitMs);
}

// A light just added is off-line and has no internal id until the daemon reports it: the
// registered flag stands against a report from before the daemon took the add, the report of the
// registered light gives it its id, and from then on it shows what the topology says.
void TestTavrimelDeviceAppInfoNet::addedLightFollowsTheDaemonsReports()
{
    const auto record = [](bool registered, bool connected) {
        TavrimelInfo light = standalone();
        light.setRegistered(registered);
        light.setConnected(connected);
        // An unregistered light is reported with id 0. The registered form keeps the id 9 from
        // standalone().
        if (!registered)
            light.setId(0);
        return light;
    };
    TavrimelDeviceAppInfo model(record(false, true));
    model.setRegistered(true);
    QVERIFY(model.isNewAdded());
    QVERIFY(!model.isConnected());
    // The flag has just been set, but the id is still 0, so the light does not count as registered
    // yet.
    QVERIFY(!model.isRegistered());
    QCOMPARE(model.getStatusText(), QStringLiteral("off-line"));
    QCOMPARE(model.getActionText(model.getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN), false), QStringLiteral("off-line"));
    const auto report = [&model, &record](bool registered, bool connected) {
        return model.updateFromInfo(record(registered, connected));
    };
    QVERIFY(report(false, false));
    // The raw flag in the record survives a report that says unregistered, while the model's own
    // answer on the next line stays false for lack of an id.
    QVERIFY(model.getTavrimelInfo().isRegistered());
    QVERIFY(!model.isRegistered());
    // This report brings id 9, so registration is complete. The session is still missing, which
    // keeps the light off-line.
    QVERIFY(report(true, false));
    QVERIFY(model.isRegistered());
    QCOMPARE(model.getStatusText(), QStringLiteral("off-line"));
    // Created after the off-line reports, so the count of one belongs to the step from off-line to
    // connected alone.
    QSignalSpy shown(&model, &TavrimelDeviceAppInfo::connectedStatusChanged);
    QVERIFY(report(true, true));
    QCOMPARE(shown.count(), 1);
    QVERIFY(model.isConnected());
    QVERIFY(model.getStatusText().startsWith(QStringLiteral("60%")));
}

// A command the library dropped (it drops requests while it has no connection): the model shows
// the command for a while, then the light's real state.
void TestTavrimelDeviceAppInfoNet::lostPowerCommandExpires()
{
    TavrimelDeviceAppInfo *strip = rig.model(DeviceTestRig::Strip);
    QTRY_VERIFY_WITH_TIMEOUT(strip->getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower(), kLongWaitMs);
    // Only the model is told. Without the bridge's setPower nothing reaches the light, which
    // stands in for a lost command.
    strip->switchPower(false, ETAVRIMEL_LIGHTTYPE_MAIN);
    const QString refreshed = QStringLiteral("KivDaemonConnectRunMgr GetTavrimelTopology count : 3");
    // The baseline is taken after the command, and two more refreshes must follow. Each one
    // reports three lights, so the line matches only while all three are in the topology.
    const int refreshes = rig.logs.countExact(refreshed);
    QTRY_VERIFY_WITH_TIMEOUT(rig.logs.countExact(refreshed) >= refreshes + 2, kLongWaitMs);
    // The hold must outlast those two refreshes. Shortening it, or making refreshes rarer, would
    // break this check.
    QVERIFY(!strip->getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower());
    QCOMPARE(rig.node(DeviceTestRig::Strip).value("power").toString(), QStringLiteral("on"));
    // No report ever confirms the command, so only the end of the hold can bring the model back to
    // on.
    QTRY_VERIFY_WITH_TIMEOUT(strip->getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower(), kLongWaitMs);
}

void TestTavrimelDeviceAppInfoNet::removedLightLeavesEveryStoreAndReturnsAsTheSameModel()
{
    TavrimelDeviceAppInfo *vormex = rig.model(DeviceTestRig::Vormex);
    const QString id = vormex->getDeviceId();
    // Empties the recorded calls, because the list below is compared as a whole, order included.
    rig.deviceHost.clear();
    vormex->setRegistered(false);
    // The removal's toast follows a moment after the stores were told.
    QTRY_COMPARE(rig.deviceHost.calls(),
             QStringList({"scenes:" + id, "desktop:" + id, "audio:" + id, "chroma:" + id,
                          QStringLiteral("toast:remove light succeed:3")}));
    QVERIFY(!vormex->isInTopology());
    QVERIFY(!DeviceTestRig::listedIds(false).contains(id));
    // The new search starts only after the daemon itself has dropped the registration, so the
    // light comes back as one that is found but not added.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.node(DeviceTestRig::Vormex).value("registered").toBool(), kLongWaitMs);

    QVERIFY(GetTavrimelConnectRunMgr()->beginDiscover(60));
    QTRY_VERIFY_WITH_TIMEOUT(DeviceTestRig::listedIds(false).contains(id), kLongWaitMs);
    QVERIFY(!DeviceTestRig::listedIds(true).contains(id));
    // Compares pointers: the returning light gets the same model object, so a pointer taken before
    // the removal still refers to it.
    QCOMPARE(rig.model(DeviceTestRig::Vormex), vormex);

    // Waits for the connection before adding, so that the check after setRegistered sees a real
    // drop to off-line and not a light that was never connected.
    QTRY_VERIFY_WITH_TIMEOUT(vormex->isConnected(), kLongWaitMs);
    vormex->setRegistered(true);
    QVERIFY(!vormex->isConnected());
    QTRY_VERIFY_WITH_TIMEOUT(vormex->isRegistered() && vormex->isConnected(), kLongWaitMs);
    QVERIFY(DeviceTestRig::listedIds(true).contains(id));
    QCOMPARE(rig.model(DeviceTestRig::Vormex), vormex);
    QCOMPARE(vormex->getSegmentCount(), 12);
}

int main(int argc, char **argv)
{
    return KivTest::execInPrivateTempFolder<TestTavrimelDeviceAppInfoNet>(argc, argv);
}
#include "tst_tavrimeldeviceappinfo_net.moc"
