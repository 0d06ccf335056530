/*
 * Picks the bridge command that carries a wanted power, colour, temperature, flow or address and
 * sends it to the target. applyParam() drops what the light type cannot show, then hands over to
 * switchPower() or sendColour(), while previewParam() goes to sendColour() directly.
 * applySwitchStatus() compares the editor's values with the light's action info and sends only
 * differences. The methods return nothing, so a caller gets no notice of a request that was
 * dropped.
 */
#include "kivlightcommandbuilder.h"

#include "ikivlightcommands.h"
#include "kivlightcapabilities.h"
#include "kivqtlogger.h"
#include "tavrimeldeviceappinfo.h"
#include "TavrimelCommon/tavrimelparaminfo.h"

#include <optional>

namespace TavrimelApp {

namespace {

constexpr auto Smooth = Tavrimel::ETAVRIMEL_EFFECT_SMOOTH;

} // namespace

// Only a reference is kept, so the target must outlive the builder; a temporary builder for a
// single call is enough.
KivLightCommandBuilder::KivLightCommandBuilder(IKivLightCommands &target)
    : target(target)
{
}

void KivLightCommandBuilder::switchPower(const TavrimelDeviceAppInfo &light, int lightType, bool on) const
{
    if (!light.getTavrimelInfo().hasLightType(lightType))
        return;
    target.setPower(light.getDeviceId(), static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(lightType), on,
                    Tavrimel::ETAVRIMEL_EFFECT_SUDDEN, 0);
}

void KivLightCommandBuilder::applyParam(const TavrimelDeviceAppInfo &light, const Tavrimel::TavrimelParamInfo &param,
                                        int lightType) const
{
    const Tavrimel::TavrimelInfo record = light.getTavrimelInfo();
    if (!record.hasLightType(lightType))
        return;
    switch (param.getParamMode()) {
    // A flow counts as a colour, so it passes the same check as Rgb, while temperature has its
    // own. On a DEVICE_TYPE_NORV light Rgb and Cf for the main light are dropped; Ct still goes
    // out unless the type also lacks temperature.
    case Tavrimel::TavrimelParamInfo::ParamMode_Rgb:
        if (!colourOnlyOnBackground(record, lightType))
            sendColour(light, param, lightType);
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_Ct:
        if (!lacksColourTemperature(record))
            sendColour(light, param, lightType);
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_Cf:
        if (!colourOnlyOnBackground(record, lightType)) {
            sendColour(light, param, lightType);
            KIV_LOG_INFO(QStringLiteral("setActionParam_cf:%1 ").arg(param.getParam_cf()));
        }
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_PowerOn:
        switchPower(light, lightType, true);
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_PowerOff:
        switchPower(light, lightType, false);
        break;
    default:
        break;
    }
}

void KivLightCommandBuilder::previewParam(const TavrimelDeviceAppInfo &light,
                                          const Tavrimel::TavrimelParamInfo &param) const
{
    // Bypasses the checks of applyParam(); a power mode ends in the default branch of sendColour()
    // and sends nothing.
    sendColour(light, param, light.getTavrimelInfo().getColorLightType());
}

// Checks neither light type nor capabilities: that is up to the caller.
void KivLightCommandBuilder::sendColour(const TavrimelDeviceAppInfo &light, const Tavrimel::TavrimelParamInfo &param,
                                        int lightType) const
{
    const QString id = light.getDeviceId();
    const auto type = static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(lightType);
    switch (param.getParamMode()) {
    case Tavrimel::TavrimelParamInfo::ParamMode_Rgb:
        target.setScene_ColorRgb(id, type, param.getRgb(), param.getBright(), Smooth, SmoothDurationMs);
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_Ct:
        target.setScene_ColorTemprature(id, type, param.getCt(), param.getBright(), Smooth, SmoothDurationMs);
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_Cf:
        target.setSceneColorFlow(id, type, param.getCfInfo());
        break;
    default:
        break;
    }
}

void KivLightCommandBuilder::applySwitchStatus(const TavrimelDeviceAppInfo &light, const TAVRIMELSWITCHSTATUS &status,
                                               int lightType) const
{
    // Without action info there is nothing to compare with, so nothing is sent.
    const std::optional<Tavrimel::TavrimelActionInfo> action = light.getActionInfo(lightType);
    if (status.isEmpty() || !action)
        return;
    const QString id = light.getDeviceId();
    const auto type = static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(lightType);
    const int b = status.bright;
    const int t = status.ct;
    const int c = status.rgb;
    // Zero and negative values count as "not set". That holds for colour here too, but the branch
    // for a new brightness tests c itself and lets 0 through, so there only a negative colour
    // means "leave it".
    const bool newBright = b > 0 && b != action->getBright();
    const bool newCt = t > 0 && t != static_cast<int>(action->getCt());
    const bool newRgb = c > 0 && c != static_cast<int>(action->getRgb());
    // A new brightness travels with one other change in a single scene command. If the light shows
    // 50 and 4000 and the status holds 80 and 2700, one setScene_ColorTemprature() carries both,
    // and a colour in the status is not sent.
    if (newBright) {
        const auto bright = static_cast<uint8_t>(b);
        // These lights get brightness and colour as two separate commands; the temperature is not
        // looked at in this branch.
        if (light.isSupportLedsUpdate()) {
            target.setBright(id, type, bright, Smooth, SmoothDurationMs);
            if (newRgb)
                target.setColorRgb(id, type, static_cast<uint32_t>(c), Smooth, SmoothDurationMs);
        } else if (newCt) {
            target.setScene_ColorTemprature(id, type, static_cast<uint32_t>(t), bright, Smooth, SmoothDurationMs);
        } else if (c >= 0 && c != static_cast<int>(action->getRgb())) {
            // A colour of 0 (black) still goes with a new brightness.
            target.setScene_ColorRgb(id, type, static_cast<uint32_t>(c), bright, Smooth, SmoothDurationMs);
        } else {
            target.setBright(id, type, bright, Smooth, SmoothDurationMs);
        }
    } else if (newCt) {
        // Temperature goes before colour: when both differ, only the temperature is sent.
        target.setColorTemprature(id, type, static_cast<uint32_t>(t), Smooth, SmoothDurationMs);
    } else if (newRgb) {
        target.setColorRgb(id, type, static_cast<uint32_t>(c), Smooth, SmoothDurationMs);
    }
}

void KivLightCommandBuilder::repairAddress(const QString &lightId, const QString &address) const
{
    target.setDeviceIP(lightId, address);
}

} // namespace TavrimelApp
