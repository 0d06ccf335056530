#pragma once

#include "audio/linux/pulseaudiodevicecapturer.h"
#include "audio/pcmchunkconverter.h"

#include <memory>

class QEventLoop;
struct pa_stream;

namespace KivDesktopCapturer {

// Records what a PulseAudio output plays, from its monitor source, as signed 16-bit
// little-endian at the output's own rate and channels in fragments of about 10 ms. Each step
// takes in everything the server has ready and analyses at most one chunk of it.
class PulseSpeakerCapturer : public PulseAudioDeviceCapturer
{
    Q_OBJECT

public:
    static constexpr int FragmentMs = 10;

    PulseSpeakerCapturer(const QString &sinkName, const QString &description,
                         DaemonExports &exports = DaemonExports::library());
    ~PulseSpeakerCapturer() override;

    // A capturer of the current default output; null when there is none or the server cannot
    // be asked.
    static PulseSpeakerCapturer *createDefaultSpeakerCapturer(DaemonExports &exports = DaemonExports::library());

protected:
    bool initCapture() override;
    bool capture() override;
    void releaseCapture() override;

private:
    bool openStream(const PulseSinkInfo &sink);
    bool drainStream(qint64 &bytes);

    std::unique_ptr<PulseConnection> m_connection;
    pa_stream *m_stream = nullptr;
    PcmChunkConverter m_chunks;
    std::unique_ptr<QEventLoop> m_eventLoop;
};

} // namespace KivDesktopCapturer
