/*
 * Steps the audio-to-light converter by hand on a clock the test moves itself, and checks what it
 * sends to lights. Light settings go in through the shared block, samples through
 * appendAudioData(), and results come back as recorded daemon calls, spectrum signals, levels and
 * log lines. begin() comes before the first pass(), and each pass takes at most one block of
 * samples. Clock, recorder and log are shared between cases, so init() puts them back first. The
 * last case runs the real thread instead, where results have to be waited for.
 */
#include "audio/audiodataconverter.h"
#include "audiosettingsblock.h"
#include "capturelights.h"
#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "logcapture.h"
#include "recordingdaemonexports.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cmath>

using namespace KivDesktopCapturer;
using namespace Tavrimel;
using KivTest::captureLight;

namespace {

const QList<int> Colours{0xFF0000, 0x0000FF};
// These capability bits are what make the strip a music light with an effect mode to release; the
// bulb is registered with 0 and is driven by SetPower and SetSceneRgbColor.
const int MusicStrip = DEVICE_TYPE_MUSIC | DEVICE_TYPE_FX_MODE | DEVICE_TYPE_UPDATE_LEDS;

QVector<short> toneBlock(double amplitude = 10000.0, double frequency = 1000.0)
{
    // The phase starts at zero in each block. At 1000 Hz a period is 44.1 samples, so sample 11 is
    // close to the first peak and rounds to 10000. The amplitude has to stay within 32767 to fit a
    // short.
    QVector<short> block(AudioDataConverter::BlockSamples);
    for (int i = 0; i < block.size(); ++i)
        block[i] = short(std::lround(amplitude * std::sin(2.0 * M_PI * frequency * i / 44100.0)));
    return block;
}

// The converter's passes, run by the test instead of its thread.
class SteppedConverter : public AudioDataConverter
{
public:
    using AudioDataConverter::AudioDataConverter;

    void begin() { onRunningBegin(); }
    int pass()
    {
        // The pass reports its wait through this out parameter; returning it lets a caller move
        // the test's clock by the time the thread would have slept.
        int sleepMs = 0;
        onRunningElapsed(&sleepMs);
        return sleepMs;
    }
    void end() { onRunningEnd(); }
};

// Gives -1 both for bytes that do not parse and for an element outside 0..255, so one comparison
// with the expected size checks form and range together.
int spectrumSize(const QByteArray &message)
{
    proto_tavrimel::protoAudioSpectrum spectrum;
    if (!Tavrimel::KivProtoBytes::parse(spectrum, message))
        return -1;
    for (const int value : spectrum.spectrum_datas()) {
        if (value < 0 || value > 255)
            return -1;
    }
    return spectrum.spectrum_datas_size();
}

} // namespace

class TestAudioDataConverter : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;
    qint64 now = 0;
    // Reads `now` at each call, so time stands still for the converter until a case changes it.
    AudioClock clock = [this] { return now; };
    KivTest::RecordingDaemonExports exports;
    std::unique_ptr<KivTest::AudioSettingsBlock> block;

    // A failed write marks the case as failed but returns only from this helper; the caller still
    // goes on.
    void publish(const QList<KivTest::AudioLightSettings> &lights, int speed)
    {
        QString error;
        QVERIFY2(block->write(lights, speed, error), qPrintable(error));
    }

    // The times (on the test's clock) of the sends during `passes` passes of 15 ms.
    QList<qint64> sendTimes(SteppedConverter &converter, int passes)
    {
        QList<qint64> times;
        for (int i = 0; i < passes; ++i) {
            // A send is recognised by its topology read, because a send to a muted bulb may make
            // no daemon call at all. The time is noted after the pass's sleep is added, which
            // shifts each entry alike and leaves the gaps right.
            const int reads = exports.topologyReads();
            now += converter.pass();
            if (exports.topologyReads() > reads)
                times.append(now);
        }
        return times;
    }

private slots:
    void initTestCase() { QVERIFY(logs.start()); }

    void init()
    {
        now = 1000;
        block = std::make_unique<KivTest::AudioSettingsBlock>();
        // Called only to empty the record; the returned calls are not needed.
        exports.takeCalls();
        exports.setTopology({captureLight("bulb", 0), captureLight("strip", MusicStrip)});
        logs.clear();
    }

    void aWeighting()
    {
        // This is the curve without its normalisation: 20 * log10(0.794) is about -2.0 dB, which
        // the usual +2 dB would bring to 0 at 1000 Hz.
        QVERIFY(std::abs(AWeighting::compute(1000.0) - 0.794) < 0.001);
        // -19.1 dB at 100 Hz, before the +2 dB normalisation.
        QVERIFY(std::abs(20.0 * std::log10(AWeighting::compute(100.0)) + 21.1) < 0.1);
        AWeighting weighting;
        // The frequency is 44100 / 1024, the width of one analysis bin. Asking twice checks that a
        // repeated lookup gives the same gain as the first.
        QCOMPARE(weighting.gain(43.06640625), AWeighting::compute(43.06640625));
        QCOMPARE(weighting.gain(43.06640625), AWeighting::compute(43.06640625));
    }

    void soundAndSilenceSendAtOnce()
    {
        publish({{QStringLiteral("bulb"), 2, Colours}}, 2);
        SteppedConverter converter(exports, clock);
        converter.begin();
        // The first pass sends whatever the interval: muted, so the bulb is only powered on.
        QCOMPARE(converter.pass(), AudioDataConverter::PassMs);
        QCOMPARE(exports.methods(), QStringList{"SetPower"});
        QCOMPARE(converter.levels().currentBright(), 5);

        exports.takeCalls();
        // The clock has not moved since the first pass, so the send that follows comes from the
        // change from mute to sound and not from the interval.
        converter.appendAudioData(toneBlock());
        converter.pass();
        QVERIFY(!converter.isMute());
        QCOMPARE(converter.levels().currentBright(), 100);
        QList<KivTest::RecordingDaemonExports::Call> colours = exports.callsOf("SetSceneRgbColor");
        QCOMPARE(colours.size(), 1);
        QCOMPARE(colours.at(0).duration, 75);
        QCOMPARE(colours.at(0).bright, 100);

        // Nothing more until the interval has passed.
        now += 74;
        converter.pass();
        QCOMPARE(exports.callsOf("SetSceneRgbColor").size(), 1);
        // Now 74 + 1 = 75 ms have passed since the last send: an interval that is exactly reached
        // counts as passed. The sleeps returned by pass() are ignored here, so only these steps
        // move the clock.
        now += 1;
        converter.pass();
        QCOMPARE(exports.callsOf("SetSceneRgbColor").size(), 2);

        exports.takeCalls();
        const int reads = exports.topologyReads();
        // Again no time has passed since the last send, so only the change to silence can cause
        // this one.
        converter.appendAudioData(QVector<short>(AudioDataConverter::BlockSamples, 0));
        converter.pass();
        QVERIFY(converter.isMute());
        QCOMPARE(converter.levels().currentBright(), 1);
        // The topology read shows that the send took place, although the muted bulb gets no call.
        QCOMPARE(exports.topologyReads(), reads + 1);
        QVERIFY(exports.calls().isEmpty());
        // One line for each change: [0] with the tone, [1] with the silent block. The muted state
        // at the start adds none.
        QCOMPARE(logs.count(QStringLiteral("AudioDataConverter setIsMute[1]"), QtLog::LevelWarn), 1);
        QCOMPARE(logs.count(QStringLiteral("AudioDataConverter setIsMute[0]"), QtLog::LevelWarn), 1);
    }

    void sendIntervalFollowsTheCaptureSpeed_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("gap");
        // Passes are 15 ms apart, so a gap is a whole number of passes: 105 is 7, 75 is 5 and 60
        // is 4.
        QTest::newRow("slow") << 1 << 105;
        QTest::newRow("moderate") << 2 << 75;
        QTest::newRow("fast") << 3 << 60;
    }

    void sendIntervalFollowsTheCaptureSpeed()
    {
        QFETCH(int, speed);
        QFETCH(int, gap);
        publish({{QStringLiteral("strip"), 2, Colours}}, speed);
        SteppedConverter converter(exports, clock);
        converter.begin();
        // The first pass sends whatever the interval, so it is run before the measuring starts.
        converter.pass();
        const QList<qint64> times = sendTimes(converter, 40);
        // 40 passes cover 600 ms, which holds five sends even at 105 ms; the check keeps the loop
        // below from passing with nothing to compare.
        QVERIFY(times.size() >= 4);
        for (int i = 1; i < times.size(); ++i)
            QCOMPARE(times.at(i) - times.at(i - 1), qint64(gap));
    }

    void everyBlockGivesASpectrumMessage()
    {
        SteppedConverter converter(exports, clock);
        QSignalSpy spectra(&converter, &AudioDataConverter::needSendSpectrumData);
        converter.begin();
        // The silent block in the middle has to give a message too. No settings are published, so
        // the spectrum does not depend on lights.
        converter.appendAudioData(toneBlock() + QVector<short>(AudioDataConverter::BlockSamples, 0) + toneBlock(300.0, 5000.0));
        for (int i = 0; i < 5; ++i)
            converter.pass();
        // One block per pass: three blocks, three messages.
        QCOMPARE(spectra.size(), 3);
        for (const QList<QVariant> &message : qAsConst(spectra))
            QCOMPARE(spectrumSize(message.at(0).toByteArray()), 80);
        QCOMPARE(converter.pendingSamples(), 0);
        // The lights use their own spectrum of 16 bands, apart from the 80 bands of the message.
        QCOMPARE(converter.lightSpectrum().bytes().size(), 16);
    }

    void pendingSamplesAreBoundedToOneSecond()
    {
        SteppedConverter converter(exports, clock);
        converter.appendAudioData(QVector<short>(30000, 1));
        QCOMPARE(converter.pendingSamples(), 30000);
        // Together 60000 samples, more than the limit, so the oldest go and the first warning is
        // logged. The append of 10 below drops samples again but belongs to the same streak.
        converter.appendAudioData(QVector<short>(30000, 2));
        QCOMPARE(converter.pendingSamples(), AudioDataConverter::MaxPendingSamples);
        converter.appendAudioData(QVector<short>(10, 3));
        QCOMPARE(converter.pendingSamples(), AudioDataConverter::MaxPendingSamples);
        QCOMPARE(logs.count(QStringLiteral("oldest samples dropped"), QtLog::LevelWarn), 1);

        // A pass that leaves analysis behind continues the streak.
        converter.begin();
        converter.pass();
        // The pass took one block, so a block plus one sample overflows by exactly one. Whole
        // blocks are still waiting, hence no second warning.
        converter.appendAudioData(QVector<short>(AudioDataConverter::BlockSamples + 1, 4));
        QCOMPARE(converter.pendingSamples(), AudioDataConverter::MaxPendingSamples);
        QCOMPARE(logs.count(QStringLiteral("oldest samples dropped"), QtLog::LevelWarn), 1);

        // Caught up, the next fall behind is a streak of its own.
        while (converter.pendingSamples() >= AudioDataConverter::BlockSamples)
            converter.pass();
        // One sample more than the limit overflows by itself, whatever part of a block the loop
        // left behind.
        converter.appendAudioData(QVector<short>(AudioDataConverter::MaxPendingSamples + 1, 5));
        QCOMPARE(converter.pendingSamples(), AudioDataConverter::MaxPendingSamples);
        QCOMPARE(logs.count(QStringLiteral("oldest samples dropped"), QtLog::LevelWarn), 2);
    }

    void theThreadReleasesTheLightsWhenItEnds()
    {
        publish({{QStringLiteral("strip"), 4, Colours}, {QStringLiteral("bulb"), 4, Colours}}, 2);
        AudioDataConverter converter(exports);
        // Counted on the converter's thread.
        std::atomic<int> spectra{0};
        // Without a context object the lambda runs directly on the emitting thread, which is why
        // the counter is atomic.
        connect(&converter, &AudioDataConverter::needSendSpectrumData, [&spectra] { ++spectra; });
        converter.start();
        for (int i = 0; i < 10; ++i)
            converter.appendAudioData(toneBlock());
        QTRY_COMPARE_WITH_TIMEOUT(spectra.load(), 10, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!exports.callsOf("setMusicData").isEmpty(), 10000);
        converter.stop();
        // Read only after stop(), as the release of the lights is the last thing the thread sends.
        const QList<KivTest::RecordingDaemonExports::Call> calls = exports.calls();
        QCOMPARE(calls.last().method, QStringLiteral("deactiveFxMode"));
        // Only the strip has an effect mode to leave; the bulb must not be in the list.
        QCOMPARE(calls.last().dids, std::list<std::string>{"strip"});
        QVERIFY(converter.musicSender().capturingDevices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAudioDataConverter)
#include "tst_audiodataconverter.moc"
