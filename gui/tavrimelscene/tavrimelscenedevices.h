#pragma once

// What the scene code asks of the lights the device bridge knows, and the rules that tell
// which parameters a light can show.

#include "tavrimellight/tavrimellightinfo.h"

#include <QString>

#include <optional>

namespace TavrimelApp {

// A copy of the light's record while the bridge is ready and knows the light.
std::optional<Tavrimel::TavrimelInfo> sceneLightRecord(const QString &deviceId);
// The same from any bridge that exists, ready or not.
std::optional<Tavrimel::TavrimelInfo> knownLightRecord(const QString &deviceId);

// A light whose colour is shown by its background light only takes no colour on its main light.
inline bool colourOnlyOnBackground(const Tavrimel::TavrimelInfo &light, int lightType)
{
    return lightType == Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN && light.hasDeviceType(Tavrimel::DEVICE_TYPE_NORV);
}

// LED-run, Tessel and Pelin lights have no colour temperature.
inline bool lacksColourTemperature(const Tavrimel::TavrimelInfo &light)
{
    constexpr int withoutTemperature = 8 | Tavrimel::DEVICE_TYPE_TESSEL | Tavrimel::DEVICE_TYPE_PELIN;
    return (light.getDeviceType() & withoutTemperature) != 0;
}

} // namespace TavrimelApp
