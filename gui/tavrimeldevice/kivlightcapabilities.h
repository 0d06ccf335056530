#pragma once

// What a light can show, read from its record: the rules that decide which colour commands and
// scene parameters it takes.

#include "tavrimellight/tavrimellightinfo.h"

namespace TavrimelApp {

// A light whose colour is shown by its background light only takes no colour on its main light.
inline bool colourOnlyOnBackground(int deviceType, int lightType)
{
    return lightType == Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN && (deviceType & Tavrimel::DEVICE_TYPE_NORV) != 0;
}

inline bool colourOnlyOnBackground(const Tavrimel::TavrimelInfo &light, int lightType)
{
    return colourOnlyOnBackground(light.getDeviceType(), lightType);
}

// LED-run, Tessel and Pelin lights have no colour temperature.
inline bool lacksColourTemperature(int deviceType)
{
    constexpr int withoutTemperature =
        Tavrimel::DEVICE_TYPE_LEDS | Tavrimel::DEVICE_TYPE_TESSEL | Tavrimel::DEVICE_TYPE_PELIN;
    return (deviceType & withoutTemperature) != 0;
}

inline bool lacksColourTemperature(const Tavrimel::TavrimelInfo &light)
{
    return lacksColourTemperature(light.getDeviceType());
}

} // namespace TavrimelApp
