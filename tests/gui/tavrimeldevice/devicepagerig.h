#pragma once

// What the device pages' offscreen tests share: a bridge without a daemon whose topology the test
// publishes itself, a device host that records what the layer asks of the program, and records
// of lights as the topology carries them.

#include "devicetestrig.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <list>

namespace KivTest {

// A registered light with internal id `id`, on at brightness 80.
inline Tavrimel::TavrimelInfo pageLight(int id, bool connected = true, bool background = false,
                                        const QString &name = QString())
{
    Tavrimel::TavrimelInfo info;
    info.setId(static_cast<uint16_t>(id));
    info.setDid(QStringLiteral("0x%1").arg(id, 16, 16, QLatin1Char('0')).toStdString());
    info.setModel("kivbulb");
    info.setName((name.isEmpty() ? QStringLiteral("Light %1").arg(id) : name).toStdString());
    info.setIp(QStringLiteral("10.77.0.%1").arg(id % 200 + 11).toStdString());
    info.setPort(55443);
    info.setLightType(background ? Tavrimel::LIGHT_TYPE_BG : 0);
    info.setAllowCtrl(1);
    info.setRegistered(true);
    info.setConnected(connected);
    info.getActionInfo(0)->setPower(true);
    info.getActionInfo(0)->setBright(80);
    return info;
}

inline QString pageLightId(int id) { return QStringLiteral("0x%1").arg(id, 16, 16, QLatin1Char('0')); }

// A ready bridge whose topology is what the test publishes; no daemon behind it, so every
// command ends in the wrappers' log lines.
class PageBridgeRig
{
public:
    // The log capture is started once per process (initTestCase); bridges come and go per test.
    bool startBridge()
    {
        TavrimelApp::InitTavrimelConnectRunMgr(&deviceHost, []() { return true; });
        return TavrimelApp::GetTavrimelConnectRunMgr() != nullptr;
    }

    void stopBridge()
    {
        TavrimelApp::DisposeTavrimelConnectRunMgr();
    }

    void publish(const QList<Tavrimel::TavrimelInfo> &lights)
    {
        TavrimelApp::GetTavrimelConnectRunMgr()->applyTopology(std::list<Tavrimel::TavrimelInfo>(lights.begin(), lights.end()));
    }

    TavrimelApp::TavrimelDeviceAppInfo *model(int id) const
    {
        return TavrimelApp::GetTavrimelConnectRunMgr()->findDeviceAppInfo(pageLightId(id));
    }

    // Info lines logged from `from` on that start with `prefix`.
    QStringList linesSince(int from, const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : logs.lines().mid(from)) {
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }
    int lineCount() const { return logs.lines().size(); }

    LogCapture logs;
    RecordingDeviceHost deviceHost;
};

} // namespace KivTest
