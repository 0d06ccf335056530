#include "audio/linux/pulseoutputwatcher.h"

#include "audio/linux/pulseaudiodevicecapturer.h"
#include "audio/linux/pulseconnection.h"
#include "kivqtlogger.h"

#include <QMutexLocker>

namespace KivDesktopCapturer {

namespace {

const QString WatcherClientName = QStringLiteral("KivDesktopCapturer outputs");

} // namespace

PulseOutputWatcher::PulseOutputWatcher() = default;

// A lookup under way gives up at its next look at the end flag (every 10 ms of its waits).
PulseOutputWatcher::~PulseOutputWatcher()
{
    m_ending.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void PulseOutputWatcher::requestLookup(bool withDeviceList)
{
    if (withDeviceList)
        m_listWanted.store(true);
    if (m_pending.exchange(true))
        return;
    // The last lookup has cleared its flag as its last step but one: its thread is ending.
    if (m_thread.joinable())
        m_thread.join();
    m_thread = std::thread([this] { lookup(m_listWanted.exchange(false)); });
}

PulseDefaultOutput PulseOutputWatcher::defaultOutput() const
{
    QMutexLocker locker(&m_mutex);
    return m_last;
}

void PulseOutputWatcher::lookup(bool withDeviceList)
{
    PulseConnection connection([this] { return m_ending.load(); });
    PulseDefaultOutput found;
    found.looked = true;
    if (connection.connect(WatcherClientName, PulseConnection::CallTimeoutMs)) {
        if (withDeviceList)
            PulseAudioDeviceCapturer::listDevices(connection, PulseAudioDeviceCapturer::OutputDevices);
        found.answered = PulseAudioDeviceCapturer::lookupDefaultOutput(connection, found.name, found.description);
    }
    if (!found.answered)
        KIV_LOG_ERROR(QStringLiteral("error getDevice [%1]").arg(connection.lastError()));
    {
        QMutexLocker locker(&m_mutex);
        m_last = found;
    }
    m_pending.store(false);
    if (!m_ending.load())
        emit defaultOutputLooked(found.answered, found.name);
}

} // namespace KivDesktopCapturer
