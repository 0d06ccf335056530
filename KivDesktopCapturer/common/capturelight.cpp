#include "common/capturelight.h"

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

bool CaptureLight::isLedRunsLight(const TavrimelInfo &light) { return light.hasDeviceType(DEVICE_TYPE_LED_RUNS); }

int CaptureLight::colorArrayLength(const TavrimelInfo &light)
{
    if (light.hasDeviceType(DEVICE_TYPE_TESSEL))
        return light.getTesselIdCount();
    if (light.hasDeviceType(DEVICE_TYPE_PELIN))
        return light.getStripLength();
    return light.getSegmentCount();
}

} // namespace KivDesktopCapturer
