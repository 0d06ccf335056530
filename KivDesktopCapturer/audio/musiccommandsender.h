#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

namespace Tavrimel {
class TavrimelInfo;
}

namespace KivDesktopCapturer {

class DaemonExports;
class KivAudioCapturerRunData;
class KivAudioCapturerRunDataCache;

// What the analysis hands to one send step.
struct MusicFrame
{
    bool isMute = true;
    int currentBright = 5;
    int maxVolumeIndex = 0;
    // The analysis thread is ending: every driven light is released.
    bool stopping = false;
    QList<uchar> spectrum;
};

// Brings the music to the lights, one batch per step: lights that take music data get their
// effect mode (again after each settings read, speed change and every 5 s) and then a stream of
// level and spectrum; other lights get the colour of the loudest recent block at the music's
// brightness. Keeps which lights music mode drives, to release them when they leave it.
class MusicCommandSender
{
public:
    static constexpr int DefaultFxSpeed = 128;

    explicit MusicCommandSender(DaemonExports &exports);

    // `duration` is the send interval in ms, 0 when muted or ending.
    void sendMusic(const MusicFrame &frame, KivAudioCapturerRunDataCache &cache, int duration);

    int fxSpeed() const { return m_fxSpeed; }
    const QList<QString> &capturingDevices() const { return m_capturingDevices; }

    static int fxSpeedFor(int captureSpeed);

private:
    struct Batch;

    void handleLight(const Tavrimel::TavrimelInfo &light, const MusicFrame &frame, KivAudioCapturerRunDataCache &cache,
                     bool speedChanged, int duration, Batch &batch);
    void sendMusicLight(const Tavrimel::TavrimelInfo &light, KivAudioCapturerRunData &record, bool firstSent,
                        bool speedChanged, bool hasSpectrum, Batch &batch);
    void sendColourLight(const Tavrimel::TavrimelInfo &light, const KivAudioCapturerRunData &record, bool firstSent,
                         const MusicFrame &frame, int duration);
    void startDriving(const QString &did);

    DaemonExports &m_exports;
    int m_fxSpeed = DefaultFxSpeed;
    QList<QString> m_capturingDevices;
    // Lights logged as not capturable, each once.
    QSet<QString> m_uncolorableLights;
};

} // namespace KivDesktopCapturer
