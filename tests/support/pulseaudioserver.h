#pragma once

// A PulseAudio server of a test's own, in the test's runtime folder ($XDG_RUNTIME_DIR), with
// null sinks to play into, and a player of a generated tone.
//
//   KivTest::PulseAudioServer server;
//   QVERIFY2(server.start(), qPrintable(server.lastError()));   // sink "kivsink1", the default
//   KivTest::TonePlayer tone;
//   QVERIFY2(tone.start("kivsink1"), qPrintable(tone.lastError()));
//   tone.setSounding(false);                                   // silence from now on

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace KivTest {

class PulseAudioServer
{
public:
    PulseAudioServer() = default;
    PulseAudioServer(const PulseAudioServer &) = delete;
    PulseAudioServer &operator=(const PulseAudioServer &) = delete;
    ~PulseAudioServer() { stop(); }

    // Starts the server with one null sink, which is then the default output.
    bool start(const QString &sink = QStringLiteral("kivsink1"), int rate = 48000, int channels = 2)
    {
        if (!home.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                       QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                       QStringLiteral("module-native-protocol-unix auth-anonymous=1"), QStringLiteral("-L"),
                       nullSinkModule(sink, rate, channels)});
        if (!process.waitForStarted(10000)) {
            error = QStringLiteral("pulseaudio did not start: ") + process.errorString();
            return false;
        }
        const QDeadlineTimer deadline(20000);
        while (!pactl({QStringLiteral("info")})) {
            if (deadline.hasExpired() || process.state() != QProcess::Running) {
                error = QStringLiteral("pulseaudio did not serve");
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }

    bool loadNullSink(const QString &sink, int rate = 48000, int channels = 2)
    {
        const QStringList module = nullSinkModule(sink, rate, channels).split(QLatin1Char(' '));
        return pactl(QStringList{QStringLiteral("load-module")} + module);
    }

    bool setDefaultSink(const QString &sink) { return pactl({QStringLiteral("set-default-sink"), sink}); }

    // Ends the server we started (SIGTERM to its pid); true once it has ended.
    bool stop()
    {
        if (process.state() == QProcess::NotRunning)
            return true;
        process.terminate();
        if (process.waitForFinished(10000))
            return true;
        process.kill();
        return process.waitForFinished(10000);
    }

    bool pactl(const QStringList &args, QString *output = nullptr)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral("pactl"), args);
        const bool ok = tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        const QString text = QString::fromUtf8(tool.readAll());
        if (output)
            *output = text;
        if (!ok)
            error = QStringLiteral("pactl %1: %2").arg(args.join(QLatin1Char(' ')), text);
        return ok;
    }

    QString lastError() const { return error; }

    static QString descriptionOf(const QString &sink) { return QStringLiteral("Kiv test sink ") + sink; }

private:
    static QString nullSinkModule(const QString &sink, int rate, int channels)
    {
        // The description has no blanks inside the module arguments: quoting goes through pactl.
        return QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=%3 sink_properties=device.description=%4")
            .arg(sink)
            .arg(rate)
            .arg(channels)
            .arg(QString(descriptionOf(sink)).replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    QTemporaryDir home;
    QProcess process;
    QString error;
};

// Plays a sine (or silence) into a sink from a thread of its own, in 10 ms blocks with about
// 20 ms queued at the server, so a switch is heard within a few tens of milliseconds.
class TonePlayer
{
public:
    TonePlayer() = default;
    TonePlayer(const TonePlayer &) = delete;
    TonePlayer &operator=(const TonePlayer &) = delete;
    ~TonePlayer() { stop(); }

    bool start(const QString &sink, double frequency = 1000.0, double amplitude = 0.5, int rate = 48000,
               int channels = 2)
    {
        pa_sample_spec spec;
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = uint32_t(rate);
        spec.channels = uint8_t(channels);
        pa_buffer_attr attributes;
        attributes.maxlength = uint32_t(-1);
        attributes.tlength = uint32_t(pa_usec_to_bytes(20000, &spec));
        attributes.prebuf = uint32_t(-1);
        attributes.minreq = uint32_t(-1);
        attributes.fragsize = uint32_t(-1);
        int code = 0;
        stream = pa_simple_new(nullptr, "kivtest tone", PA_STREAM_PLAYBACK, sink.toUtf8().constData(), "tone", &spec,
                               nullptr, &attributes, &code);
        if (!stream) {
            error = QString::fromUtf8(pa_strerror(code));
            return false;
        }
        running = true;
        worker = std::thread([this, frequency, amplitude, rate, channels] { play(frequency, amplitude, rate, channels); });
        return true;
    }

    // From the next block on.
    void setSounding(bool on)
    {
        onsetMs = -1;
        sounding = on;
    }
    bool isSounding() const { return sounding; }
    // When (steady clock, ms) the first tone block after setSounding(true) starts to sound; -1
    // until it has been handed to the server.
    qint64 onsetTime() const { return onsetMs; }

    void stop()
    {
        if (!running.exchange(false))
            return;
        worker.join();
        pa_simple_free(stream);
        stream = nullptr;
    }

    QString lastError() const { return error; }

private:
    void play(double frequency, double amplitude, int rate, int channels)
    {
        const int frames = rate * BlockMs / 1000;
        std::vector<short> block(size_t(frames * channels));
        long long position = 0;
        while (running) {
            const bool on = sounding;
            for (int i = 0; i < frames; ++i) {
                const double value = on ? amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * double(position + i) / rate) : 0.0;
                for (int c = 0; c < channels; ++c)
                    block[size_t(i * channels + c)] = short(std::lround(value));
            }
            position += frames;
            int code = 0;
            if (pa_simple_write(stream, block.data(), block.size() * sizeof(short), &code) < 0)
                return;
            if (on && onsetMs < 0) {
                // The block's last sample sounds after the latency; its first one a block earlier.
                const qint64 latencyMs = qint64(pa_simple_get_latency(stream, &code) / 1000);
                onsetMs = monotonicMs() + latencyMs - BlockMs;
            }
        }
        int code = 0;
        pa_simple_drain(stream, &code);
    }

    static qint64 monotonicMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static constexpr int BlockMs = 10;

    pa_simple *stream = nullptr;
    std::thread worker;
    std::atomic<bool> running{false};
    std::atomic<bool> sounding{true};
    std::atomic<qint64> onsetMs{-1};
    QString error;
};

} // namespace KivTest
