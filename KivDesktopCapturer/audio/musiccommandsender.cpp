/*
 * Turns one analysed frame into commands for the lights in the current topology. sendMusic fixes
 * the brightness, effect speed and tick for the whole step, then handleLight decides whether a
 * light is driven, newly joined or leaving. Stops, effect modes and music data are collected in a
 * Batch that goes out after the loop, while power-on and colour commands are sent at once.
 * m_capturingDevices carries the driven state from step to step, and m_fxSpeed lets the next step
 * notice a change of speed.
 */
#include "audio/musiccommandsender.h"

#include "audio/kivaudiocapturerrundatacache.h"
#include "common/capturelight.h"
#include "common/daemonexports.h"
#include "kivqtlogger.h"

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace KivDesktopCapturer {

using namespace Tavrimel;

namespace {

constexpr int PelinPixelCounts[] = {37, 20, 27, 37, 20, 27};
constexpr int WholeLightPixels = -1;
constexpr int MaxBright = 100;
constexpr int MinBright = 1;

QString didOf(const TavrimelInfo &light) { return QString::fromStdString(light.getDid()); }

} // namespace

// handleLight treats a light as either leaving or driven, so it adds it to stopList or to the
// other two, not to both sides. A driven light is in effects and musicList together when an
// unchanged mode is refreshed.
struct MusicCommandSender::Batch
{
    std::list<std::string> stopList;
    std::map<std::string, std::list<st_kivFxModeParam>> effects;
    std::list<std::string> musicList;
};

MusicCommandSender::MusicCommandSender(DaemonExports &exports)
    : m_exports(exports)
{
}

int MusicCommandSender::fxSpeedFor(int captureSpeed)
{
    switch (captureSpeed) {
    case Tavrimel::CaptureSpeedSlow:
        return 50;
    case Tavrimel::CaptureSpeedFast:
        return 200;
    default:
        return DefaultFxSpeed;
    }
}

void MusicCommandSender::sendMusic(const MusicFrame &frame, KivAudioCapturerRunDataCache &cache, int duration)
{
    // Silence gives 1 whatever the frame's brightness; otherwise the value is held to 1 to 100, so
    // the level below runs from 2 (1 * 255 / 100) to 255.
    const int bright = frame.isMute ? MinBright : std::clamp(frame.currentBright, MinBright, MaxBright);
    // The speeds are compared once, before the loop, so that the music lights of this step all see
    // the same change.
    const int previousSpeed = m_fxSpeed;
    m_fxSpeed = fxSpeedFor(cache.captureSpeed());
    const bool speedChanged = previousSpeed != m_fxSpeed;
    const int tick = cache.syncTick();
    const int level = bright * 255 / 100;
    std::vector<unsigned char> spectrum;
    spectrum.reserve(size_t(frame.spectrum.size()));
    for (const uchar value : frame.spectrum)
        spectrum.push_back(std::max<unsigned char>(value, 1));

    std::list<TavrimelInfo> topology;
    // Without a topology no light is handled and the lists stay empty, but the tick still
    // advances.
    if (!m_exports.GetTavrimelTopology(topology))
        topology.clear();

    Batch batch;
    MusicFrame colourFrame = frame;
    colourFrame.currentBright = bright;
    for (const TavrimelInfo &light : topology)
        handleLight(light, colourFrame, cache, speedChanged, duration, batch);

    // Stops and effect modes go out before the music data, so a light that is refreshed in this
    // step has its mode sent before its data.
    m_exports.deactiveFxMode(batch.stopList);
    m_exports.activeFxMode(batch.effects);
    if (!batch.musicList.empty())
        m_exports.setMusicData(batch.musicList, tick, level, spectrum.data(), int(spectrum.size()));
    cache.advanceSyncTick();
}

void MusicCommandSender::handleLight(const TavrimelInfo &light, const MusicFrame &frame,
                                     KivAudioCapturerRunDataCache &cache, bool speedChanged, int duration, Batch &batch)
{
    // A light that drops out of reach keeps its entry in m_capturingDevices, so if it is still
    // driven on its return, that is not a first send.
    if (!light.isRegistered() || !light.isConnected())
        return;
    const QString did = didOf(light);
    KivAudioCapturerRunData *record = cache.findData(did);
    // While ending, every light counts as leaving music mode.
    const bool driven = record && light.hasAllowCtrl(ALLOW_CTRL_AUDIO_CAPTURE) && !frame.stopping
        && CaptureLight::hasColorLight(light, m_uncolorableLights, QStringLiteral("MusicCommandSender"));

    bool firstSent = false;
    bool toStop = false;
    if (driven) {
        // This must be looked up before startDriving adds the light, or no send would count as the
        // first.
        if (!m_capturingDevices.contains(did)) {
            KIV_LOG_WARN(QStringLiteral("device[did:%1] is not audio capturering, first send").arg(did));
            firstSent = true;
        }
    } else if (m_capturingDevices.contains(did)) {
        // Removing the entry at once means the stop is requested in one step and not repeated in
        // the next.
        m_capturingDevices.removeAll(did);
        toStop = true;
        KIV_LOG_WARN(QStringLiteral("device[did:%1] need stop audio capturer").arg(did));
    }

    // A first send powers the light on, so its power is not looked at.
    if (!firstSent && !CaptureLight::isColorLightOn(light)) {
        KIV_LOG_DEBUG(QStringLiteral("device is power off, not allowed audio capturer [did:%1]").arg(did));
        // A driven light that was switched off stays listed, so it is not powered on again from
        // here and takes up the music once it is on.
        return;
    }

    if (light.hasDeviceType(DEVICE_TYPE_MUSIC)) {
        if (toStop)
            batch.stopList.push_back(light.getDid());
        else if (driven)
            sendMusicLight(light, *record, firstSent, speedChanged, !frame.spectrum.isEmpty(), batch);
    } else if (driven) {
        // A colour light that leaves music mode gets no command; it just receives no more colours.
        sendColourLight(light, *record, firstSent, frame, duration);
    }
}

void MusicCommandSender::startDriving(const QString &did)
{
    if (m_capturingDevices.contains(did))
        return;
    m_capturingDevices.append(did);
    KIV_LOG_WARN(QStringLiteral("device[did:%1] is not audio capturering, append to cache").arg(did));
}

void MusicCommandSender::sendMusicLight(const TavrimelInfo &light, KivAudioCapturerRunData &record, bool firstSent,
                                        bool speedChanged, bool hasSpectrum, Batch &batch)
{
    const QString did = didOf(light);
    startDriving(did);
    if (firstSent) {
        KIV_LOG_DEBUG(QStringLiteral("device is first send data, power on the device [did:%1]").arg(did));
        m_exports.SetPower(light.getDid(), light.getColorLightType(), true, ETAVRIMEL_EFFECT_SMOOTH, 0);
    }

    // A new effect mode (new speed or settings) takes the light this step; the 5-s refresh of
    // an unchanged mode does not interrupt its music data.
    const bool modeChanged = speedChanged || record.isChanged();
    // A speed change from 128 to 200 sends the mode and holds back the music data for this step; a
    // refresh with nothing changed sends both.
    if (modeChanged || record.refreshDue()) {
        std::list<st_kivFxModeParam> params;
        // These lights get six parameter sets, one for each pixel count in table order; the others
        // get a single set with -1.
        if (light.hasDeviceType(DEVICE_TYPE_PELIN)) {
            for (const int pixels : PelinPixelCounts)
                params.push_back(record.makeFxParam(m_fxSpeed, pixels));
        } else {
            params.push_back(record.makeFxParam(m_fxSpeed, WholeLightPixels));
        }
        batch.effects[light.getDid()] = params;
        record.restartRefresh();
    }
    if (!modeChanged && hasSpectrum)
        batch.musicList.push_back(light.getDid());
}

void MusicCommandSender::sendColourLight(const TavrimelInfo &light, const KivAudioCapturerRunData &record,
                                         bool firstSent, const MusicFrame &frame, int duration)
{
    const QString did = didOf(light);
    startDriving(did);
    if (firstSent) {
        KIV_LOG_DEBUG(QStringLiteral("device is first send data and the music is mute, power on the device [did:%1]").arg(did));
        m_exports.SetPower(light.getDid(), light.getColorLightType(), true, ETAVRIMEL_EFFECT_SMOOTH, 0);
    }
    // Tested after the power-on, so a light that joins during silence is switched on but keeps its
    // colour.
    if (frame.isMute)
        return;
    // Without colours (an empty colour model) the light keeps its colour.
    const int colour = record.colorAt(frame.maxVolumeIndex);
    if (colour < 0)
        return;
    // The colour is not negative here, so the cast keeps its value. sendMusic has limited the
    // brightness to 1 to 100, which fits the narrower type.
    m_exports.SetSceneRgbColor(light.getDid(), light.getColorLightType(), unsigned(colour),
                               static_cast<unsigned char>(frame.currentBright),
                               duration > 0 ? ETAVRIMEL_EFFECT_SMOOTH : ETAVRIMEL_EFFECT_SUDDEN, duration);
}

} // namespace KivDesktopCapturer
