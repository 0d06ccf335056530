#pragma once

#include "tavrimelswitchstatus.h"

#include <QString>

namespace Tavrimel {
class TavrimelParamInfo;
}

namespace TavrimelApp {

class IKivLightCommands;
class TavrimelDeviceAppInfo;

// The one place that turns what the user wants of a light into the bridge's commands: it picks
// the command shape and leaves out what the light cannot show.
class KivLightCommandBuilder
{
public:
    // Colour changes fade over this time; power switches at once.
    static constexpr int SmoothDurationMs = 100;

    explicit KivLightCommandBuilder(IKivLightCommands &target);

    // A power toggle of one light type.
    void switchPower(const TavrimelDeviceAppInfo &light, int lightType, bool on) const;
    // One scene parameter for one light type.
    void applyParam(const TavrimelDeviceAppInfo &light, const Tavrimel::TavrimelParamInfo &param, int lightType) const;
    // A game mode shown on the light's colour light: its colour, temperature or flow, never its
    // power. Sent as it is; the daemon turns away what the light cannot show.
    void previewParam(const TavrimelDeviceAppInfo &light, const Tavrimel::TavrimelParamInfo &param) const;
    // The action editor's values for one light type, as far as they differ from what the light shows.
    void applySwitchStatus(const TavrimelDeviceAppInfo &light, const TAVRIMELSWITCHSTATUS &status, int lightType) const;
    // The address the user gave to repair a light; the light need not be known.
    void repairAddress(const QString &lightId, const QString &address) const;

private:
    // The scene command of a colour, temperature or flow parameter; nothing for other modes.
    void sendColour(const TavrimelDeviceAppInfo &light, const Tavrimel::TavrimelParamInfo &param, int lightType) const;

    IKivLightCommands &target;
};

} // namespace TavrimelApp
