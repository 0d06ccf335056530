// Sound capture from a real PulseAudio server of the test's own, with a tone played into it.

#include "../audiosettingsblock.h"
#include "audio/audiodataconverter.h"
#include "audio/linux/pulsespeakercapturer.h"
#include "capturelights.h"
#include "kivapprunoptioncache.pb.h"
#include "kivdesktopcapturerservice.h"
#include "kivprotobytes.h"
#include "logcapture.h"
#include "pulseaudioserver.h"
#include "recordingcapturers.h"
#include "recordingdaemonexports.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace KivDesktopCapturer;
using namespace Tavrimel;
using Call = KivTest::RecordingDaemonExports::Call;

namespace {

// Upper bound for the polled waits, not a delay: each wait ends as soon as its condition holds, so
// the full 20 seconds are spent only by a test that fails.
constexpr int LongWaitMs = 20000;
// The same strings serve as sink names on the server and as the device ids that the capturers
// report, which lets the tests compare the two directly.
const QString FirstSink = QStringLiteral("kivsink1");
const QString SecondSink = QStringLiteral("kivsink2");

// False for an empty list, so a polled wait simply goes on until a matching call has been
// recorded.
bool anyMusicLevel(const QList<Call> &calls, const std::function<bool(int)> &match)
{
    for (const Call &call : calls) {
        if (match(call.level))
            return true;
    }
    return false;
}

} // namespace

// The slots run in the order they are declared and share one server, one log capture and one set
// of recorded daemon calls. Each test therefore relies on cleanup() having put the default sink
// back and emptied the log, because many checks compare exact line counts. A test that stops the
// server has to come after those that need both sinks.
class TestPulseSpeakerCapturer : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;
    KivTest::PulseAudioServer server;
    KivTest::RecordingDaemonExports exports;
    KivTest::AudioSettingsBlock settings;
    // A member, so that the helper that wrote the mode outlives writeAppMode() and is still there
    // while the service under test runs.
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> appModeBlock;

    // Only the daemon is replaced by a scripted one. The capturers are left to the service, which
    // is why the tests can expect it to find the sinks of the test's server.
    std::unique_ptr<KivDesktopCapturerService> startService()
    {
        KivDesktopCapturerService::PlugIns plugIns;
        plugIns.daemon = std::make_unique<KivTest::ScriptedDaemon>();
        char *argv[] = {const_cast<char *>("KivDesktopCapturer"), const_cast<char *>("-e")};
        auto service = std::make_unique<KivDesktopCapturerService>(2, argv, KivDesktopCapturerService::Timing(),
                                                                   std::move(plugIns));
        service->start();
        return service;
    }

    void writeAppMode(const QString &text)
    {
        appModeBlock = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_APP_MODE"));
        QString error;
        QVERIFY2(appModeBlock->setSharedMemory(text, error), qPrintable(error));
    }

    // Gives a null string while the service has no capturer, so a test can poll it before the
    // first capturer exists and while one is exchanged for another.
    static QString speakerOf(const KivDesktopCapturerService &service)
    {
        return service.currentSpeakerCapturer() ? service.currentSpeakerCapturer()->deviceId() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(logs.start());
        QVERIFY2(server.start(FirstSink), qPrintable(server.lastError()));
        // 44100 Hz differs from the 48000 Hz at which the first sink is captured, so a test can
        // tell from the rate alone which sink it got.
        QVERIFY2(server.loadNullSink(SecondSink, 44100, 2), qPrintable(server.lastError()));
    }

    void cleanup()
    {
        // Runs after every test and every data row, failed ones included. Tests that move the
        // default to the second sink need not move it back themselves.
        QVERIFY(server.setDefaultSink(FirstSink));
        logs.clear();
    }

    void theServersOutputsAreListed()
    {
        QCOMPARE(PulseAudioDeviceCapturer::defaultSpeakerId(), FirstSink);
        const auto outputs = PulseAudioDeviceCapturer::getAudioDeviceList(PulseAudioDeviceCapturer::OutputDevices);
        QVERIFY(outputs.contains(qMakePair(QStringLiteral("Kiv_test_sink_kivsink1"), FirstSink)));
        QVERIFY(outputs.contains(qMakePair(QStringLiteral("Kiv_test_sink_kivsink2"), SecondSink)));
        // Exactly one line, because the outputs have been listed once so far in this test; another
        // listing of the outputs above this check would change the count.
        QCOMPARE(logs.count(QStringLiteral("getAudioDeviceList: find audioSpeaker type[1] name[Kiv_test_sink_kivsink1] id[kivsink1]"),
                            QtLog::LevelInfo),
                 1);
        // Monitors are not inputs: this server has none.
        QVERIFY(PulseAudioDeviceCapturer::getAudioDeviceList(PulseAudioDeviceCapturer::InputDevices).isEmpty());
        QCOMPARE(logs.count(QStringLiteral("getAudioDeviceList: not found"), QtLog::LevelError), 1);
        // A type that is neither outputs nor inputs gives an empty list. It is asked after the
        // "not found" lines are counted, so nothing it logs can disturb that count.
        QVERIFY(PulseAudioDeviceCapturer::getAudioDeviceList(7).isEmpty());

        QVERIFY(server.setDefaultSink(SecondSink));
        QCOMPARE(PulseAudioDeviceCapturer::defaultSpeakerId(), SecondSink);
    }

    void devicesAreFoundByIdOrAsTheDefault()
    {
        // An empty id stands for the server's current default; any other id has to match a sink by
        // name, and an unknown one gives no value.
        const std::optional<PulseSinkInfo> byDefault = PulseAudioDeviceCapturer::getDevice(QString());
        QVERIFY(byDefault);
        QCOMPARE(byDefault->name, FirstSink);
        QCOMPARE(byDefault->description, QStringLiteral("Kiv_test_sink_kivsink1"));
        const std::optional<PulseSinkInfo> second = PulseAudioDeviceCapturer::getDevice(SecondSink);
        QVERIFY(second);
        QCOMPARE(second->name, SecondSink);
        QCOMPARE(int(second->sampleSpec.rate), 44100);
        QVERIFY(!PulseAudioDeviceCapturer::getDevice(QStringLiteral("kivsink-none")));

        QVERIFY(server.setDefaultSink(SecondSink));
        // The same empty id now yields the other sink, so the default is looked up on each call
        // and not remembered from the first.
        QCOMPARE(PulseAudioDeviceCapturer::getDevice(QString())->name, SecondSink);
    }

    // One warning is expected for each format that is really changed. A spec already at 16 bits
    // passes without one, and a rate of 0 is refused before anything is changed or logged.
    void formatsAreAskedForAs16Bits_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("warnings");

        QTest::newRow("float") << int(PA_SAMPLE_FLOAT32LE) << 48000 << true << 1;
        QTest::newRow("32-bit integer") << int(PA_SAMPLE_S32LE) << 96000 << true << 1;
        QTest::newRow("already 16 bits") << int(PA_SAMPLE_S16LE) << 44100 << true << 0;
        QTest::newRow("no rate") << int(PA_SAMPLE_FLOAT32LE) << 0 << false << 0;
    }

    void formatsAreAskedForAs16Bits()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(bool, usable);
        QFETCH(int, warnings);

        pa_sample_spec spec{pa_sample_format_t(format), uint32_t(rate), 2};
        QCOMPARE(PulseAudioDeviceCapturer::adjustFormatTo16Bits(spec), usable);
        // For example, S32LE at 96000 Hz becomes S16LE, still at 96000 Hz with 2 channels. With a
        // rate of 0 the call returns false and FLOAT32LE stays as it was.
        QCOMPARE(int(spec.format), usable ? int(PA_SAMPLE_S16LE) : format);
        QCOMPARE(int(spec.rate), rate);
        QCOMPARE(int(spec.channels), 2);
        // The warning names the format asked for, not the 16-bit one that replaces it, so the text
        // is built from the row's original format.
        QCOMPARE(logs.count(QStringLiteral("adjustFormatTo16Bits [%1]").arg(pa_sample_format_to_string(pa_sample_format_t(format))),
                            QtLog::LevelWarn),
                 warnings);
    }

    void aToneBecomesSpectrumAndMusic()
    {
        QString error;
        // The settings and the topology use the same device id, "strip", and both are in place
        // before the capturer starts.
        QVERIFY2(settings.write({{QStringLiteral("strip"), 2, {0xFF0000, 0x0000FF}}}, 3, error), qPrintable(error));
        exports.setTopology({KivTest::captureLight("strip", DEVICE_TYPE_MUSIC | DEVICE_TYPE_FX_MODE)});
        KivTest::TonePlayer tone;
        QVERIFY2(tone.start(FirstSink), qPrintable(tone.lastError()));

        std::unique_ptr<PulseSpeakerCapturer> capturer(PulseSpeakerCapturer::createDefaultSpeakerCapturer(exports));
        QVERIFY(capturer);
        QCOMPARE(capturer->deviceId(), FirstSink);
        QCOMPARE(capturer->deviceName(), QStringLiteral("Kiv_test_sink_kivsink1"));
        // Connected before start(), so that the first spectra are counted too.
        QSignalSpy spectra(capturer.get(), &SpeakerCapturerBase::needSendSpectrumData);
        capturer->start();
        // The format is compared only after this wait, since it is the opened stream that settles
        // it.
        QVERIFY(capturer->waitStartedFor(LongWaitMs));
        QCOMPARE(capturer->audioFormat().sampleRate, 48000);
        QCOMPARE(capturer->audioFormat().channels, 2);

        QTRY_VERIFY_WITH_TIMEOUT(spectra.size() >= 20, LongWaitMs);
        // A single value above zero in any message is enough, as the first blocks may still be
        // silent; the size of 80 values must hold for every message.
        bool heard = false;
        for (const QList<QVariant> &message : qAsConst(spectra)) {
            proto_tavrimel::protoAudioSpectrum spectrum;
            QVERIFY(KivProtoBytes::parse(spectrum, message.at(0).toByteArray()));
            QCOMPARE(spectrum.spectrum_datas_size(), 80);
            for (const int value : spectrum.spectrum_datas())
                heard = heard || value > 0;
        }
        QVERIFY(heard);
        QTRY_VERIFY_WITH_TIMEOUT(anyMusicLevel(exports.callsOf("setMusicData"), [](int level) { return level > 2; }),
                                 LongWaitMs);

        // The tone is silenced before the recorded calls are taken out, so the wait below has to
        // be met by calls made from here on. Level 2 is what silence gives, which is why the
        // sounding tone had to exceed it.
        tone.setSounding(false);
        exports.takeCalls();
        QTRY_VERIFY_WITH_TIMEOUT(anyMusicLevel(exports.callsOf("setMusicData"), [](int level) { return level == 2; }),
                                 LongWaitMs);

        capturer->stop();
        // Checked right after stop() without polling: by the time it returns, the effect mode must
        // have been ended as the last call to the daemon and the converter released.
        QCOMPARE(exports.calls().last().method, QStringLiteral("deactiveFxMode"));
        QVERIFY(!capturer->dataConverter());
        QCOMPARE(logs.count(QStringLiteral("init AudioDeviceCapturer succeed"), QtLog::LevelInfo), 1);
    }

    void theServiceFollowsTheDefaultOutput()
    {
        writeAppMode(QStringLiteral("4"));
        auto service = startService();
        QTRY_COMPARE_WITH_TIMEOUT(speakerOf(*service), FirstSink, LongWaitMs);
        QVERIFY(server.setDefaultSink(SecondSink));
        QTRY_COMPARE_WITH_TIMEOUT(speakerOf(*service), SecondSink, LongWaitMs);
        QCOMPARE(logs.count(QStringLiteral("checkSpeakCapturer changed from [kivsink1] to [kivsink2]"), QtLog::LevelWarn), 1);
        // Fetched only once the second sink is reported, because the change of output replaces the
        // capturer and an earlier pointer would refer to the old one.
        auto *capturer = static_cast<AudioDeviceCapturer *>(service->currentSpeakerCapturer());
        QTRY_COMPARE_WITH_TIMEOUT(capturer->audioFormat().sampleRate, 44100, LongWaitMs);
    }

    // The program's capturers over a server with an output: while the first lookup runs there is
    // no capturer yet, and no missing output either; the answer brings the capturer.
    void programCapturersWaitForTheFirstAnswer()
    {
        const auto program = CapturerFactory::createProgramCapturers();
        // Starts as the opposite of the expected value, so the check below proves that the call
        // itself wrote false.
        bool noOutput = true;
        std::unique_ptr<SpeakerCapturerBase> speaker(program->createDefaultSpeakerCapturer(noOutput));
        QVERIFY(!speaker);
        QVERIFY(!noOutput);
        // Each poll asks the factory again and keeps the answer in speaker. The outer parentheses
        // stop the macro from reading the comma as an argument separator. The macro may evaluate
        // the expression once more after it has succeeded, so it has to be repeatable.
        QTRY_VERIFY_WITH_TIMEOUT((speaker.reset(program->createDefaultSpeakerCapturer(noOutput)), speaker != nullptr),
                                 LongWaitMs);
        QVERIFY(!noOutput);
        QCOMPARE(speaker->deviceId(), FirstSink);
    }

    // Last: it ends the server and starts another.
    void withoutAServerNothingIsCapturedUntilOneComes()
    {
        writeAppMode(QStringLiteral("4"));
        auto service = startService();
        QTRY_COMPARE_WITH_TIMEOUT(speakerOf(*service), FirstSink, LongWaitMs);
        auto *capturer = static_cast<PulseSpeakerCapturer *>(service->currentSpeakerCapturer());
        // The capture must be running before the server goes, otherwise the loss would show as a
        // failed opening and not as a failed capture.
        QVERIFY(capturer->waitStartedFor(LongWaitMs));

        // The running capture loses its server, and tries again every 500 ms.
        QVERIFY(server.stop());
        QTRY_VERIFY_WITH_TIMEOUT(logs.count(QStringLiteral("AudioDeviceCapturer capture failed"), QtLog::LevelError) == 1,
                                 LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(logs.count(QStringLiteral("init AudioDeviceCapturer failed"), QtLog::LevelWarn) >= 2,
                                 LongWaitMs);
        QVERIFY(PulseAudioDeviceCapturer::defaultSpeakerId().isNull());
        QVERIFY(!PulseSpeakerCapturer::createDefaultSpeakerCapturer(exports));

        // A new server: the capture opens again.
        QVERIFY2(server.start(FirstSink), qPrintable(server.lastError()));
        // Two in total: the opening before the server was stopped and the one after its return.
        // The log must not be cleared in between.
        QTRY_COMPARE_WITH_TIMEOUT(logs.count(QStringLiteral("init AudioDeviceCapturer succeed"), QtLog::LevelInfo), 2,
                                  LongWaitMs);
        // Ends the first service before the server stops again, so that its capturer cannot add
        // lines to the counts below.
        service.reset();

        // No server at start: no capturer, asked again on every check. The program's capturers
        // tell that there is no output once the lookup has ended, not while it runs.
        QVERIFY(server.stop());
        const auto program = CapturerFactory::createProgramCapturers();
        bool noOutput = true;
        QVERIFY(!program->createDefaultSpeakerCapturer(noOutput));
        QVERIFY(!noOutput);
        // Both halves are needed: a null capturer alone is also the answer while the lookup is
        // still running, and only noOutput tells the two apart.
        QTRY_VERIFY_WITH_TIMEOUT(!program->createDefaultSpeakerCapturer(noOutput) && noOutput, LongWaitMs);
        // Drops the lines of the first service and of the factory's lookup, so the counts below
        // start from zero for the new service.
        logs.clear();
        service = startService();
        QTRY_VERIFY_WITH_TIMEOUT(logs.count(QStringLiteral("error getDevice"), QtLog::LevelError) >= 3, LongWaitMs);
        QVERIFY(!service->currentSpeakerCapturer());
        QCOMPARE(logs.count(QStringLiteral("start speaker device capture"), QtLog::LevelWarn), 0);
        QVERIFY2(server.start(FirstSink), qPrintable(server.lastError()));
        // The same service picks up the sink by its own checks, without being restarted.
        QTRY_COMPARE_WITH_TIMEOUT(speakerOf(*service), FirstSink, LongWaitMs);
    }
};

int main(int argc, char **argv)
{
    // The per-user log switch stays off: the test's own logger captures the lines.
    QTemporaryDir configHome;
    // Set before the application and the test object exist, so that nothing reads the user's real
    // configuration first. The folder is removed when configHome is destroyed, after the tests
    // have run.
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication app(argc, argv);
    TestPulseSpeakerCapturer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pulsespeakercapturer.moc"
