/*
 * Separates code that builds light commands from the bridge that carries them out, so a caller
 * needs only this interface. A command names its light by id and, except for setDeviceIP(), also
 * passes the light type on to the library. No method returns a result, so a caller learns nothing
 * here about success.
 */
#pragma once

#include "tavrimellight/tavrimellightinfo.h"

#include <QString>

#include <cstdint>

namespace TavrimelApp {

// The daemon bridge's light commands, as the command builder sends them.
class IKivLightCommands
{
public:
    virtual ~IKivLightCommands() = default;

    virtual void setPower(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                          Tavrimel::ETAVRIMEL_EFFECT effect, int duration) = 0;
    virtual void setBright(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint8_t bright,
                           Tavrimel::ETAVRIMEL_EFFECT effect, int duration) = 0;
    virtual void setColorRgb(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint32_t rgb,
                             Tavrimel::ETAVRIMEL_EFFECT effect, int duration) = 0;
    virtual void setColorTemprature(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint32_t ct,
                                    Tavrimel::ETAVRIMEL_EFFECT effect, int duration) = 0;
    // Colour and brightness travel in one command, where setColorRgb() leaves brightness out.
    virtual void setScene_ColorRgb(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint32_t rgb,
                                   uint8_t bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration) = 0;
    virtual void setScene_ColorTemprature(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint32_t ct,
                                          uint8_t bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration) = 0;
    // Takes no effect or duration arguments, unlike the other light commands that carry a type.
    virtual void setSceneColorFlow(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                   const Tavrimel::TavrimelCfInfo &flow) = 0;
    virtual void setDeviceIP(const QString &lightId, const QString &address) = 0;
};

} // namespace TavrimelApp
