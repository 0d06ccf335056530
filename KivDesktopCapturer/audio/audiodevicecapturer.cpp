/*
 * Runs the capture thread's cycle of opening a device, stepping it and reopening it after a
 * failure, and owns the converter that analyses the samples. Starting creates a fresh converter
 * with its own thread; a subclass's steps feed it through appendAudioData, and its spectrum
 * messages are emitted again from here. Stopping cuts that signal first, then ends the converter.
 */
#include "audio/audiodevicecapturer.h"

#include "audio/audiodataconverter.h"
#include "kivqtlogger.h"

namespace KivDesktopCapturer {

AudioDeviceCapturer::AudioDeviceCapturer(DaemonExports &exports)
    : m_exports(exports)
{
}

// Defined here because the unique_ptr needs the complete AudioDataConverter, which the header only
// declares.
AudioDeviceCapturer::~AudioDeviceCapturer() = default;

AudioDeviceCapturer::AudioFormat AudioDeviceCapturer::audioFormat()
{
    AudioFormat format;
    format.sampleRate = m_sampleRate.load();
    format.channels = m_channels.load();
    return format;
}

void AudioDeviceCapturer::setAudioFormat(int sampleRate, int channels)
{
    m_sampleRate.store(sampleRate);
    m_channels.store(channels);
}

void AudioDeviceCapturer::onNeedSendSpectrumData(const QByteArray &bytes)
{
    emit needSendSpectrumData(bytes);
}

void AudioDeviceCapturer::appendAudioData(const QVector<short> &samples)
{
    if (m_dataConverter && !samples.isEmpty())
        m_dataConverter->appendAudioData(samples);
}

void AudioDeviceCapturer::onStart()
{
    m_dataConverter = std::make_unique<AudioDataConverter>(m_exports);
    connect(m_dataConverter.get(), &AudioDataConverter::needSendSpectrumData, this,
            &AudioDeviceCapturer::onNeedSendSpectrumData);
    m_dataConverter->start(QThread::InheritPriority);
}

void AudioDeviceCapturer::onStop()
{
    if (!m_dataConverter)
        return;
    m_dataConverter->disconnect(this);
    m_dataConverter->stop();
    // A capture thread that overran its stop still hands samples over: the converter then
    // stays until this object goes.
    if (QThread::isRunning())
        return;
    // The converter's destructor joins its thread.
    m_dataConverter.reset();
}

void AudioDeviceCapturer::onRunningElapsed(int *sleepMs)
{
    if (m_initialized) {
        if (!capture()) {
            KIV_LOG_ERROR(QStringLiteral("AudioDeviceCapturer capture failed"));
            // The next pass, 20 ms later, tries to open the device again; only a failed open waits
            // 500 ms.
            m_initialized = false;
            releaseCapture();
        }
        *sleepMs = StepMs;
        return;
    }
    m_initialized = initCapture();
    if (m_initialized) {
        KIV_LOG_INFO(QStringLiteral("init AudioDeviceCapturer succeed"));
    } else {
        KIV_LOG_WARN(QStringLiteral("init AudioDeviceCapturer failed"));
        // A failed init may have opened part of the device, which must be closed before the next
        // try.
        releaseCapture();
    }
    *sleepMs = InitRetryMs;
}

void AudioDeviceCapturer::onRunningEnd()
{
    // Also runs when nothing is open, for instance right after a failed init, so releaseCapture
    // must accept repeated calls.
    releaseCapture();
    m_initialized = false;
}

} // namespace KivDesktopCapturer
