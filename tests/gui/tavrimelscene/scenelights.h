#pragma once

// What the scene tests ask of the lights: the bridge's model of a light, whether it is ready,
// and parameters named by their kind.

#include "TavrimelCommon/tavrimelparaminfo.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QString>
#include <QStringList>
#include <QTest>

namespace SceneTest {

const QString FlowText = QStringLiteral("0,1,500,1,16711680,100,500,2,2700,80");

inline TavrimelApp::TavrimelDeviceAppInfo *model(const QString &did)
{
    TavrimelApp::KivAppDaemonConnectRunMgr *bridge = TavrimelApp::GetTavrimelConnectRunMgr();
    return bridge ? bridge->findDeviceAppInfo(did) : nullptr;
}

inline bool ready(const QString &did)
{
    const TavrimelApp::TavrimelDeviceAppInfo *light = model(did);
    return light && light->isRegistered() && light->isConnected();
}

// Bridge up, a short discovery window open, and every light of `dids` registered and ready.
inline bool registerLights(const QStringList &dids, int timeoutMs)
{
    TavrimelApp::InitTavrimelConnectRunMgr();
    if (!QTest::qWaitFor([] { return TavrimelApp::IsTavrimelConnectRunMgrReady(); }, timeoutMs)
        || !QTest::qWaitFor([] { return TavrimelApp::GetTavrimelConnectRunMgr()->beginDiscover(10); }, timeoutMs))
        return false;
    for (const QString &id : dids) {
        if (!QTest::qWaitFor([&id] { return model(id) != nullptr; }, timeoutMs))
            return false;
        model(id)->setRegistered(true);
    }
    for (const QString &id : dids) {
        if (!QTest::qWaitFor([&id] { return ready(id); }, timeoutMs))
            return false;
    }
    return true;
}

// A parameter written as "rgb", "ct", "cf", "on", "off" or "none".
inline Tavrimel::TavrimelParamInfo paramOf(const QString &kind)
{
    Tavrimel::TavrimelParamInfo param;
    if (kind == "rgb")
        param.setParam_rgb(0xFF8000, 80);
    else if (kind == "ct")
        param.setParam_ct(4000, 50);
    else if (kind == "cf")
        param.setParam_cf(FlowText);
    else if (kind == "on")
        param.setParam_powerOn();
    else if (kind == "off")
        param.setParam_powerOff();
    else
        param.clearParam();
    return param;
}

} // namespace SceneTest
