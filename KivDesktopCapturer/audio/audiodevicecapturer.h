#pragma once

#include "capturerplugins.h"
#include "common/daemonexports.h"

#include <QByteArray>
#include <QVector>

#include <atomic>
#include <memory>

namespace KivDesktopCapturer {

class AudioDataConverter;

// The sound of one output device to music on the lights: a thread that opens the device's
// capture (again every 500 ms until it opens), then takes one step every 20 ms, and hands the
// samples to its audio data converter, whose spectrum messages it passes on. Platforms supply
// the device and the steps.
class AudioDeviceCapturer : public SpeakerCapturerBase
{
    Q_OBJECT

public:
    static constexpr int InitRetryMs = 500;
    static constexpr int StepMs = 20;

    explicit AudioDeviceCapturer(DaemonExports &exports = DaemonExports::library());
    ~AudioDeviceCapturer() override;

    AudioFormat audioFormat() override;
    // Blocks until an init has succeeded; true.
    virtual bool waitStarted() = 0;

    // Exists between start and stop.
    AudioDataConverter *dataConverter() const { return m_dataConverter.get(); }

public slots:
    void onNeedSendSpectrumData(const QByteArray &bytes);

protected:
    // On the capture thread.
    virtual bool initCapture() = 0;
    virtual bool capture() = 0;
    // Closes whatever initCapture opened; after a failed init, a failed step and at the end.
    virtual void releaseCapture() = 0;

    // For the steps: hands resampled samples to the analysis.
    void appendAudioData(const QVector<short> &samples);
    void setAudioFormat(int sampleRate, int channels);

    void onStart() override;
    void onStop() override;
    void onRunningElapsed(int *sleepMs) override;
    void onRunningEnd() override;

private:
    DaemonExports &m_exports;
    std::atomic<int> m_sampleRate{0};
    std::atomic<int> m_channels{0};
    bool m_initialized = false;
    std::unique_ptr<AudioDataConverter> m_dataConverter;
};

} // namespace KivDesktopCapturer
