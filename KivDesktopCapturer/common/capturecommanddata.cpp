/*
 * Gathers the colours chosen for one light's segments and turns them into at most one daemon
 * command. The setters and mergeFrom fill a map keyed by segment number, where a later write
 * replaces an earlier one. sendCommandMsg then picks the command by the light's record; the
 * brightness kept per segment travels only with the single-colour scene. resampleColors stands
 * apart and brings a list of colours to a wanted length.
 */
#include "common/capturecommanddata.h"

#include "common/capturelight.h"
#include "common/daemonexports.h"
#include "kivqtlogger.h"

#include <algorithm>
#include <vector>

namespace KivDesktopCapturer {

using namespace Tavrimel;

namespace {

constexpr int MinSceneDurationMs = 50;
// Sent for segments without a colour: dark, and never 0, which the lights refuse.
constexpr uint NearBlack = 1;

QString logPrefix(const std::string &did)
{
    return QStringLiteral("CaptureCommandData::sendCommandMsg [did:%1] ").arg(QString::fromStdString(did));
}

} // namespace

void CaptureCommandData::setSegmentColor(uint rgb, quint8 bright, int segment)
{
    SegmentColor &color = colors[segment];
    color.segment = segment;
    color.rgb = rgb;
    color.bright = bright;
}

void CaptureCommandData::setColor(uint rgb, quint8 bright, const QList<int> &segments)
{
    for (const int segment : segments)
        setSegmentColor(rgb, bright, segment);
}

void CaptureCommandData::mergeFrom(const CaptureCommandData &other)
{
    for (const SegmentColor &color : other.colors)
        setSegmentColor(color.rgb, color.bright, color.segment);
}

void CaptureCommandData::sendCommandMsg(const TavrimelInfo &light, int transferInterval, DaemonExports &exports) const
{
    if (colors.isEmpty())
        return;
    const std::string &did = light.getDid();
    if (!light.isConnected() || !CaptureLight::isColorLightOn(light)) {
        KIV_LOG_DEBUG(logPrefix(did) + QStringLiteral("is power off, do not send command"));
        return;
    }
    const int count = CaptureLight::colorArrayLength(light);
    if (count <= 0) {
        sendSingleColor(light, transferInterval, exports);
        return;
    }
    std::vector<unsigned int> array(size_t(count), NearBlack);
    // The map runs in ascending key order, so the first key at or past count ends the loop. With
    // count 4 and non-zero colours under keys -1, 0, 2 and 6, entries 0 and 2 are filled, and
    // entries 1 and 3 stay NearBlack.
    for (auto it = colors.cbegin(); it != colors.cend() && it.key() < count; ++it) {
        if (it.key() >= 0 && it->rgb >= 1)
            array[size_t(it.key())] = it->rgb;
    }
    if (CaptureLight::isLedRunsLight(light)) {
        // A Pelin array already has one entry per LED, so each colour covers a single LED.
        const int ledsPerColor = light.hasDeviceType(DEVICE_TYPE_PELIN) ? 1 : light.getLedsPerSegment();
        exports.setSegmentRgbColorEX(did, array.data(), count, ledsPerColor);
        KIV_LOG_DEBUG(logPrefix(did) + QStringLiteral("setSegmentRgbColorEX"));
    } else if (light.hasDeviceType(DEVICE_TYPE_SEGMENT_RGB)) {
        exports.setSegmentRgbColor(did, array.data(), count);
        KIV_LOG_DEBUG(logPrefix(did) + QStringLiteral("setSegmentRgbColor"));
    } else {
        sendSingleColor(light, transferInterval, exports);
    }
}

void CaptureCommandData::sendSingleColor(const TavrimelInfo &light, int transferInterval, DaemonExports &exports) const
{
    // Only segment 0 counts here; without it nothing is sent, even if other segments have colours.
    const auto first = colors.constFind(0);
    if (first == colors.cend())
        return;
    exports.SetSceneRgbColor(light.getDid(), light.getColorLightType(), first->rgb, first->bright,
                             ETAVRIMEL_EFFECT_SMOOTH, std::max(transferInterval, MinSceneDurationMs));
    KIV_LOG_DEBUG(logPrefix(light.getDid()) + QStringLiteral("SetSceneRgbColor"));
}

void resampleColors(const QList<int> &source, int count, QList<int> &destination)
{
    const int sourceCount = source.size();
    if (sourceCount == 0 || count <= 0)
        return;
    // Positions count in 255ths of a source entry. Two colours resampled to four give a step of
    // 127.5 and positions 0, 127, 255 and 382: the first colour, a blend, the second colour, and a
    // blend of the second back into the first.
    const double step = 255.0 / (double(count) / sourceCount);
    for (int i = 0; i < count; ++i) {
        const int position = int(quint16(qint64(i * step)));
        const int index = position / 255;
        const int fraction = position % 255;
        const int from = source.at(index);
        if (fraction == 0) {
            destination.append(from);
            continue;
        }
        const int to = index + 1 < sourceCount ? source.at(index + 1) : source.at(0);
        const auto blend = [fraction](int a, int b, int shift) {
            // The weights add up to 255 while the shift divides by 256: two equal channels of 200
            // give 51000 >> 8 = 199.
            return ((((a >> shift) & 0xFF) * (255 - fraction) + ((b >> shift) & 0xFF) * fraction) >> 8) << shift;
        };
        destination.append(blend(from, to, 16) | blend(from, to, 8) | blend(from, to, 0));
    }
}

} // namespace KivDesktopCapturer
