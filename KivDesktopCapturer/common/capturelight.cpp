/*
 * Answers questions about a light purely from the record passed in. The power and capability
 * checks both go through colorLightAction and take a null action record as a normal answer. No
 * state is kept between calls: the set that limits the warning to one per device belongs to the
 * caller.
 */
#include "common/capturelight.h"

#include "kivqtlogger.h"

namespace KivDesktopCapturer {

using namespace Tavrimel;

const TavrimelActionInfo *CaptureLight::colorLightAction(const TavrimelInfo &light)
{
    return light.getLightActionInfo(light.getColorLightType());
}

bool CaptureLight::isColorLightOn(const TavrimelInfo &light)
{
    const TavrimelActionInfo *action = colorLightAction(light);
    return action && action->getPower();
}

bool CaptureLight::hasColorLight(const TavrimelInfo &light, QSet<QString> &reported, const QString &owner)
{
    if (colorLightAction(light))
        return true;
    const QString did = QString::fromStdString(light.getDid());
    if (!reported.contains(did)) {
        reported.insert(did);
        KIV_LOG_WARN(QStringLiteral("%1 device[did:%2] has no record of its coloured light, not captured").arg(owner, did));
    }
    return false;
}

bool CaptureLight::isLedRunsLight(const TavrimelInfo &light) { return light.hasDeviceType(DEVICE_TYPE_LED_RUNS); }

int CaptureLight::colorArrayLength(const TavrimelInfo &light)
{
    // The order matters for a light with both types: the Tessel count wins over the strip length.
    if (light.hasDeviceType(DEVICE_TYPE_TESSEL))
        return light.getTesselIdCount();
    if (light.hasDeviceType(DEVICE_TYPE_PELIN))
        return light.getStripLength();
    return light.getSegmentCount();
}

} // namespace KivDesktopCapturer
