/*
 * Resolves light ids to their current models, describes the bridge's lights for selection pages as
 * plain values, and checks typed addresses. Nothing is cached: each call asks the bridge again.
 */
#include "kivdevicelookup.h"

#include "kivappcommon/ikivdevicelist.h"
#include "kivappdaemonconnectrunmgr.h"
#include "tavrimeldeviceappinfo.h"

#include <QHostAddress>

namespace TavrimelApp {

namespace {

class KivBridgeDeviceList : public IKivDeviceList
{
public:
    QList<TavrimelDeviceAppInfo *> registeredDevices() override
    {
        QList<TavrimelDeviceAppInfo *> lights;
        GetTavrimelDeviceAppInfoList(lights, true);
        return lights;
    }
    TavrimelDeviceAppInfo *findReadyDevice(const QString &id) override { return findReadyDeviceAppInfo(id); }
    KivSelectableDevice describe(const TavrimelDeviceAppInfo &light) override
    {
        // Values are copied out, so the page can read the description without touching the light's
        // model again.
        KivSelectableDevice device;
        device.id = light.getDeviceId();
        device.displayName = light.getDisplayName();
        device.logo = light.getLogo();
        device.model = light.getModel();
        device.tessel = light.isTesselDevice();
        device.pelin = light.isPelinDevice();
        device.segment = light.isSegmentDevice();
        device.segmentCount = light.getSegmentCount();
        device.rotationAngle = light.getTavrimelInfo().getRotationAngle();
        return device;
    }
};

} // namespace

TavrimelDeviceAppInfo *findReadyDeviceAppInfo(const QString &lightId)
{
    if (!IsTavrimelConnectRunMgrReady())
        return nullptr;
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    return bridge ? bridge->findDeviceAppInfo(lightId) : nullptr;
}

IKivDeviceList *bridgeDeviceList()
{
    // One stateless object serves all callers, who must not delete it.
    static KivBridgeDeviceList list;
    return &list;
}

bool isAcceptableLightAddress(const QString &text, QString *address)
{
    const QString trimmed = text.trimmed();
    // Written before the check, so the caller gets the trimmed text even when the result is false.
    if (address)
        *address = trimmed;
    const QHostAddress host(trimmed);
    return !host.isNull() && !host.isSiteLocal() && !host.isBroadcast() && !host.isMulticast();
}

} // namespace TavrimelApp
