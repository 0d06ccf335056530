/*
 * Holds one light's parameters in a scene and keeps them to what the light can show. Setting the
 * light and applying a template both end in fitToDevice, which checks the two light types against
 * the light's record. The parameters themselves live in the base class; the ids are kept here.
 */
#include "tavrimelsceneactioninfo.h"

#include "tavrimeldevice/kivlightcapabilities.h"
#include "tavrimelscenedevices.h"
#include "tavrimelscenemodelinfo.h"

#include <QUuid>

namespace TavrimelApp {

namespace {

constexpr int SceneLightTypes[] = {Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, Tavrimel::ETAVRIMEL_LIGHTTYPE_BG};

} // namespace

TavrimelSceneActionInfo::TavrimelSceneActionInfo(const QString &id)
    : actionId(id.isEmpty() ? QUuid::createUuid().toString() : id)
{
}

// The copy keeps the action id instead of drawing a new UUID, so both objects stand for the same
// action.
TavrimelSceneActionInfo::TavrimelSceneActionInfo(const TavrimelSceneActionInfo &other)
    : TavrimelSceneActionInfoBase(other), actionId(other.actionId), deviceId(other.deviceId)
{
}

TavrimelSceneActionInfo &TavrimelSceneActionInfo::operator=(const TavrimelSceneActionInfo &other)
{
    TavrimelSceneActionInfoBase::operator=(other);
    actionId = other.actionId;
    deviceId = other.deviceId;
    return *this;
}

void TavrimelSceneActionInfo::setDeviceId(const QString &id)
{
    deviceId = id;
    fitToDevice();
}

void TavrimelSceneActionInfo::fitToDevice()
{
    const std::optional<Tavrimel::TavrimelInfo> light = sceneLightRecord(deviceId);
    if (!light)
        return;
    for (const int lightType : SceneLightTypes) {
        if (!light->hasLightType(lightType)) {
            removeParam(lightType);
            continue;
        }
        // A light type the light has gets a parameter here even if none was set, and getLightTypes
        // then reports it.
        TavrimelSceneParamInfo *param = ensureParam(lightType);
        switch (param->getParamMode()) {
        case Tavrimel::TavrimelParamInfo::ParamMode_Rgb:
        case Tavrimel::TavrimelParamInfo::ParamMode_Cf:
            if (colourOnlyOnBackground(*light, lightType))
                param->clearParam();
            break;
        case Tavrimel::TavrimelParamInfo::ParamMode_Ct:
            // A light without colour temperature is still switched on, just without a value.
            if (lacksColourTemperature(*light)) {
                param->setParam_powerOn();
            } else if (const Tavrimel::TavrimelActionInfo *action =
                           light->getLightActionInfo(static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(lightType))) {
                param->limitColorTemperature(action->getMaxCt(), action->getMinCt());
            }
            break;
        default:
            break;
        }
    }
}

void TavrimelSceneActionInfo::applyModelParams(const TavrimelSceneModelInfo &model)
{
    if (const TavrimelSceneParamInfo *modelParam = model.getParam(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN)) {
        const std::optional<Tavrimel::TavrimelInfo> light = knownLightRecord(deviceId);
        // The template's main parameter goes to the background light too. For an unknown light
        // both types are filled; a later fitToDevice that finds the record drops a type the light
        // lacks.
        for (const int lightType : SceneLightTypes) {
            if (!light || light->hasLightType(lightType))
                static_cast<Tavrimel::TavrimelParamInfo &>(*ensureParam(lightType)) = *modelParam;
        }
    }
    fitToDevice();
}

} // namespace TavrimelApp
