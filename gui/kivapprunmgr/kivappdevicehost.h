#pragma once

#include "tavrimeldevice/ikivdeviceapphost.h"

namespace TavrimelApp {

class TavrimelAppRunMgr;

// The program around the device layer: crash codes and daemon restarts go to the run manager,
// a removed light leaves the scenes and, while the run manager runs, the three live-mode caches,
// and toasts go to the window. Lives as long as the run manager, so a light model's delayed
// toast never meets a host that is gone; the process-wide host meanwhile, for the bridges and
// light models made without one.
class KivAppDeviceHost : public IKivDeviceAppHost
{
public:
    explicit KivAppDeviceHost(TavrimelAppRunMgr &runMgr);
    ~KivAppDeviceHost() override;

    void noticeCrashRpt(int code) override;
    void restartDaemonService() override;
    void removeDeviceFromScenes(const QString &lightId) override;
    void removeDeviceFromDesktopCapture(const QString &lightId) override;
    void removeDeviceFromAudioCapture(const QString &lightId) override;
    void removeDeviceFromChromaGroups(const QString &lightId) override;
    void showAppToast(const QString &text, int type, int seconds = AppToastSeconds) override;

private:
    TavrimelAppRunMgr &runMgr;
};

} // namespace TavrimelApp
