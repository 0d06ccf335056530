#pragma once

// Light records as the capture program finds them in the topology, for its tests.

#include "tavrimellight/tavrimellightinfo.h"

#include <string>
#include <vector>

namespace KivTest {

// A registered, connected light whose coloured light is on and that takes part in desktop and
// audio capture. Lights with the background-light bit get a second, switched-on record.
inline Tavrimel::TavrimelInfo captureLight(const std::string &did, int deviceType, int stripLength = 0,
                                           int lightType = 0)
{
    Tavrimel::TavrimelInfo light;
    light.setDid(did);
    light.setDeviceType(deviceType);
    light.setLightType(lightType);
    light.setStripLength(stripLength);
    light.setRegistered(true);
    light.setConnected(true);
    light.setAllowCtrl(2 | 4);
    for (unsigned i = 0; i < light.getActionInfoCount(); ++i)
        light.getActionInfo(i)->setPower(true);
    return light;
}

// A Tessel light from its module types (type 3: one cell, others five).
inline Tavrimel::TavrimelInfo tesselLight(const std::string &did, const std::vector<int> &modules, int rotation = 0)
{
    Tavrimel::TavrimelInfo light = captureLight(did, Tavrimel::DEVICE_TYPE_TESSEL | Tavrimel::DEVICE_TYPE_UPDATE_LEDS);
    light.setTesselTopology(modules);
    light.setRotationAngle(rotation);
    return light;
}

} // namespace KivTest
