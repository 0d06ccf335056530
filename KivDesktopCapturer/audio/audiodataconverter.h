#pragma once

#include "audio/audioclock.h"
#include "audio/audiofrequencyspectrumhelper.h"
#include "audio/kivaudiocapturerrundatacache.h"
#include "audio/musiccommandsender.h"
#include "audio/musicleveltracker.h"
#include "common/audiofftconvert.h"
#include "common/daemonexports.h"
#include "utility/qtthreadrunmgr.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QVector>

namespace KivDesktopCapturer {

// A-weighting gains (without the +2 dB normalisation) by frequency; the same frequencies recur
// every block, so each is computed once.
class AWeighting
{
public:
    double gain(double frequency);

    static double compute(double frequency);

private:
    QMap<double, double> m_cache;
};

// The heart of music mode, on its own thread: analyses the captured sound 1024 samples at a time
// into the music's brightness, the loudest recent block, 16 spectrum bytes for the lights and the
// live spectrum (80 smoothed bands, sent as needSendSpectrumData), and sends the music to the
// lights at the capture speed's interval and whenever the music goes silent or starts again.
class AudioDataConverter : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    static constexpr int BlockSamples = 1024;
    static constexpr int SampleRate = 44100;
    // Samples not yet analysed are kept for at most this long; older ones are dropped.
    static constexpr int MaxPendingSamples = SampleRate;
    static constexpr int PassMs = 15;
    static constexpr int DisplayBands = 80;
    static constexpr int LightBands = 16;

    explicit AudioDataConverter(DaemonExports &exports = DaemonExports::library(),
                                AudioClock clock = steadyAudioClock());
    ~AudioDataConverter() override;

    // Any thread.
    void appendAudioData(const QVector<short> &samples);
    int pendingSamples() const;

    // On the converter's thread: a change of the mute state sends on the next pass.
    void setIsMute(bool mute);
    // On the converter's thread: one send step to the lights; `duration` is the send interval
    // in ms, 0 when muted or ending.
    void sendMusic(int duration);

    // The analysis thread's state; read them while the thread does not run.
    bool isMute() const { return m_isMute; }
    const MusicLevelTracker &levels() const { return m_levels; }
    const AudioFrequencySpectrumHelper &displaySpectrum() const { return m_displaySpectrum; }
    const AudioFrequencySpectrumHelper &lightSpectrum() const { return m_lightSpectrum; }
    KivAudioCapturerRunDataCache &runDataCache() { return m_runDataCache; }
    const MusicCommandSender &musicSender() const { return m_musicSender; }

    // 100, 75 or 50 ms by the capture speed 1, 2 or 3.
    static int sendIntervalFor(int captureSpeed);

signals:
    void needSendSpectrumData(QByteArray bytes);

protected:
    void onRunningBegin() override;
    void onRunningElapsed(int *sleepMs) override;
    void onRunningEnd() override;

private:
    bool calculateColor(const QVector<short> &block);
    // What the analysis hands to a send step.
    MusicFrame musicFrame() const;

    KivAudioCapturerRunDataCache m_runDataCache;
    AudioFftConvert m_fftConvert;
    AudioElapsedTimer m_sendTimer;
    mutable QMutex m_mutex;
    QVector<short> m_pcmData;
    bool m_droppedLogged = false;
    AWeighting m_aWeighting;
    AudioFrequencySpectrumHelper m_displaySpectrum{DisplayBands, true};
    AudioFrequencySpectrumHelper m_lightSpectrum{LightBands, false};
    MusicLevelTracker m_levels;
    MusicCommandSender m_musicSender;
    bool m_needSend = true;
    bool m_isMute = true;
    bool m_stopping = true;
};

} // namespace KivDesktopCapturer
