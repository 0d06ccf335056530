#pragma once

#include "tavrimellight/tavrimellightinfo.h"

#include <QString>

#include <cstdint>

namespace Tavrimel {

// The state one action gives one light or background light: nothing, a colour or a colour
// temperature with a brightness, a colour flow, power on or power off. A plain value; scene and
// game-mode records derive from it.
class TavrimelParamInfo
{
public:
    enum ParamMode : int {
        ParamMode_None = 0,
        ParamMode_Rgb = 1,
        ParamMode_Ct = 2,
        ParamMode_Cf = 3,
        ParamMode_PowerOn = 4,
        ParamMode_PowerOff = 5,
    };

    TavrimelParamInfo() = default;
    TavrimelParamInfo(const TavrimelParamInfo &other) = default;
    TavrimelParamInfo &operator=(const TavrimelParamInfo &other) = default;
    virtual ~TavrimelParamInfo() = default;

    int getParamMode() const { return paramMode; }
    uint8_t getBright() const { return bright; }
    uint32_t getRgb() const { return rgb; }
    uint32_t getCt() const { return ct; }
    TavrimelCfInfo getCfInfo() const { return cf; }

    // The setParam_ forms clear first, so fields the new mode does not use read 0.
    void clearParam();
    void setParam_rgb(uint32_t color, uint8_t brightness);
    void setParam_ct(uint32_t temperature, uint8_t brightness);
    void setParam_cf(const QString &text);
    void setParam_powerOn();
    void setParam_powerOff();
    void setBright(uint8_t brightness) { bright = brightness; }
    void limitColorTemperature(uint32_t maxCt, uint32_t minCt);

    // The flow as stored: "count,action,duration,mode,value,bright,..." (see ParseTavrimelCfInfoToJson).
    QString getParam_cf() const;
    // Replaces the flow from its text; a text without a complete step keeps the old steps.
    void parseParam_cf(const QString &text);
    bool isValidParam_cf() const;
    bool isEqual(const TavrimelParamInfo &other) const;

protected:
    // Stores read their rows into these as they stand.
    int paramMode = ParamMode_None;
    uint8_t bright = 50;
    uint32_t rgb = 255;
    uint32_t ct = 1700;
    TavrimelCfInfo cf;
};

} // namespace Tavrimel
