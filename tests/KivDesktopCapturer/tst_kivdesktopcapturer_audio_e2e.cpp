// Music mode from end to end: the desktop program's run-option cache publishes the mode and the
// audio settings, the capture program (under supervision's arguments) hears a tone on a PulseAudio
// server of the test's own, and the lights (simulated, behind the daemon host in the test LAN) get
// their music.

#include "common/capturecommanddata.h"
#include "daemonhost.h"
#include "desktopcaptureside.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunoptioncache.pb.h"
#include "kivdaemonconnectlib.h"
#include "kivprotobytes.h"
#include "lightsimulator.h"
#include "logcapture.h"
#include "pulseaudioserver.h"
#include "socket/localsocket.h"
#include "tavrimelconfig/tavrimelappenums.h"

#include <QApplication>
#include <QJsonArray>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace Tavrimel;

namespace {

constexpr int LongWaitMs = 60000;
constexpr int AudioMode = TavrimelApp::CtrlFlagAudioCapture;
constexpr int Strip = 0;
constexpr int Bulb = 1;
const QString Sink = QStringLiteral("kivsink1");

QString methodOf(const QJsonObject &record) { return KivTest::LightRecord(record).method(); }

bool isDeactivation(const QJsonObject &record) { return methodOf(record) == QLatin1String("deactivate_fx_mode"); }

bool isActivation(const QJsonObject &record) { return methodOf(record) == QLatin1String("activate_fx_mode"); }

// The level of an "update_music_data"; -1 for anything else.
int musicLevel(const QJsonObject &record)
{
    const KivTest::LightRecord light(record);
    if (light.method() != QLatin1String("update_music_data"))
        return -1;
    return light.params().at(0).toObject().value(QStringLiteral("level")).toInt(-1);
}

} // namespace

class TestKivDesktopCapturerAudioE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void aToneBecomesMusicOnTheLights();
    void silenceGivesTheLowestLevel();
    void leavingMusicModeReleasesTheStripOnce();
    void sigtermReleasesTheStripOnce();

private:
    // Waits for a record of the light from `from` on; its index, or -1.
    int waitFor(int light, int from, const std::function<bool(const QJsonObject &)> &match)
    {
        return KivTest::waitForLightRecord(lights, light, from, match, LongWaitMs);
    }
    int deactivations(int light, int from, int to);
    QString did(int light) { return lights.describe(light).value("did").toString(); }

    LogCapture logs;
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    KivTest::DaemonHost host;
    KivTest::PulseAudioServer sound;
    KivTest::TonePlayer tone;
    std::unique_ptr<TavrimelApp::KivAppRunOptionCache> runOptions;
    QProcess program;
};

void TestKivDesktopCapturerAudioE2e::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(logs.start());
    logs.setEchoLevel(QtLog::LevelError);
    QVERIFY(home.isValid());
    QVERIFY2(lights.start({"--config", qEnvironmentVariable("KIV_SOURCE_DIR")
                                           + QStringLiteral("/tests/KivDesktopCapturer/audio_e2e_lights.json")}),
             qPrintable(lights.lastError()));
    QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));
    QVERIFY2(sound.start(Sink), qPrintable(sound.lastError()));
    QVERIFY2(tone.start(Sink), qPrintable(tone.lastError()));

    QVERIFY(KivDaemonConnectLib::Init_KivDaemonConnect(true));
    QVERIFY2(KivTest::registerCaptureLights({did(Strip).toStdString(), did(Bulb).toStdString()}, AudioMode, LongWaitMs),
             "the lights were not registered");

    // The desktop program's part: both lights in music mode with the first colour model, published
    // as the run manager's watchdog has it published once the program is ready. Music starts in
    // the first test, once it listens to the spectrum.
    runOptions = std::make_unique<TavrimelApp::KivAppRunOptionCache>();
    TavrimelApp::KivAppAudioCapturerEditCache *audio = runOptions->getAudioCapturerEditCache();
    for (const int light : {Strip, Bulb})
        audio->ensureDeviceCapturerData(did(light));
    QVERIFY(!audio->findData(did(Strip))->rgbList().isEmpty());
    runOptions->setAppMode(1);
    runOptions->start();
    runOptions->writeSharedMemory(true);
    QVERIFY(KivTest::DesktopCaptureSide::startProgram(program));
}

void TestKivDesktopCapturerAudioE2e::cleanupTestCase()
{
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(10000);
    }
    if (runOptions)
        runOptions->stop();
    runOptions.reset();
    tone.stop();
    KivDaemonConnectLib::Dispose_KivDaemonConnect();
    QVERIFY(host.stop());
    QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
    QVERIFY(sound.stop());
}

int TestKivDesktopCapturerAudioE2e::deactivations(int light, int from, int to)
{
    int count = 0;
    const QJsonArray records = lights.records(light, from);
    for (const QJsonValue &record : records) {
        if (to >= 0 && record.toObject().value(QStringLiteral("index")).toInt() >= to)
            break;
        count += isDeactivation(record.toObject()) ? 1 : 0;
    }
    return count;
}

void TestKivDesktopCapturerAudioE2e::aToneBecomesMusicOnTheLights()
{
    QLocalSocket spectrum;
    const QString spectrumServer = KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_AUDIOSPECTRUM"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            spectrum.connectToServer(spectrumServer);
            return spectrum.waitForConnected(200);
        },
        LongWaitMs));
    runOptions->setAppMode(AudioMode);
    // Messages carry no framing: what one read brings parses as one list of values. The sound
    // server has an output: while its answer is on the way the program says nothing, never that
    // there is no sound source.
    proto_tavrimel::protoAudioSpectrum values;
    bool saidNoSource = false;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     if (!spectrum.waitForReadyRead(200))
                         return false;
                     values.Clear();
                     if (!KivProtoBytes::parse(values, spectrum.readAll()))
                         return false;
                     saidNoSource = saidNoSource || values.no_sound_source();
                     return values.spectrum_datas_size() > 0;
                 },
                 LongWaitMs),
             "no spectrum record came");
    QVERIFY2(!saidNoSource, "the program said it had no sound source before its first spectrum");
    QVERIFY(values.spectrum_datas_size() > 0);
    QCOMPARE(values.spectrum_datas_size() % 80, 0);
    for (const int value : values.spectrum_datas())
        QVERIFY(value >= 0 && value <= 255);

    QList<int> palette;
    KivDesktopCapturer::resampleColors(runOptions->getAudioCapturerEditCache()->findData(did(Strip))->rgbList(), 16,
                                       palette);
    QJsonArray expectedPalette;
    for (const int colour : qAsConst(palette))
        expectedPalette.append(colour);
    const int activation = waitFor(Strip, 0, isActivation);
    QVERIFY2(activation >= 0, "no effect mode at the strip");
    const QJsonObject fx = KivTest::LightRecord(lights.records(Strip, activation).at(0).toObject()).params().at(0).toObject();
    QCOMPARE(fx.value("mode").toString(), QStringLiteral("music_breathing"));
    QCOMPARE(fx.value("speed").toInt(), 128);
    QCOMPARE(fx.value("palatte").toArray(), expectedPalette);
    QVERIFY2(waitFor(Strip, activation + 1, [](const QJsonObject &r) { return musicLevel(r) > 2; }) >= 0,
             "no music data at the strip");

    const int colour = waitFor(Bulb, 0, [](const QJsonObject &r) { return KivTest::LightRecord(r).sceneColour() != 0; });
    QVERIFY2(colour >= 0, "no colour at the bulb");
    QVERIFY(KivTest::LightRecord(lights.records(Bulb, colour).at(0).toObject()).params().at(2).toInt() >= 2);
    QCOMPARE(deactivations(Bulb, 0, -1), 0);
}

void TestKivDesktopCapturerAudioE2e::silenceGivesTheLowestLevel()
{
    tone.setSounding(false);
    QVERIFY2(waitFor(Strip, lights.recordCount(Strip), [](const QJsonObject &r) { return musicLevel(r) == 2; }) >= 0,
             "silence did not bring the lowest level");
    tone.setSounding(true);
    QVERIFY2(waitFor(Strip, lights.recordCount(Strip), [](const QJsonObject &r) { return musicLevel(r) > 2; }) >= 0,
             "the tone did not come back");
}

void TestKivDesktopCapturerAudioE2e::leavingMusicModeReleasesTheStripOnce()
{
    const int stripFrom = lights.recordCount(Strip);
    const int bulbFrom = lights.recordCount(Bulb);
    runOptions->setAppMode(1);
    const int released = waitFor(Strip, stripFrom, isDeactivation);
    QVERIFY2(released >= 0, "the strip was not released");
    // Back to music: the strip starts afresh, and between the two only one release went out.
    runOptions->setAppMode(AudioMode);
    const int again = waitFor(Strip, released + 1, isActivation);
    QVERIFY2(again >= 0, "music did not start again");
    QCOMPARE(deactivations(Strip, stripFrom, again), 1);
    QCOMPARE(deactivations(Bulb, bulbFrom, -1), 0);
    QVERIFY2(waitFor(Strip, again + 1, [](const QJsonObject &r) { return musicLevel(r) > 2; }) >= 0,
             "no music data after the restart");
}

void TestKivDesktopCapturerAudioE2e::sigtermReleasesTheStripOnce()
{
    const int stripFrom = lights.recordCount(Strip);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(waitFor(Strip, stripFrom, isDeactivation) >= 0, "the strip was left in its music effect");
    QVERIFY(QTest::qWaitFor([this] { return lights.state(Strip).value("fx_modes").toArray().isEmpty(); }, LongWaitMs));
    // A second release would follow the first closely.
    QTest::qWait(1000);
    QCOMPARE(deactivations(Strip, stripFrom, -1), 1);
}

// The suite's data and settings folders, and Qt's System V key files, belong to this run; the
// host and the capture program inherit them.
int main(int argc, char **argv)
{
    return KivTest::execWithPrivateFolders<TestKivDesktopCapturerAudioE2e, QApplication>(argc, argv);
}

#include "tst_kivdesktopcapturer_audio_e2e.moc"
