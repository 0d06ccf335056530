#pragma once

// The third-party dialogs' network tests: the daemon host and four simulated lights in the test
// LAN (a strip of ten segments, a bulb with a background light, a second bulb, and a bulb that
// refuses its session so that it stays off-line), all registered.

#include "../tavrimeldevice/devicetestrig.h"

#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QTest>

namespace ThirdPartyTest {

constexpr int LongWaitMs = 60000;

class ThirdPartyLan
{
public:
    enum Light { Strip = 0, Bulb = 1, OtherBulb = 2, Offline = 3 };

    bool start(QString &error)
    {
        const QString lights = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/tests/gui/kiv3rdparty/thirdparty_lights.json");
        if (!rig.start(lights, error))
            return false;
        TavrimelApp::InitTavrimelConnectRunMgr();
        if (!QTest::qWaitFor([] { return TavrimelApp::IsTavrimelConnectRunMgrReady(); }, LongWaitMs)
            || !TavrimelApp::GetTavrimelConnectRunMgr()->beginDiscover(120)
            || !QTest::qWaitFor([] { return KivTest::DeviceTestRig::listedIds(false).size() == 4; }, LongWaitMs)) {
            error = QStringLiteral("the four lights were not discovered");
            return false;
        }
        for (int i = 0; i < 4; ++i)
            model(Light(i))->setRegistered(true);
        const bool settled = QTest::qWaitFor(
            [this] {
                for (int i = 0; i < 4; ++i) {
                    if (!model(Light(i))->isRegistered() || model(Light(i))->isConnected() != (i != Offline))
                        return false;
                }
                return true;
            },
            LongWaitMs);
        if (!settled)
            error = QStringLiteral("the lights did not reach their registered and connected states");
        return settled;
    }

    bool stop() { return rig.stop(); }

    TavrimelApp::TavrimelDeviceAppInfo *model(Light light) const
    {
        return rig.model(KivTest::DeviceTestRig::Light(light));
    }
    QString id(Light light) const { return rig.dids.at(light); }

    // Sets or clears a control flag and waits until the daemon's topology shows it.
    bool setFlag(Light light, int flag, bool on)
    {
        TavrimelApp::TavrimelDeviceAppInfo *lightModel = model(light);
        if (lightModel->hasAllowCtrlFlag(flag) != on)
            lightModel->setAllowCtrlFlag(flag, on);
        return light == Offline || flagInTopology(light, flag) == on
               || QTest::qWaitFor([&] { return flagInTopology(light, flag) == on; }, LongWaitMs);
    }

    bool flagInTopology(Light light, int flag) const
    {
        return rig.node(KivTest::DeviceTestRig::Light(light)).value(QStringLiteral("allowctrl")).toInt() & flag;
    }

    KivTest::DeviceTestRig rig;
};

} // namespace ThirdPartyTest
