/*
 * Keeps the music settings of each device up to date from shared memory and prepares their colours
 * for the effects. updateDataCache reads the memory at intervals and hands the decoded bytes to
 * the base class's parser; createData supplies the record type that findData casts back to. A
 * record remembers that its mode or model changed until restartRefresh clears the mark.
 */
#include "audio/kivaudiocapturerrundatacache.h"

#include "common/capturecommanddata.h"
#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

namespace KivDesktopCapturer {

namespace {

constexpr int PercentUnset = -1;

// Only ever raises the flag, so one flag can gather the result of several fields.
template<typename Value>
void takeIfChanged(Value &field, const Value &value, bool &changed)
{
    if (field == value)
        return;
    field = value;
    changed = true;
}

} // namespace

KivAudioCapturerRunData::KivAudioCapturerRunData(AudioClock clock)
    : m_refreshTimer(std::move(clock))
{
}

bool KivAudioCapturerRunData::parseFromProto(const proto_tavrimel::protoAudioCapturerData &message)
{
    m_deviceId = Tavrimel::KivProtoBytes::toText(message.device_id());
    takeIfChanged(m_captureMode, int(message.captuere_mode()), m_changed);
    takeIfChanged(m_rgbModelGroup, Tavrimel::KivProtoBytes::toText(message.rgb_modelgroup()), m_changed);
    takeIfChanged(m_rgbModel, Tavrimel::KivProtoBytes::toText(message.rgb_model()), m_changed);
    // m_changed outlasts a single read, so the colours are taken and rebuilt on each read until
    // restartRefresh. The device id does not count as a change.
    if (m_changed) {
        takeRgbList(message);
        m_colours16.clear();
        m_colours64.clear();
        resampleColors(m_rgbList, EffectPaletteSize, m_colours16);
        // Built from the shorter palette, not from the source list, so both palettes show the same
        // colours.
        resampleColors(m_colours16, ColourPaletteSize, m_colours64);
    }
    return true;
}

void KivAudioCapturerRunData::restartRefresh()
{
    m_changed = false;
    m_refreshTimer.restart();
}

int KivAudioCapturerRunData::colorAt(int index) const
{
    const int count = m_colours64.size();
    if (count == 0)
        return -1;
    // Wraps in both directions: with 64 colours, index 64 gives entry 0 and index -1 gives (-1 +
    // 64) % 64 = 63. The inner sum is needed because % keeps the sign in C++.
    return m_colours64.at((index % count + count) % count);
}

std::string KivAudioCapturerRunData::modeName(int captureMode)
{
    switch (captureMode) {
    case Tavrimel::AudioModeSpectrum:
        return "music_spectrum";
    case Tavrimel::AudioModeBloom:
        return "music_blossom";
    case Tavrimel::AudioModeConverge:
        return "music_gather";
    // Unknown modes fall back to breathing.
    default:
        return "music_breathing";
    }
}

Tavrimel::st_kivFxModeParam KivAudioCapturerRunData::makeFxParam(int speed, int pixelNum) const
{
    Tavrimel::st_kivFxModeParam param;
    param.mode = modeName(m_captureMode);
    param.speed = speed;
    param.percent = PercentUnset;
    for (const int rgb : m_colours16)
        param.palatte.push_back(uint32_t(rgb));
    param.pixel_num = pixelNum;
    return param;
}

KivAudioCapturerRunDataCache::KivAudioCapturerRunDataCache(AudioClock clock)
    : m_clock(std::move(clock)), m_readTimer(m_clock)
{
}

KivAudioCapturerRunDataCache::~KivAudioCapturerRunDataCache() = default;

Tavrimel::KivAudioCapturerData *KivAudioCapturerRunDataCache::createData()
{
    return new KivAudioCapturerRunData(m_clock);
}

KivAudioCapturerRunData *KivAudioCapturerRunDataCache::findData(const QString &deviceId) const
{
    // Every record here was made by createData.
    return static_cast<KivAudioCapturerRunData *>(KivAudioCapturerDataCache::findData(deviceId));
}

void KivAudioCapturerRunDataCache::advanceSyncTick()
{
    // Runs from 1 to LastSyncTick and back to 1, so the wrap never yields 0.
    m_syncTick = m_syncTick >= LastSyncTick ? 1 : m_syncTick + 1;
}

void KivAudioCapturerRunDataCache::updateDataCache(bool force)
{
    if (!force && m_readTimer.elapsed() < ReadIntervalMs)
        return;
    // Restarted before the read, so a failing read also waits a full interval and does not log on
    // each pass.
    m_readTimer.restart();
    if (!m_sharedMemory)
        m_sharedMemory = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_AUDIOCAPTUREDATA"));
    QByteArray bytes;
    QString error;
    const bool read = m_sharedMemory->getSharedMemoryData(bytes, error, true);
    if (read && !bytes.isEmpty()) {
        // The memory holds the message as hex text. On a failed or empty read this is skipped and
        // the records keep their last settings.
        parseFromProtoData(QByteArray::fromHex(bytes));
        return;
    }
    KIV_LOG_WARN(QStringLiteral("updateAudioCacheData error : %1").arg(read ? QStringLiteral("memoryData is null") : error));
}

} // namespace KivDesktopCapturer
