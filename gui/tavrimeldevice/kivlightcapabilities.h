#pragma once

// What a light can show, read from its record: the rules that decide which colour commands and
// scene parameters it takes.

#include "tavrimellight/tavrimellightinfo.h"

namespace TavrimelApp {

// A light whose colour is shown by its background light only takes no colour on its main light.
inline bool colourOnlyOnBackground(const Tavrimel::TavrimelInfo &light, int lightType)
{
    return lightType == Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN && light.hasDeviceType(Tavrimel::DEVICE_TYPE_NORV);
}

// LED-run, Tessel and Pelin lights have no colour temperature.
inline bool lacksColourTemperature(const Tavrimel::TavrimelInfo &light)
{
    constexpr int withoutTemperature =
        Tavrimel::DEVICE_TYPE_LEDS | Tavrimel::DEVICE_TYPE_TESSEL | Tavrimel::DEVICE_TYPE_PELIN;
    return (light.getDeviceType() & withoutTemperature) != 0;
}

} // namespace TavrimelApp
