/*
 * Turns queued sound samples into music frames for the lights and a live spectrum for display.
 * Capture threads append samples under the mutex; the converter's own thread takes one block per
 * pass, runs the FFT, weights the bins and feeds both spectrum helpers and the level tracker. The
 * tracker's verdict sets the mute state, and a pass ends by sending a frame if the interval has
 * run out or the mute state changed. Everything but the sample queue and its log flag is used
 * without a lock, so it belongs to the converter's thread while that runs.
 */
#include "audio/audiodataconverter.h"

#include "kivqtlogger.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace KivDesktopCapturer {

namespace {

// Width of one FFT bin: 44100 / 1024 is about 43.07 Hz.
constexpr double BinHz = double(AudioDataConverter::SampleRate) / AudioDataConverter::BlockSamples;
constexpr double LowestHz = 100.0;
constexpr double HighestHz = 20000.0;

} // namespace

// The A-weighting curve as a plain factor: 0 at 0 Hz and about 0.79 at 1000 Hz, where the usual +2
// dB would bring it to 1.
double AWeighting::compute(double f)
{
    const double f2 = f * f;
    const double c1 = 20.6 * 20.6;
    const double c2 = 107.7 * 107.7;
    const double c3 = 737.9 * 737.9;
    const double c4 = 12194.0 * 12194.0;
    return float(c4 * f2 * f2 / ((f2 + c1) * std::sqrt((f2 + c2) * (f2 + c3)) * (f2 + c4)));
}

double AWeighting::gain(double frequency)
{
    // Exact doubles work as keys because a bin's frequency is always the same product, k * BinHz.
    const auto cached = m_cache.constFind(frequency);
    if (cached != m_cache.constEnd())
        return cached.value();
    const double value = compute(frequency);
    m_cache.insert(frequency, value);
    return value;
}

AudioDataConverter::AudioDataConverter(DaemonExports &exports, AudioClock clock)
    : m_runDataCache(clock), m_sendTimer(clock), m_musicSender(exports)
{
}

AudioDataConverter::~AudioDataConverter()
{
    // The thread runs this class's overrides and uses its members, so it has to end before they
    // are destroyed.
    stopAndJoin();
}

int AudioDataConverter::sendIntervalFor(int captureSpeed)
{
    switch (captureSpeed) {
    case Tavrimel::CaptureSpeedSlow:
        return 100;
    case Tavrimel::CaptureSpeedFast:
        return 50;
    default:
        return 75;
    }
}

void AudioDataConverter::appendAudioData(const QVector<short> &samples)
{
    QMutexLocker locker(&m_mutex);
    KIV_LOG_DEBUG(QStringLiteral("append audio data: %1").arg(samples.size()));
    // True only for the append that crosses the block size: 900 waiting plus 200 new wakes the
    // thread, 1100 plus 200 does not.
    const bool blockCompleted = m_pcmData.size() < BlockSamples && m_pcmData.size() + samples.size() >= BlockSamples;
    m_pcmData += samples;
    // A complete block is analysed at once instead of at the end of the pass's pause.
    if (blockCompleted)
        wakeUp();
    // The limit is one second of sound: 44000 waiting plus 1000 new drops the oldest 900.
    const int excess = m_pcmData.size() - MaxPendingSamples;
    if (excess > 0) {
        m_pcmData.remove(0, excess);
        if (!m_droppedLogged) {
            m_droppedLogged = true;
            KIV_LOG_WARN(QStringLiteral("AudioDataConverter falls behind : oldest samples dropped"));
        }
    }
}

int AudioDataConverter::pendingSamples() const
{
    QMutexLocker locker(&m_mutex);
    return m_pcmData.size();
}

void AudioDataConverter::onRunningBegin()
{
    m_sendTimer.restart();
    // Forced, so that settings are read before the first frame goes out.
    m_runDataCache.updateDataCache(true);
}

void AudioDataConverter::onRunningElapsed(int *sleepMs)
{
    *sleepMs = PassMs;
    m_stopping = false;
    m_runDataCache.updateDataCache(false);

    // The block is copied out under the lock and analysed after it, so an append never waits for
    // an FFT. One block holds about 23 ms of sound and a pass pauses 15 ms, which lets a backlog
    // shrink.
    QVector<short> block;
    {
        QMutexLocker locker(&m_mutex);
        KIV_LOG_DEBUG(QStringLiteral("audioData count: %1").arg(m_pcmData.size()));
        if (m_pcmData.size() >= BlockSamples) {
            block = m_pcmData.mid(0, BlockSamples);
            m_pcmData.remove(0, BlockSamples);
        }
        // Caught up: the next fall behind is a new streak, logged again.
        if (m_pcmData.size() < BlockSamples)
            m_droppedLogged = false;
    }
    if (!block.isEmpty()) {
        calculateColor(block);
        emit needSendSpectrumData(m_displaySpectrum.spectrumMessage());
    }

    const int interval = sendIntervalFor(m_runDataCache.captureSpeed());
    // Checked after the analysis, so a mute change found in this pass's block goes out in the same
    // pass. m_needSend starts true, which makes the first pass send at once.
    if (m_sendTimer.elapsed() >= interval || m_needSend) {
        m_needSend = false;
        m_sendTimer.restart();
        sendMusic(m_isMute ? 0 : interval);
    }
}

void AudioDataConverter::onRunningEnd()
{
    setIsMute(true);
    m_stopping = true;
    // Sent directly, as no further pass will pick up m_needSend; the frame carries both the mute
    // and the stopping flag.
    sendMusic(0);
}

void AudioDataConverter::setIsMute(bool mute)
{
    // An unchanged state must not set m_needSend, or each block would force a send regardless of
    // the interval.
    if (mute == m_isMute)
        return;
    m_isMute = mute;
    m_needSend = true;
    KIV_LOG_WARN(QStringLiteral("AudioDataConverter setIsMute[%1]").arg(mute ? 1 : 0));
}

bool AudioDataConverter::calculateColor(const QVector<short> &block)
{
    QVector<double> values;
    if (!m_fftConvert.spectrum(block, values) || values.isEmpty()) {
        KIV_LOG_WARN(QStringLiteral("AudioDataConverter::calculateColor failed : pcmData count[%1] fft_result count[%2]")
                         .arg(block.size())
                         .arg(values.size()));
        m_levels.takeSilence();
        setIsMute(true);
        return false;
    }

    m_displaySpectrum.reset();
    m_lightSpectrum.reset();
    double sum = 0;
    int count = 0;
    double maxValue = 0;
    // Bin 0 is the constant offset of the signal, not sound. Bins 1 and 2 (43 and 86 Hz) count for
    // maxValue only; bands and mean start at bin 3 (129 Hz) and end at bin 464 (19983 Hz).
    for (int k = 1; k < values.size(); ++k) {
        const double frequency = k * BinHz;
        const double value = m_aWeighting.gain(frequency) * values.at(k);
        maxValue = std::max(maxValue, value);
        if (frequency < LowestHz)
            continue;
        if (frequency > HighestHz)
            break;
        m_displaySpectrum.add(frequency, value);
        m_lightSpectrum.add(frequency, value);
        sum += value;
        ++count;
    }
    m_displaySpectrum.finish();
    m_lightSpectrum.finish();

    const double level = count > 0 ? sum / count : 0.0;
    const bool sound = m_levels.takeLevel(level, maxValue);
    setIsMute(!sound);
    return true;
}

void AudioDataConverter::sendMusic(int duration) { m_musicSender.sendMusic(musicFrame(), m_runDataCache, duration); }

MusicFrame AudioDataConverter::musicFrame() const
{
    MusicFrame frame;
    frame.isMute = m_isMute;
    frame.currentBright = m_levels.currentBright();
    frame.maxVolumeIndex = m_levels.maxVolumeIndex();
    frame.stopping = m_stopping;
    frame.spectrum = m_lightSpectrum.bytes();
    return frame;
}

} // namespace KivDesktopCapturer
