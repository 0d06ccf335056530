// Music mode, measured two ways.
//  - The analysis alone, in this process: the converter's pass over a block of 1024 samples of a
//    changing chord (FFT, A-weighting, bands, level), thread CPU per block and per second of audio.
//  - From end to end in the test LAN: the capture program records a PulseAudio server of the run's
//    own while a tone plays, the daemon host and a simulated strip and bulb receive the music.
//    Prints the spectrum messages per second against the 43.07 blocks of real time, the capture
//    program's CPU from /proc, and the time from a tone's onset after silence to the first
//    "update_music_data" above the lowest level at the strip, p50 and p95.
// --small runs a size CI finishes in a minute.

#include "audio/audiodataconverter.h"
#include "capturebench.h"
#include "daemonhost.h"
#include "desktopcaptureside.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunoptioncache.pb.h"
#include "kivdaemonconnectlib.h"
#include "kivprotobytes.h"
#include "lightsimulator.h"
#include "pulseaudioserver.h"
#include "recordingdaemonexports.h"
#include "tavrimelconfig/tavrimelappenums.h"
#include "utility/monotonicclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

using KivBench::AtExit;
using KivBench::percentiles;

namespace {

constexpr int AudioMode = TavrimelApp::CtrlFlagAudioCapture;
constexpr int Strip = 0;
constexpr int Bulb = 1;
constexpr double BlocksPerSecond = double(KivDesktopCapturer::AudioDataConverter::SampleRate)
                                 / KivDesktopCapturer::AudioDataConverter::BlockSamples;
const QString Sink = QStringLiteral("kivsink1");

int fail(const QString &why)
{
    std::fprintf(stderr, "bench_capturer_audio_net: %s\n", qPrintable(why));
    return 1;
}

double threadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The converter's passes, run here instead of on its thread.
class SteppedConverter : public KivDesktopCapturer::AudioDataConverter
{
public:
    using AudioDataConverter::AudioDataConverter;

    void begin() { onRunningBegin(); }
    void pass()
    {
        int sleepMs = 0;
        onRunningElapsed(&sleepMs);
    }
    void end() { onRunningEnd(); }
};

// Block `index` of three notes whose loudness moves with the beat, over a little noise.
QVector<short> musicBlock(int index)
{
    QVector<short> block(KivDesktopCapturer::AudioDataConverter::BlockSamples);
    const double beat = 0.3 + 0.7 * std::fabs(std::sin(double(index) * 0.2));
    for (int i = 0; i < block.size(); ++i) {
        const double t = double(index * block.size() + i) / KivDesktopCapturer::AudioDataConverter::SampleRate;
        const double value = beat * (6000.0 * std::sin(2.0 * M_PI * 220.0 * t) + 4000.0 * std::sin(2.0 * M_PI * 1320.0 * t)
                                     + 2000.0 * std::sin(2.0 * M_PI * 5000.0 * t))
                           + QRandomGenerator::global()->bounded(800.0) - 400.0;
        block[i] = short(std::lround(value));
    }
    return block;
}

void benchAnalysis(int blocks, int runs)
{
    std::vector<QVector<short>> input;
    for (int i = 0; i < blocks; ++i)
        input.push_back(musicBlock(i));
    std::vector<double> perBlockUs;
    for (int run = 0; run < runs; ++run) {
        KivTest::RecordingDaemonExports exports;
        SteppedConverter converter(exports);
        converter.begin();
        const double start = threadCpuUs();
        for (const QVector<short> &block : input) {
            converter.appendAudioData(block);
            converter.pass();
        }
        perBlockUs.push_back((threadCpuUs() - start) / blocks);
        converter.end();
    }
    std::vector<double> corePercent;
    for (const double us : perBlockUs)
        corePercent.push_back(us * BlocksPerSecond / 1e4);
    std::printf("analysis, %d blocks of 1024 samples per run, %d runs, one thread:\n", blocks, runs);
    std::printf("  thread CPU per block: %s\n", qPrintable(percentiles(perBlockUs, "us", 1)));
    std::printf("  CPU per second of audio (%.2f blocks): %s (target <= 1 %%)\n", BlocksPerSecond,
                qPrintable(percentiles(corePercent, "% of a core", 3)));
}

// The level of an "update_music_data"; -1 for anything else.
int musicLevel(const QJsonObject &record)
{
    const KivTest::LightRecord light(record);
    if (light.method() != QLatin1String("update_music_data"))
        return -1;
    return light.params().at(0).toObject().value(QStringLiteral("level")).toInt(-1);
}

// Spectrum values received on KIV_AUDIOSPECTRUM during `seconds`, as blocks (80 values each); -1
// when the server never answered.
double spectrumBlocksPerSecond(int seconds)
{
    QLocalSocket spectrum;
    const QString server = KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_AUDIOSPECTRUM"));
    if (!QTest::qWaitFor([&] {
            spectrum.connectToServer(server);
            return spectrum.waitForConnected(200);
        }, 20000))
        return -1;
    spectrum.waitForReadyRead(5000);
    spectrum.readAll();
    qint64 values = 0;
    QElapsedTimer clock;
    clock.start();
    // This thread keeps serving its event loop (the run-option cache's blocks live on it).
    while (clock.elapsed() < seconds * 1000) {
        QTest::qWait(50);
        if (spectrum.bytesAvailable() == 0)
            continue;
        proto_tavrimel::protoAudioSpectrum message;
        if (Tavrimel::KivProtoBytes::parse(message, spectrum.readAll()))
            values += message.spectrum_datas_size();
    }
    return double(values) / KivDesktopCapturer::AudioDataConverter::DisplayBands / (double(clock.elapsed()) / 1000.0);
}

// ms from the tone's onset after silence to the strip's first music above the lowest level.
bool benchOnset(KivTest::LightSimulator &lights, KivTest::TonePlayer &tone, int samples, std::vector<double> &onsetMs)
{
    const auto isSilent = [](const QJsonObject &r) { return musicLevel(r) == 2; };
    const auto isSounding = [](const QJsonObject &r) { return musicLevel(r) > 2; };
    for (int i = 0; i < samples; ++i) {
        tone.setSounding(false);
        if (KivTest::waitForLightRecord(lights, Strip, lights.recordCount(Strip), isSilent, 10000) < 0)
            return false;
        // Onsets fall anywhere in the send interval and the analysis block.
        QTest::qWait(300 + int(QRandomGenerator::global()->bounded(200)));
        const int from = lights.recordCount(Strip);
        tone.setSounding(true);
        if (!QTest::qWaitFor([&tone] { return tone.onsetTime() >= 0; }, 5000))
            return false;
        const qint64 onsetWallMs
            = QDateTime::currentMSecsSinceEpoch() - (KivQtCommonLib::monotonicNowMs() - tone.onsetTime());
        const int index = KivTest::waitForLightRecord(lights, Strip, from, isSounding, 10000);
        if (index < 0)
            return false;
        onsetMs.push_back(double(KivBench::recordTimeMs(lights.records(Strip, index).at(0).toObject()) - onsetWallMs));
    }
    return true;
}

int runEndToEnd(bool small)
{
    QTemporaryDir home;
    const QString lightsFile = home.filePath(QStringLiteral("lights.json"));
    QFile file(lightsFile);
    if (!home.isValid() || !file.open(QIODevice::WriteOnly)
        || file.write(R"([{"address": "10.77.0.11", "model": "kivstrip", "stripLength": 30},
                          {"address": "10.77.0.12", "model": "kivbulb"}])")
               <= 0)
        return fail(QStringLiteral("no lights file"));
    file.close();
    KivTest::LightSimulator lights;
    if (!lights.start({"--config", lightsFile}))
        return fail(lights.lastError());
    const QString strip = lights.describe(Strip).value("did").toString();
    const QString bulb = lights.describe(Bulb).value("did").toString();
    KivTest::DaemonHost host;
    if (!host.start(home.path()))
        return fail(host.lastError());
    KivTest::PulseAudioServer sound;
    KivTest::TonePlayer tone;
    if (!sound.start(Sink) || !tone.start(Sink))
        return fail(sound.lastError() + tone.lastError());
    KivDaemonConnectLib::Init_KivDaemonConnect(true);
    const AtExit disposeConnection([] { KivDaemonConnectLib::Dispose_KivDaemonConnect(); });
    if (!KivTest::registerCaptureLights({strip.toStdString(), bulb.toStdString()}, AudioMode, 120000))
        return fail(QStringLiteral("the lights were not registered in time"));

    TavrimelApp::KivAppRunOptionCache runOptions;
    for (const QString &did : {strip, bulb})
        runOptions.getAudioCapturerEditCache()->ensureDeviceCapturerData(did);
    runOptions.setAppMode(AudioMode);
    runOptions.start();
    const AtExit stopRunOptions([&runOptions] { runOptions.stop(); });
    runOptions.writeSharedMemory(true);
    QProcess program;
    const AtExit endProgram([&program] {
        program.terminate();
        program.waitForFinished(30000);
    });
    if (!KivTest::DesktopCaptureSide::startProgram(program))
        return fail(QStringLiteral("the capture program did not start"));
    if (KivTest::waitForLightRecord(lights, Strip, 0, [](const QJsonObject &r) { return musicLevel(r) > 2; }, 60000) < 0)
        return fail(QStringLiteral("no music reached the strip"));

    const int seconds = small ? 5 : 30;
    const double cpuStart = KivBench::cpuSeconds(program.processId());
    QElapsedTimer clock;
    clock.start();
    const double blocks = spectrumBlocksPerSecond(seconds);
    if (blocks < 0)
        return fail(QStringLiteral("the capture program's spectrum server did not answer"));
    const double cpu = KivBench::cpuSeconds(program.processId()) - cpuStart;
    std::printf("end to end, a 1000 Hz tone at 48000 Hz stereo, capture speed 2, a strip and a bulb, %.1f s:\n",
                double(clock.elapsed()) / 1000.0);
    std::printf("  spectrum messages per second: %.2f (real time %.2f)\n", blocks, BlocksPerSecond);
    std::printf("  capture program CPU (capture, resampling, analysis, sends): %.2f %% of a core\n",
                100.0 * cpu / (double(clock.elapsed()) / 1000.0));

    std::vector<double> onsetMs;
    if (!benchOnset(lights, tone, small ? 5 : 40, onsetMs))
        return fail(QStringLiteral("a tone's onset did not reach the strip (after %1 onsets; the program %2)")
                        .arg(onsetMs.size())
                        .arg(program.state() == QProcess::Running ? "runs" : "has ended"));
    std::printf("  tone onset after silence to the first music above the lowest level at the strip: %s "
                "(target p50 <= 60 ms)\n",
                qPrintable(percentiles(onsetMs, "ms")));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The suite's folders, the sound server's runtime folder and Qt's System V key files belong to
    // this run; the capture program needs no display.
    QTemporaryDir tempDir;
    QTemporaryDir dataHome;
    if (!tempDir.isValid() || !dataHome.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit())
        || !qputenv("QT_QPA_PLATFORM", "offscreen"))
        return fail(QStringLiteral("no temporary folder"));
    if (!KivTest::useFoldersBelow(dataHome.path(), {QStringLiteral("HOME"), QStringLiteral("XDG_DATA_HOME"),
                                                     QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_CACHE_HOME"),
                                                     QStringLiteral("XDG_RUNTIME_DIR")}))
        return fail(QStringLiteral("no folders of this run"));
    QApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    std::printf("bench_capturer_audio_net: hardware threads %d (the analysis runs on one)\n", QThread::idealThreadCount());
    benchAnalysis(small ? 200 : 2000, small ? 3 : 9);
    if (!KivTest::insideTestLan())
        return fail(QStringLiteral("run it inside the test LAN (scripts/testlan.sh)"));
    return runEndToEnd(small);
}
