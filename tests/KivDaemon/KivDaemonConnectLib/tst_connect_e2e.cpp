// The connection library against the real daemon host and simulated lights, through the
// exported functions only.

#include "daemonhost.h"
#include "kivdaemonconnectlib.h"
#include "lightsimulator.h"
#include "logcapture.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace KivDaemonConnectLib;
using namespace Tavrimel;

namespace {

// An upper limit only: the QTRY macros go on as soon as their condition holds.
constexpr int kLongWaitMs = 60000;

// Each call returns a fresh copy of the list, so a polled condition sees the current state.
std::list<TavrimelInfo> topology()
{
    std::list<TavrimelInfo> lights;
    GetTavrimelTopology(lights);
    return lights;
}

// The result points into the list passed in and is null when no light matches, so that list must
// outlive it.
const TavrimelInfo *findLight(const std::list<TavrimelInfo> &lights, const std::string &did)
{
    for (const TavrimelInfo &light : lights) {
        if (light.getDid() == did)
            return &light;
    }
    return nullptr;
}

bool lightListed(const std::string &did) { return findLight(topology(), did) != nullptr; }

bool lightReady(const std::string &did)
{
    // Held in a local variable because the pointer from findLight refers into it.
    const std::list<TavrimelInfo> lights = topology();
    const TavrimelInfo *light = findLight(lights, did);
    return light && light->isRegistered() && light->isConnected();
}

QString discoverState()
{
    KivQtCommonLib::QtSharedMemoryHelper block(QStringLiteral("KIV_DISCOVER_STATE"));
    QString text;
    QString error;
    // A block that cannot be read gives an empty text, which matches neither "1" nor "0", so the
    // polling callers just try again.
    return block.getSharedMemory(text, error, true) ? text : QString();
}

} // namespace

// The tests run in the order of declaration and build on one another: lights are found, then
// registered and controlled, then the window closes, and the last test needs that registration and
// a closed window.
class TestConnectE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void lightsAreListedWhileADiscoveryWindowIsOpen();
    void registeredLightsFollowTheControls();
    void discoveryWindowCloses();
    void registrationHoldsAcrossAHostRestart();

private:
    // A missing light state gives an empty object, whose "power" reads as false; a test that waits
    // for false therefore needs a light known to be on.
    QJsonObject mainState(int light) { return lights.state(light).value("main").toObject(); }
    std::string did(int light) { return lights.describe(light).value("did").toString().toStdString(); }

    LogCapture logs;
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    // Members are destroyed in reverse order, so the host goes before the simulated lights and the
    // home folder it was started with.
    KivTest::DaemonHost host;
    std::string strip;
    std::string bulb;
};

void TestConnectE2e::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(logs.start());
    logs.setEchoLevel(QtLog::LevelInfo);
    QVERIFY(home.isValid());
    QVERIFY2(lights.start({"--config", qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/tests/KivDaemon/KivDaemonConnectLib/e2e_lights.json")}), qPrintable(lights.lastError()));
    // The ids come from the running simulator, so they can be read only after its start; index 0
    // is the strip and 1 the bulb throughout.
    strip = did(0);
    bulb = did(1);
    QVERIFY(host.start(home.path()));
    QVERIFY(Init_KivDaemonConnect(true));
}

void TestConnectE2e::cleanupTestCase()
{
    // The connector is shut down while the host still runs, then the host, then the lights: the
    // reverse of the start.
    Dispose_KivDaemonConnect();
    QVERIFY(host.stop());
    QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
}

void TestConnectE2e::lightsAreListedWhileADiscoveryWindowIsOpen()
{
    // The host connection has to be up before discovery is requested.
    QTRY_VERIFY_WITH_TIMEOUT(isKivDaemonConnecting(), kLongWaitMs);
    QVERIFY(BeginTavrimelDiscover(60));
    QTRY_COMPARE_WITH_TIMEOUT(discoverState(), QStringLiteral("1"), kLongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(lightListed(strip) && lightListed(bulb), kLongWaitMs);
    // One copy serves both checks below and keeps the pointers from findLight valid.
    const std::list<TavrimelInfo> listed = topology();
    QVERIFY(!findLight(listed, strip)->isRegistered());
    QVERIFY(findLight(listed, strip)->hasDeviceType(DEVICE_TYPE_UPDATE_LEDS | DEVICE_TYPE_FX_MODE | DEVICE_TYPE_MUSIC));
}

void TestConnectE2e::registeredLightsFollowTheControls()
{
    // Registration comes first: the commands below go out only once both lights are registered and
    // connected.
    SetRegisteredFlag(strip, true);
    SetRegisteredFlag(bulb, true);
    QTRY_VERIFY_WITH_TIMEOUT(lightReady(strip) && lightReady(bulb), kLongWaitMs);

    SetPower(bulb, ETAVRIMEL_LIGHTTYPE_MAIN, false, ETAVRIMEL_EFFECT_SUDDEN, 0);
    QTRY_COMPARE_WITH_TIMEOUT(mainState(1).value("power").toBool(), false, 10000);
    // Switching off and then on makes each wait depend on its own command. The bulb is left on,
    // which the restart test relies on.
    SetPower(bulb, ETAVRIMEL_LIGHTTYPE_MAIN, true, ETAVRIMEL_EFFECT_SMOOTH, 100);
    QTRY_COMPARE_WITH_TIMEOUT(mainState(1).value("power").toBool(), true, 10000);

    SetRgbColor(bulb, ETAVRIMEL_LIGHTTYPE_MAIN, 0x12AB34, ETAVRIMEL_EFFECT_SMOOTH, 100);
    QTRY_COMPARE_WITH_TIMEOUT(mainState(1).value("rgb").toInt(), 0x12AB34, 10000);

    TavrimelCfInfo flow;
    flow.setCount(0);
    flow.setAction(1);
    flow.setTuples({TavrimelFlowTuple(1000, 1, 0xFF0000, 100), TavrimelFlowTuple(1000, 1, 0x0000FF, 100)});
    SetSceneColorFlow(bulb, ETAVRIMEL_LIGHTTYPE_MAIN, flow);
    QTRY_COMPARE_WITH_TIMEOUT(mainState(1).value("flowing").toBool(), true, 10000);

    unsigned int colors[] = {0xFF0000, 0xFF0000, 0x00FF00};
    // Three colours with two LEDs each fill six LEDs: the two red entries cover the first four,
    // green the last two.
    setSegmentRgbColorEX(strip, colors, 3, 2);
    const QJsonArray expectedLeds{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00};
    QTRY_COMPARE_WITH_TIMEOUT(lights.state(0).value("leds").toArray(), expectedLeds, 10000);

    std::map<std::string, std::list<st_kivFxModeParam>> modes;
    st_kivFxModeParam music;
    music.mode = "music";
    music.speed = 40;
    music.palatte = {0xFF0000, 0x0000FF};
    modes[strip] = {music};
    activeFxMode(modes);
    // percent and pixel_num stay at 0 in the parameter and are not expected in what the light
    // reports.
    const QJsonArray expectedModes{QJsonObject{{"mode", "music"}, {"palatte", QJsonArray{0xFF0000, 0x0000FF}}, {"speed", 40}}};
    QTRY_COMPARE_WITH_TIMEOUT(lights.state(0).value("fx_modes").toArray(), expectedModes, 10000);

    unsigned char spectrum[] = {10, 20, 30};
    // Checks two rules at once: the strip is named twice but must receive the data once, and the
    // level 300 must arrive as 255. The music mode activated above is still on.
    setMusicData({strip, strip}, 1, 300, spectrum, 3);
    const QJsonArray expectedMusic{QJsonObject{{"level", 255}, {"spectrum", QJsonArray{10, 20, 30}}, {"sync_tick", 1}}};
    QTRY_COMPARE_WITH_TIMEOUT(lights.state(0).value("music_data").toArray(), expectedMusic, 10000);

    deactiveFxMode({strip});
    QTRY_VERIFY_WITH_TIMEOUT(lights.state(0).value("fx_modes").toArray().isEmpty(), 10000);
}

void TestConnectE2e::discoveryWindowCloses()
{
    // Asks for 1 instead of the earlier 60, so that the state can return to "0" within the wait
    // below.
    QVERIFY(BeginTavrimelDiscover(1));
    QTRY_COMPARE_WITH_TIMEOUT(discoverState(), QStringLiteral("0"), 10000);
}

void TestConnectE2e::registrationHoldsAcrossAHostRestart()
{
    QCOMPARE(discoverState(), QStringLiteral("0"));
    // The bulb must be on now, or the switch-off below would prove nothing.
    QVERIFY(mainState(1).value("power").toBool());
    QVERIFY(host.stop());
    // The same home folder as before, so the new host finds what the old one stored.
    QVERIFY(host.start(home.path()));
    // No discovery window is open: only a light the new host knows as registered from its own
    // store gets a session, so only then does a command reach it. The connector reconnects by itself.
    const auto switchedOff = [this]() {
        // Sent again on every poll, since a command issued before the connection and the light's
        // session are back may have no effect.
        SetPower(bulb, ETAVRIMEL_LIGHTTYPE_MAIN, false, ETAVRIMEL_EFFECT_SUDDEN, 0);
        return !mainState(1).value("power").toBool();
    };
    // Twice the usual limit, 120000 ms, as host start, reconnection and the light's session all
    // fall into this wait.
    QTRY_VERIFY_WITH_TIMEOUT(switchedOff(), 2 * kLongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(lightReady(strip) && lightReady(bulb), kLongWaitMs);
}

// Qt names System V blocks after key files in the temporary folder, which every IPC namespace on
// the machine shares: a folder of the run's own keeps other runs from removing our key files.
// The host inherits it.
int main(int argc, char **argv)
{
    // Set before the application object and the host exist, so both use it from the start.
    // Declared first, the folder is also removed last, after the test object and its host are
    // gone.
    QTemporaryDir tempDir;
    if (!tempDir.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return 1;
    QCoreApplication app(argc, argv);
    TestConnectE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_connect_e2e.moc"
