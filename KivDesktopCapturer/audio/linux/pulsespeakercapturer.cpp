/*
 * Captures what one output plays by recording its monitor source as signed 16-bit samples.
 * initCapture connects, looks up the sink and opens the stream; each capture() call then moves
 * what the server has ready into m_chunks and passes at most one chunk on to appendAudioData;
 * releaseCapture takes it all down. capture() uses the connection, stream and event loop without
 * checking them, so it needs an initCapture that returned true. releaseCapture also copes with one
 * that stopped halfway.
 */
#include "audio/linux/pulsespeakercapturer.h"

#include "audio/linux/pulseconnection.h"
#include "kivqtlogger.h"

#include <QEventLoop>
#include <QTime>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>

namespace KivDesktopCapturer {

namespace {

const QString CaptureClientName = QStringLiteral("KivDesktopCapturer");
// The capture thread's own waits (connecting, opening the stream).
constexpr int InitTimeoutMs = 2000;
constexpr pa_usec_t UsecPerMs = 1000;

// The error code is kept by the stream's context, not by the stream, which must not be null here.
QString streamError(pa_stream *stream)
{
    return QString::fromUtf8(pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
}

} // namespace

PulseSpeakerCapturer::PulseSpeakerCapturer(const QString &sinkName, const QString &description,
                                           DaemonExports &exports)
    : PulseAudioDeviceCapturer(sinkName, description, exports)
{
    KIV_LOG_INFO(QStringLiteral("PulseSpeakerCapturer create"));
}

PulseSpeakerCapturer::~PulseSpeakerCapturer()
{
    // The capture thread releases the stream before this object's parts go.
    stopAndJoin();
}

// The capturer is bound to the output that is the default at this moment and does not follow a
// later change. The caller owns the returned object; null means no output was found.
PulseSpeakerCapturer *PulseSpeakerCapturer::createDefaultSpeakerCapturer(DaemonExports &exports)
{
    const std::optional<PulseSinkInfo> device = getDevice(QString());
    return device ? new PulseSpeakerCapturer(device->name, device->description, exports) : nullptr;
}

// A failing step returns at once and leaves what was already made in the members, where
// releaseCapture finds it.
bool PulseSpeakerCapturer::initCapture()
{
    // Stopping the capturer ends the waits below early: a cancellable wait checks this every 10
    // ms.
    m_connection = std::make_unique<PulseConnection>([this] { return !isRunning(); });
    if (!m_connection->connect(CaptureClientName, InitTimeoutMs)) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer init error : connect failed [%1]").arg(m_connection->lastError()));
        return false;
    }
    PulseSinkInfo sink;
    if (!m_connection->sinkInfo(deviceId(), sink, InitTimeoutMs)) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer init error : device is null [%1]").arg(m_connection->lastError()));
        return false;
    }
    // Changes the local copy of the sink's format. The chunk buffer, the stream and setAudioFormat
    // all take their values from this copy, so they agree on rate and channels.
    if (!adjustFormatTo16Bits(sink.sampleSpec)) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer init error : adjustFormatTo16Bits failed"));
        return false;
    }
    KIV_LOG_INFO(QStringLiteral("spk param: channels[%1] rate[%2] format[s16le] source[%3]")
                     .arg(sink.sampleSpec.channels)
                     .arg(sink.sampleSpec.rate)
                     .arg(sink.monitorSource));
    if (!m_chunks.init(int(sink.sampleSpec.rate), int(sink.sampleSpec.channels))) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer init error : format error"));
        return false;
    }
    if (!openStream(sink))
        return false;
    setAudioFormat(int(sink.sampleSpec.rate), int(sink.sampleSpec.channels));
    // Comes after the stream is ready and the format is set, so a waiter released by it finds both
    // in place.
    markStarted();
    // A QEventLoop serves the thread that creates it, so it is made here on the capture thread and
    // not in the constructor.
    m_eventLoop = std::make_unique<QEventLoop>();
    return true;
}

bool PulseSpeakerCapturer::openStream(const PulseSinkInfo &sink)
{
    const pa_sample_spec &spec = sink.sampleSpec;
    m_stream = pa_stream_new(m_connection->context(), CaptureClientName.toUtf8().constData(), &spec, &sink.channelMap);
    if (!m_stream) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer init error : stream failed [%1]").arg(m_connection->lastError()));
        return false;
    }
    pa_buffer_attr attributes;
    // The value -1 leaves a setting to the server. tlength, prebuf and minreq matter only for
    // playback; fragsize is the one that sets how much a recording stream delivers at a time.
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = uint32_t(-1);
    attributes.prebuf = uint32_t(-1);
    attributes.minreq = uint32_t(-1);
    // Converts a duration to bytes of this format. At 48000 Hz, 2 channels and 16 bits, 10 ms
    // would be 480 frames of 4 bytes, or 1920 bytes.
    attributes.fragsize = uint32_t(pa_usec_to_bytes(FragmentMs * UsecPerMs, &spec));
    // The stream belongs to this output: when it goes, the stream fails instead of moving on.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(m_stream, sink.monitorSource.toUtf8().constData(), &attributes, flags) < 0) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer init error : record failed [%1]").arg(streamError(m_stream)));
        return false;
    }
    const bool settled = m_connection->waitFor(
        [this] {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        },
        InitTimeoutMs);
    // The wait also ends when the stream fails, so the state has to be checked again.
    if (!settled || pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer init error : record not ready [%1]").arg(streamError(m_stream)));
        return false;
    }
    return true;
}

// Reads until the server has nothing more to give. bytes counts real sound only: fragments of 1920
// bytes, a hole of 960 and another 1920 give 3840, and nothing is put in the hole's place.
bool PulseSpeakerCapturer::drainStream(qint64 &bytes)
{
    bytes = 0;
    for (;;) {
        const size_t readable = pa_stream_readable_size(m_stream);
        if (readable == size_t(-1))
            return false;
        if (readable == 0)
            return true;
        const void *data = nullptr;
        size_t length = 0;
        if (pa_stream_peek(m_stream, &data, &length) < 0)
            return false;
        // A length of 0 means the buffer is empty, and then there is no fragment to drop. A hole
        // differs: it has a length but no data, and must be dropped like any other fragment.
        if (length == 0)
            return true;
        const qint64 frames = qint64(length / pa_frame_size(pa_stream_get_sample_spec(m_stream)));
        // A hole (no data) is logged and skipped.
        if (!data) {
            KIV_LOG_WARN(QStringLiteral("%1 spk no data %2 ").arg(QTime::currentTime().toString(Qt::TextDate)).arg(frames));
        } else {
            KIV_LOG_DEBUG(QStringLiteral("numFramesToRead = %1 nDataLen = %2").arg(frames).arg(qint64(length)));
            m_chunks.appendPacket(static_cast<const char *>(data), qint64(length));
            bytes += qint64(length);
        }
        // Moves on to the next fragment; without it, peek would return the same one again. The
        // data pointer is valid only until this call, so the packet is appended first.
        pa_stream_drop(m_stream);
    }
}

bool PulseSpeakerCapturer::capture()
{
    // Everything the server has ready goes into the ring: reading less would leave the sound
    // queued at the server and the lights ever further behind.
    if (!m_connection->dispatchPending() || pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        // dispatchPending sets no error text, so the stream's own error is used unless an earlier
        // step left one.
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer capture error : connection lost [%1]")
                          .arg(m_connection->lastError().isEmpty() ? streamError(m_stream) : m_connection->lastError()));
        return false;
    }
    qint64 bytes = 0;
    if (!drainStream(bytes)) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer capture error : stream read failed [%1]").arg(streamError(m_stream)));
        return false;
    }
    // An empty read is not a failure; the step goes on, since m_chunks may still hold sound from
    // earlier reads.
    if (bytes == 0)
        KIV_LOG_WARN(QStringLiteral("numFramesToRead = 0"));

    QVector<short> samples;
    if (m_chunks.takeChunk(samples))
        appendAudioData(samples);
    // Handles the events waiting for this thread and returns without blocking for more.
    m_eventLoop->processEvents(QEventLoop::AllEvents);
    KIV_LOG_DEBUG(QStringLiteral("PulseSpeakerCapturer capture finished"));
    return true;
}

// The stream goes before the connection, because it belongs to the connection's context and loop.
// m_stream is null if init failed before creating it, and is cleared here so that a second call
// does not release it again.
void PulseSpeakerCapturer::releaseCapture()
{
    m_chunks.release();
    m_eventLoop.reset();
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    m_connection.reset();
    KIV_LOG_DEBUG(QStringLiteral("PulseSpeakerCapturer release"));
}

} // namespace KivDesktopCapturer
