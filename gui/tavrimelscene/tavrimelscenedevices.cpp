/*
 * Finds a light's record by device id through the device bridge and returns it as a copy, or
 * nothing when there is no bridge or it has no such light.
 */
#include "tavrimelscenedevices.h"

#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

namespace TavrimelApp {

namespace {

// A null device becomes an empty optional, so both lookups can hand over a failed search as it is.
std::optional<Tavrimel::TavrimelInfo> recordOf(const TavrimelDeviceAppInfo *device)
{
    return device ? std::optional<Tavrimel::TavrimelInfo>(device->getTavrimelInfo()) : std::nullopt;
}

} // namespace

std::optional<Tavrimel::TavrimelInfo> sceneLightRecord(const QString &deviceId)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    return recordOf(bridge && IsTavrimelConnectRunMgrReady() ? bridge->findDeviceAppInfo(deviceId) : nullptr);
}

std::optional<Tavrimel::TavrimelInfo> knownLightRecord(const QString &deviceId)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    return recordOf(bridge ? bridge->findDeviceAppInfo(deviceId) : nullptr);
}

} // namespace TavrimelApp
