/*
 * Turns one template entry of the settings into a scene action with a parameter under the main
 * light type; the entry's power mode decides how that parameter is set.
 */
#include "tavrimelscenemodelinfo.h"

#include "kivscenemodelsetting.h"

namespace TavrimelApp {

namespace {

enum ModelPowerMode { PowerOff = 1, PowerOn = 2, Colour = 3 };

} // namespace

TavrimelSceneModelInfo::TavrimelSceneModelInfo(const TavrimelSceneModelInfo &other)
    : TavrimelSceneActionInfoBase(other), logo(other.logo)
{
}

void TavrimelSceneModelInfo::initFromSetting(const KivSceneModelItem &item)
{
    // An entry without a display name is shown under its plain name.
    setModelInfo(item.name, item.display.isEmpty() ? item.name : item.display);
    logo = item.logo;
    TavrimelSceneParamInfo *param = ensureParam(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN);
    const uint8_t bright = static_cast<uint8_t>(item.bright);
    switch (item.powerMode) {
    case PowerOff:
        param->setParam_powerOff();
        break;
    case PowerOn:
        param->setParam_powerOn();
        break;
    case Colour:
        // Zero or empty counts as not given, and the first value present wins: an entry with both
        // a ct of 4000 and an rgb uses the 4000. A flow ignores the brightness.
        if (item.ct != 0)
            param->setParam_ct(item.ct, bright);
        else if (item.rgb != 0)
            param->setParam_rgb(item.rgb, bright);
        else if (!item.cf.isEmpty())
            param->setParam_cf(item.cf);
        else
            param->clearParam();
        break;
    default:
        param->clearParam();
        break;
    }
}

} // namespace TavrimelApp
