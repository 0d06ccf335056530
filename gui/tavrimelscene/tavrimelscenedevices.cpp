#include "tavrimelscenedevices.h"

#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

namespace TavrimelApp {

namespace {

std::optional<Tavrimel::TavrimelInfo> recordOf(const TavrimelDeviceAppInfo *device)
{
    return device ? std::optional<Tavrimel::TavrimelInfo>(device->getTavrimelInfo()) : std::nullopt;
}

} // namespace

TavrimelDeviceAppInfo *findReadySceneDevice(const QString &deviceId)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    return bridge && IsTavrimelConnectRunMgrReady() ? bridge->findDeviceAppInfo(deviceId) : nullptr;
}

std::optional<Tavrimel::TavrimelInfo> sceneLightRecord(const QString &deviceId)
{
    return recordOf(findReadySceneDevice(deviceId));
}

std::optional<Tavrimel::TavrimelInfo> knownLightRecord(const QString &deviceId)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    return recordOf(bridge ? bridge->findDeviceAppInfo(deviceId) : nullptr);
}

} // namespace TavrimelApp
