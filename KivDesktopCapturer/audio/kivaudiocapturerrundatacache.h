#pragma once

#include "audio/audioclock.h"
#include "kivaudiocapturerdata.h"
#include "tavrimellight/tavrimellightinfo.h"

#include <QList>

#include <memory>

namespace KivQtCommonLib {
class QtSharedMemoryHelper;
}

namespace KivDesktopCapturer {

// One light's music settings as the capture program runs them: its palettes (the colour model
// resampled to 16 and 64 colours), the effect mode it gets, and whether that mode is due again.
class KivAudioCapturerRunData : public Tavrimel::KivAudioCapturerData
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 5000;
    // Every colour a light keeps has its place in this palette.
    static constexpr int EffectPaletteSize = MaxRgbCount;
    static constexpr int ColourPaletteSize = 64;

    explicit KivAudioCapturerRunData(AudioClock clock = steadyAudioClock());

    // Takes the mode, model group and model; the colours only when one of those changed (or the
    // record is new), since a record that already holds settings keeps its palettes.
    bool parseFromProto(const proto_tavrimel::protoAudioCapturerData &message) override;

    // The settings changed since the effect mode was last sent.
    bool isChanged() const { return m_changed; }
    // The effect mode went out now.
    void restartRefresh();
    // More than five seconds since the effect mode went out.
    bool refreshDue() const { return m_refreshTimer.elapsed() > RefreshMs; }

    const QList<int> &colours16() const { return m_colours16; }
    const QList<int> &colours64() const { return m_colours64; }
    // The 64-colour palette's entry at index modulo its size; -1 when the palette is empty.
    int colorAt(int index) const;
    // The effect name sent to the lights for captureMode.
    static std::string modeName(int captureMode);
    Tavrimel::st_kivFxModeParam makeFxParam(int speed, int pixelNum) const;

private:
    bool m_changed = true;
    AudioElapsedTimer m_refreshTimer;
    QList<int> m_colours16;
    QList<int> m_colours64;
};

// The music settings of every light, read from KIV_AUDIOCAPTUREDATA at most every 500 ms, and
// the tick that keeps the lights' music data in step. Used on the analysis thread only.
class KivAudioCapturerRunDataCache : public Tavrimel::KivAudioCapturerDataCache
{
    Q_OBJECT

public:
    static constexpr int ReadIntervalMs = 500;
    static constexpr int LastSyncTick = 65532;

    explicit KivAudioCapturerRunDataCache(AudioClock clock = steadyAudioClock());
    ~KivAudioCapturerRunDataCache() override;

    Tavrimel::KivAudioCapturerData *createData() override;
    KivAudioCapturerRunData *findData(const QString &deviceId) const;

    int syncTick() const { return m_syncTick; }
    // 1, 2, ..., 65532, 1, ...
    void advanceSyncTick();

public slots:
    // Every successful read gives each light in the block a new record, so each one's effect
    // mode goes out again. A light that leaves the block keeps its last record.
    void updateDataCache(bool force);
    void updateDataCache() { updateDataCache(false); }

private:
    const AudioClock m_clock;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> m_sharedMemory;
    AudioElapsedTimer m_readTimer;
    int m_syncTick = 1;
};

} // namespace KivDesktopCapturer
