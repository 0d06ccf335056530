/*
 * Feeds a MusicCommandSender one frame at a time and compares the daemon calls it makes with those
 * each kind of light should get. A test puts lights into the recorded topology, loads light
 * settings into the cache, then calls step() with a MusicFrame. The sender joins topology and
 * settings by did, so a light found in only one of them gets nothing. What is driven, the tick and
 * the times of sent modes carry over from one step to the next within a test, and init() starts
 * them afresh. Time comes from the member now, so no test has to wait.
 */
#include "audio/kivaudiocapturerrundatacache.h"
#include "audio/musiccommandsender.h"
#include "audiosettingsblock.h"
#include "capturelights.h"
#include "logcapture.h"
#include "recordingdaemonexports.h"

#include <QtTest>

using namespace KivDesktopCapturer;
using namespace Tavrimel;
using KivTest::AudioLightSettings;
using KivTest::captureLight;
using Call = KivTest::RecordingDaemonExports::Call;

namespace {

// Tests rely on red being first: the palette sent with an effect mode must begin with 0xFF0000.
const QList<int> Colours{0xFF0000, 0x00FF00, 0x0000FF};
// A light with these three flags gets effect modes and music data; one with flags 0 gets plain
// colours instead.
const int MusicStrip = DEVICE_TYPE_MUSIC | DEVICE_TYPE_FX_MODE | DEVICE_TYPE_UPDATE_LEDS;
const int PelinLight = MusicStrip | DEVICE_TYPE_PELIN;

// Builds an audible frame, neither muted nor stopping; tests flip those flags on the result. The
// argument loudest becomes maxVolumeIndex, which selects the colour of a plain light.
MusicFrame soundFrame(int bright = 80, int loudest = 3)
{
    MusicFrame frame;
    frame.isMute = false;
    frame.currentBright = bright;
    frame.maxVolumeIndex = loudest;
    frame.stopping = false;
    // The bins run 0, 16, 32 up to 240, so each still fits a uchar. The zero in bin 0 lets a test
    // see that it is sent as 1.
    for (int i = 0; i < 16; ++i)
        frame.spectrum.append(uchar(i * 16));
    return frame;
}

QStringList didsOf(const std::list<std::string> &dids)
{
    QStringList list;
    for (const std::string &did : dids)
        list.append(QString::fromStdString(did));
    return list;
}

} // namespace

class TestMusicCommandSender : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;
    qint64 now = 0;
    // Captures this and reads now on each call, so raising now in a test moves the cache's time at
    // once.
    AudioClock clock = [this] { return now; };
    // The sender makes its calls on this object, so it is declared first: members are destroyed in
    // reverse order, and the sender goes before it.
    std::unique_ptr<KivTest::RecordingDaemonExports> exports;
    std::unique_ptr<KivAudioCapturerRunDataCache> cache;
    std::unique_ptr<MusicCommandSender> sender;

    // A failed QVERIFY returns only from this helper; the test is marked as failed but its body
    // goes on. Speed 3 ends up as 200 in the effect modes and speed 2 as 128.
    void settings(const QList<AudioLightSettings> &lights, int speed)
    {
        QVERIFY(cache->parseFromProtoData(KivTest::audioSettingsBytes(lights, speed)));
    }

    // Returns only the calls caused by this one frame: the first takeCalls() throws away whatever
    // was recorded earlier.
    QList<Call> step(const MusicFrame &frame, int duration = 75)
    {
        exports->takeCalls();
        sender->sendMusic(frame, *cache, duration);
        return exports->takeCalls();
    }

    // Keeps the order of the calls, so comparing the names also checks the sequence, such as
    // SetPower before activeFxMode.
    static QStringList methods(const QList<Call> &calls)
    {
        QStringList names;
        for (const Call &call : calls)
            names.append(call.method);
        return names;
    }

    // Returns the named call only when there is exactly one. With none or several it gives a
    // default Call, so a duplicated request fails the comparison of its contents instead of
    // passing on the last match.
    static Call only(const QList<Call> &calls, const QString &method)
    {
        Call found;
        int count = 0;
        for (const Call &call : calls) {
            if (call.method == method) {
                found = call;
                ++count;
            }
        }
        return count == 1 ? found : Call();
    }

private slots:
    void initTestCase() { QVERIFY(logs.start()); }

    // Runs before each test function and each data row. A new sender drives no light yet, a new
    // cache starts its tick again, and cleared logs let a test expect a message exactly once.
    void init()
    {
        now = 0;
        exports = std::make_unique<KivTest::RecordingDaemonExports>();
        cache = std::make_unique<KivAudioCapturerRunDataCache>(clock);
        sender = std::make_unique<MusicCommandSender>(*exports);
        logs.clear();
    }

    void aPelinLightGetsItsEffectModeThenMusicData()
    {
        exports->setTopology({captureLight("pelin", PelinLight)});
        settings({{QStringLiteral("pelin"), 3, Colours}}, 3);

        // The first frame only starts the light: power on, then the effect mode. Music data waits
        // for the next frame.
        QList<Call> calls = step(soundFrame());
        QCOMPARE(methods(calls), (QStringList{"SetPower", "activeFxMode"}));
        QCOMPARE(calls.at(0).on, true);
        QCOMPARE(calls.at(0).effect, int(ETAVRIMEL_EFFECT_SMOOTH));
        QCOMPARE(calls.at(0).lightType, int(ETAVRIMEL_LIGHTTYPE_MAIN));
        // Mode 3 goes out as music_blossom, split for this light into six parameters. Each has
        // speed 200, from setting 3, and the three colours widened to a palette of 16.
        const std::list<st_kivFxModeParam> params = calls.at(1).modes.at("pelin");
        QCOMPARE(int(params.size()), 6);
        QList<int> pixels;
        for (const st_kivFxModeParam &param : params) {
            QCOMPARE(QString::fromStdString(param.mode), QStringLiteral("music_blossom"));
            QCOMPARE(param.speed, 200);
            QCOMPARE(param.percent, -1);
            QCOMPARE(int(param.palatte.size()), 16);
            QCOMPARE(int(param.palatte.front()), 0xFF0000);
            pixels.append(param.pixel_num);
        }
        // The lengths 37, 20 and 27 come twice, in this order. A strip without the Pelin flag gets
        // pixel_num -1 instead.
        QCOMPARE(pixels, (QList<int>{37, 20, 27, 37, 20, 27}));
        QCOMPARE(sender->capturingDevices(), QList<QString>{"pelin"});

        calls = step(soundFrame(80));
        QCOMPARE(methods(calls), QStringList{"setMusicData"});
        QCOMPARE(didsOf(calls.at(0).dids), QStringList{"pelin"});
        // The tick is 2 because the first frame, which sent no music data, was counted too.
        // Brightness 80 is scaled to 80 * 255 / 100 = 204.
        QCOMPARE(calls.at(0).syncTick, 2);
        QCOMPARE(calls.at(0).level, 80 * 255 / 100);
        QCOMPARE(int(calls.at(0).spectrum.size()), 16);
        // A bin of 0 is raised to 1, while 16 passes unchanged.
        QCOMPARE(int(calls.at(0).spectrum.at(0)), 1);
        QCOMPARE(int(calls.at(0).spectrum.at(1)), 16);

        // A settings read gives a new record: its mode goes out again, without music data.
        settings({{QStringLiteral("pelin"), 3, Colours}}, 3);
        calls = step(soundFrame());
        QCOMPARE(methods(calls), QStringList{"activeFxMode"});
        QCOMPARE(methods(step(soundFrame())), QStringList{"setMusicData"});
    }

    void theEffectModeIsRefreshedEveryFiveSecondsAlongTheMusic()
    {
        exports->setTopology({captureLight("strip", MusicStrip)});
        settings({{QStringLiteral("strip"), 7, Colours}}, 2);
        QList<Call> calls = step(soundFrame());
        const st_kivFxModeParam param = only(calls, "activeFxMode").modes.at("strip").front();
        QCOMPARE(QString::fromStdString(param.mode), QStringLiteral("music_breathing"));
        QCOMPARE(param.speed, 128);
        QCOMPARE(param.pixel_num, -1);

        // The mode was sent at time 0. At exactly 5000 it is not yet due, at 5001 it is, so the
        // limit itself is excluded. Unlike the first mode, a refresh shares its frame with music
        // data.
        now += 5000;
        QCOMPARE(methods(step(soundFrame())), QStringList{"setMusicData"});
        now += 1;
        QCOMPARE(methods(step(soundFrame())), (QStringList{"activeFxMode", "setMusicData"}));
    }

    void aSpeedChangeResendsEveryDrivenLightsMode()
    {
        exports->setTopology({captureLight("a", MusicStrip), captureLight("b", MusicStrip)});
        settings({{QStringLiteral("a"), 1, Colours}, {QStringLiteral("b"), 4, Colours}}, 3);
        step(soundFrame());
        QCOMPARE(sender->fxSpeed(), 200);
        QCOMPARE(methods(step(soundFrame())), QStringList{"setMusicData"});

        // Both modes go out again in one request with an entry per did, now with speed 128 instead
        // of 200. That frame carries no music data.
        cache->setCaptureSpeed(2);
        const QList<Call> calls = step(soundFrame());
        QCOMPARE(methods(calls), QStringList{"activeFxMode"});
        QCOMPARE(int(calls.at(0).modes.size()), 2);
        QCOMPARE(calls.at(0).modes.at("a").front().speed, 128);
        QCOMPARE(calls.at(0).modes.at("b").front().speed, 128);
    }

    void lightsWithoutMusicDataFollowTheLoudestColour()
    {
        exports->setTopology({captureLight("bulb", 0)});
        settings({{QStringLiteral("bulb"), 2, Colours}}, 2);
        // Index 70 lies beyond the 64 colours and wraps round: 70 modulo 64 is 6, the entry
        // expected below. Brightness 60 and duration 75 are passed on unscaled.
        QList<Call> calls = step(soundFrame(60, 70), 75);
        QCOMPARE(methods(calls), (QStringList{"SetPower", "SetSceneRgbColor"}));
        const Call colour = calls.at(1);
        QCOMPARE(int(colour.rgb), cache->findData(QStringLiteral("bulb"))->colours64().at(6));
        QCOMPARE(colour.bright, 60);
        QCOMPARE(colour.effect, int(ETAVRIMEL_EFFECT_SMOOTH));
        QCOMPARE(colour.duration, 75);

        // Muted: no colour.
        MusicFrame mute = soundFrame();
        mute.isMute = true;
        QVERIFY(step(mute, 0).isEmpty());
    }

    void muteStillStreamsLevelTwoToMusicLights()
    {
        exports->setTopology({captureLight("strip", MusicStrip), captureLight("bulb", 0)});
        settings({{QStringLiteral("strip"), 2, Colours}, {QStringLiteral("bulb"), 2, Colours}}, 2);
        step(soundFrame());
        // Brightness 90 would scale to 229, but mute replaces it with the fixed level 2. The bulb
        // is driven as well and gets no call.
        MusicFrame mute = soundFrame(90);
        mute.isMute = true;
        const QList<Call> calls = step(mute, 0);
        QCOMPARE(methods(calls), QStringList{"setMusicData"});
        QCOMPARE(calls.at(0).level, 2);
    }

    void anEmptyColourModel()
    {
        // A light without colours is still started. The strip's mode comes after both SetPower
        // calls, because modes are gathered over the lights and sent as one request.
        exports->setTopology({captureLight("strip", MusicStrip), captureLight("bulb", 0)});
        settings({{QStringLiteral("strip"), 2, {}}, {QStringLiteral("bulb"), 2, {}}}, 2);
        const QList<Call> calls = step(soundFrame());
        // The bulb is powered on but gets no colour; the strip's mode has an empty palette.
        QCOMPARE(methods(calls), (QStringList{"SetPower", "SetPower", "activeFxMode"}));
        QVERIFY(calls.at(2).modes.at("strip").front().palatte.empty());
    }

    void lightsThatLeaveMusicModeAreReleased()
    {
        // Kept as variables because a list in braces copies its elements: a change to a light
        // counts only once setTopology() is called again.
        TavrimelInfo strip = captureLight("strip", MusicStrip);
        TavrimelInfo off = captureLight("off", MusicStrip);
        TavrimelInfo bulb = captureLight("bulb", 0);
        exports->setTopology({strip, off, bulb});
        settings({{QStringLiteral("strip"), 2, Colours}, {QStringLiteral("off"), 2, Colours}, {QStringLiteral("bulb"), 2, Colours}}, 2);
        step(soundFrame());
        QCOMPARE(sender->capturingDevices(), (QList<QString>{"strip", "off", "bulb"}));

        // Switched off while driven: skipped with a log, still driven.
        off.getActionInfo(0)->setPower(false);
        exports->setTopology({strip, off, bulb});
        QCOMPARE(didsOf(only(step(soundFrame()), "setMusicData").dids), QStringList{"strip"});
        QCOMPARE(logs.count(QStringLiteral("device is power off, not allowed audio capturer [did:off]"), QtLog::LevelDebug), 1);

        // All three leave audio mode: the strip is deactivated, the one that is off is only
        // dropped, and the bulb keeps its last colour.
        for (TavrimelInfo *light : {&strip, &off, &bulb})
            light->setAllowCtrl(2);
        exports->setTopology({strip, off, bulb});
        const QList<Call> calls = step(soundFrame());
        QCOMPARE(methods(calls), QStringList{"deactiveFxMode"});
        QCOMPARE(didsOf(calls.at(0).dids), QStringList{"strip"});
        QVERIFY(sender->capturingDevices().isEmpty());
        QCOMPARE(logs.count(QStringLiteral("device[did:off] need stop audio capturer"), QtLog::LevelWarn), 1);
    }

    void endingReleasesEveryDrivenMusicLightInOneRequest()
    {
        // Has settings from the start but joins the topology only with the ending frame.
        TavrimelInfo late = captureLight("late", MusicStrip);
        exports->setTopology({captureLight("a", MusicStrip), captureLight("b", MusicStrip), captureLight("bulb", 0)});
        settings({{QStringLiteral("a"), 2, Colours}, {QStringLiteral("b"), 2, Colours}, {QStringLiteral("bulb"), 2, Colours},
                  {QStringLiteral("late"), 2, Colours}},
                 2);
        step(soundFrame());
        // A light whose settings came with the last read is not started while ending.
        exports->setTopology({captureLight("a", MusicStrip), captureLight("b", MusicStrip), captureLight("bulb", 0), late});
        // The frame is muted as well, yet no music data with level 2 goes out: stopping takes
        // precedence. The bulb is dropped from the driven lights without a call.
        MusicFrame ending = soundFrame();
        ending.isMute = true;
        ending.stopping = true;
        const QList<Call> calls = step(ending, 0);
        QCOMPARE(methods(calls), QStringList{"deactiveFxMode"});
        QCOMPARE(didsOf(calls.at(0).dids), (QStringList{"a", "b"}));
        QVERIFY(sender->capturingDevices().isEmpty());
    }

    void offlineLightsKeepTheirPlaceAndAFailedTopologyOnlyTicks()
    {
        TavrimelInfo strip = captureLight("strip", MusicStrip);
        exports->setTopology({strip});
        settings({{QStringLiteral("strip"), 2, Colours}}, 2);
        step(soundFrame());
        // A lost connection is not a release: the strip gets no request and stays among the driven
        // lights.
        strip.setConnected(false);
        exports->setTopology({strip});
        QVERIFY(step(soundFrame()).isEmpty());
        QCOMPARE(sender->capturingDevices(), QList<QString>{"strip"});

        // With no topology to walk, the frame still advances the tick by one, and the list of
        // driven lights stays as it was.
        exports->clearTopology();
        const int tick = cache->syncTick();
        QVERIFY(step(soundFrame()).isEmpty());
        QCOMPARE(cache->syncTick(), tick + 1);
        QVERIFY(sender->capturingDevices().contains(QStringLiteral("strip")));
    }

    void lightsWithoutSettingsOrAudioFlagAreLeftAlone()
    {
        // The two lights are passed over for different reasons: "unknown" has no settings, while
        // "video" has them but carries the control value 2, which is not audio mode.
        TavrimelInfo video = captureLight("video", MusicStrip);
        video.setAllowCtrl(2);
        exports->setTopology({captureLight("unknown", MusicStrip), video});
        settings({{QStringLiteral("video"), 2, Colours}}, 2);
        QVERIFY(step(soundFrame()).isEmpty());
        QVERIFY(sender->capturingDevices().isEmpty());
    }

    void norvLightsAreDrivenThroughTheirBackgroundLight_data()
    {
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("lightType");
        // The calls expected from the first frame, in order. An empty list also tells the test
        // body that the light cannot be coloured.
        QTest::addColumn<QStringList>("firstStep");
        QTest::newRow("music, background") << (MusicStrip | DEVICE_TYPE_NORV) << LIGHT_TYPE_BG
                                           << QStringList{"SetPower", "activeFxMode"};
        QTest::newRow("colour, background") << DEVICE_TYPE_NORV << LIGHT_TYPE_BG
                                            << QStringList{"SetPower", "SetSceneRgbColor"};
        // Without a background light there is nothing to colour: no power-on, no effect mode
        // left running after music mode.
        QTest::newRow("music, no background") << (MusicStrip | DEVICE_TYPE_NORV) << 0 << QStringList{};
        QTest::newRow("colour, no background") << DEVICE_TYPE_NORV << 0 << QStringList{};
    }

    void norvLightsAreDrivenThroughTheirBackgroundLight()
    {
        QFETCH(int, deviceType);
        QFETCH(int, lightType);
        QFETCH(QStringList, firstStep);
        exports->setTopology({captureLight("norv", deviceType, 0, lightType)});
        settings({{QStringLiteral("norv"), 2, Colours}}, 2);
        const QList<Call> calls = step(soundFrame());
        QCOMPARE(methods(calls), firstStep);
        // The power and colour calls must name the background light, not the main one;
        // activeFxMode is left out of this check.
        for (const Call &call : calls) {
            if (call.method != QLatin1String("activeFxMode"))
                QCOMPARE(call.lightType, int(ETAVRIMEL_LIGHTTYPE_BG));
        }
        const bool colourable = !firstStep.isEmpty();
        QCOMPARE(sender->capturingDevices().contains(QStringLiteral("norv")), colourable);
        if (!colourable) {
            // Later frames stay silent too, even the stopping one, because a light that was never
            // started needs no release. The warning is expected once for all three frames, not
            // once per frame.
            QVERIFY(step(soundFrame()).isEmpty());
            MusicFrame ending = soundFrame();
            ending.stopping = true;
            QVERIFY(step(ending, 0).isEmpty());
            QCOMPARE(logs.count(QStringLiteral("device[did:norv] has no record of its coloured light"),
                                QtLog::LevelWarn),
                     1);
        }
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because a
// class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestMusicCommandSender)
#include "tst_musiccommandsender.moc"
