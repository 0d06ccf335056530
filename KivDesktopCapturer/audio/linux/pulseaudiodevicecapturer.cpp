/*
 * Asks the PulseAudio server about its outputs and inputs, and holds the latch that tells waiters
 * a capture has started. getAudioDeviceList, defaultSpeakerId and getDevice each open a connection
 * that ends with the call, while listDevices and lookupDefaultOutput work over one the caller has
 * already connected. The latch is a semaphore used as a flag: once markStarted has given it a
 * permit, a waiter that takes the permit puts it back.
 */
#include "audio/linux/pulseaudiodevicecapturer.h"

#include "kivqtlogger.h"

namespace KivDesktopCapturer {

namespace {

const QString QueryClientName = QStringLiteral("KivDesktopCapturer query");

} // namespace

PulseAudioDeviceCapturer::PulseAudioDeviceCapturer(const QString &sinkName, const QString &description,
                                                   DaemonExports &exports)
    : AudioDeviceCapturer(exports), m_sinkName(sinkName), m_description(description)
{
}

PulseAudioDeviceCapturer::~PulseAudioDeviceCapturer()
{
    // Wakes a waiter that would otherwise wait for an object that is gone.
    m_startedSemaphore.release();
}

// A negative timeout makes QSemaphore::tryAcquire block until a permit comes, so this returns only
// after markStarted or the destructor has released one.
bool PulseAudioDeviceCapturer::waitStarted() { return waitStartedFor(-1); }

bool PulseAudioDeviceCapturer::waitStartedFor(int timeoutMs)
{
    if (!m_startedSemaphore.tryAcquire(1, timeoutMs))
        return false;
    // Later waiters return at once too.
    m_startedSemaphore.release();
    return true;
}

// Repeated inits do not pile up permits: the first takes the count from 0 to 1, the next finds 1
// and leaves it.
void PulseAudioDeviceCapturer::markStarted()
{
    if (m_startedSemaphore.available() == 0)
        m_startedSemaphore.release();
}

QList<QPair<QString, QString>> PulseAudioDeviceCapturer::getAudioDeviceList(int type)
{
    // Tested before connecting, so an unknown type costs no round trip to the server.
    if (type != OutputDevices && type != InputDevices)
        return {};
    PulseConnection connection;
    if (!connection.connect(QueryClientName, PulseConnection::CallTimeoutMs)) {
        KIV_LOG_ERROR(QStringLiteral("getAudioDeviceList : Error [%1]").arg(connection.lastError()));
        return {};
    }
    return listDevices(connection, type);
}

QList<QPair<QString, QString>> PulseAudioDeviceCapturer::listDevices(PulseConnection &connection, int type)
{
    QList<QPair<QString, QString>> devices;
    bool listed = false;
    if (type == OutputDevices) {
        QList<PulseSinkInfo> sinks;
        listed = connection.sinks(sinks, PulseConnection::CallTimeoutMs);
        for (const PulseSinkInfo &sink : qAsConst(sinks))
            devices.append(qMakePair(sink.description, sink.name));
    } else {
        QList<PulseSourceInfo> sources;
        listed = connection.sources(sources, PulseConnection::CallTimeoutMs);
        for (const PulseSourceInfo &source : qAsConst(sources)) {
            // A monitor source carries what an output plays; it is not an input of its own.
            if (!source.isMonitor)
                devices.append(qMakePair(source.description, source.name));
        }
    }
    // The sink and source queries write their list only on success, so the list returned here is
    // empty.
    if (!listed) {
        KIV_LOG_ERROR(QStringLiteral("getAudioDeviceList : Error [%1]").arg(connection.lastError()));
        return devices;
    }
    for (const auto &device : qAsConst(devices)) {
        KIV_LOG_INFO(QStringLiteral("getAudioDeviceList: find audioSpeaker type[%1] name[%2] id[%3]")
                         .arg(type)
                         .arg(device.first, device.second));
    }
    if (devices.isEmpty())
        KIV_LOG_ERROR(QStringLiteral("getAudioDeviceList: not found"));
    return devices;
}

QString PulseAudioDeviceCapturer::defaultSpeakerId()
{
    PulseConnection connection;
    QString name;
    if (!connection.connect(QueryClientName, PulseConnection::CallTimeoutMs)
        || !connection.defaultSinkName(name, PulseConnection::CallTimeoutMs))
        return QString();
    // May be empty but not null, as defaultSinkName turns "no default" into a non-null empty
    // string. Callers can therefore tell it from the null string above with isNull(); isEmpty()
    // holds for both.
    return name;
}

std::optional<PulseSinkInfo> PulseAudioDeviceCapturer::getDevice(const QString &id)
{
    PulseConnection connection;
    QString name = id;
    PulseSinkInfo device;
    if (!connection.connect(QueryClientName, PulseConnection::CallTimeoutMs)
        || (name.isEmpty() && !connection.defaultSinkName(name, PulseConnection::CallTimeoutMs))) {
        KIV_LOG_ERROR(QStringLiteral("error getDevice [%1]").arg(connection.lastError()));
        return std::nullopt;
    }
    // An empty name here means the server answered but has no default output. Neither this case
    // nor a failed sink query writes a log line.
    if (name.isEmpty() || !connection.sinkInfo(name, device, PulseConnection::CallTimeoutMs))
        return std::nullopt;
    return device;
}

// Changes only the sample format, in place. Float samples at 48000 Hz in 2 channels become s16le
// at 48000 Hz in 2 channels, so a frame shrinks from 8 bytes to 4.
bool PulseAudioDeviceCapturer::adjustFormatTo16Bits(pa_sample_spec &format)
{
    if (!pa_sample_spec_valid(&format))
        return false;
    if (format.format != PA_SAMPLE_S16LE) {
        KIV_LOG_WARN(QStringLiteral("adjustFormatTo16Bits [%1]").arg(QString::fromUtf8(pa_sample_format_to_string(format.format))));
        format.format = PA_SAMPLE_S16LE;
    }
    return true;
}

// The result speaks for the name alone. If the sink query fails, for instance because the output
// went away between the two calls, the name is still reported, with an empty description.
bool PulseAudioDeviceCapturer::lookupDefaultOutput(PulseConnection &connection, QString &name, QString &description)
{
    if (!connection.defaultSinkName(name, PulseConnection::CallTimeoutMs))
        return false;
    PulseSinkInfo sink;
    description = !name.isEmpty() && connection.sinkInfo(name, sink, PulseConnection::CallTimeoutMs) ? sink.description
                                                                                                    : QString();
    return true;
}

} // namespace KivDesktopCapturer
