#pragma once

#include "tavrimeldevice/ikivdeviceapphost.h"

namespace TavrimelApp {

class KivAppRunOptionCache;
class TavrimelAppRunMgr;

// The program around the device layer while the run manager runs: crash codes and daemon
// restarts go to the run manager, a removed light leaves the scenes and the three live-mode
// caches, and toasts go to the window.
class KivAppDeviceHost : public IKivDeviceAppHost
{
public:
    KivAppDeviceHost(TavrimelAppRunMgr &runMgr, KivAppRunOptionCache &options);

    void noticeCrashRpt(int code) override;
    void restartDaemonService() override;
    void removeDeviceFromScenes(const QString &lightId) override;
    void removeDeviceFromDesktopCapture(const QString &lightId) override;
    void removeDeviceFromAudioCapture(const QString &lightId) override;
    void removeDeviceFromChromaGroups(const QString &lightId) override;
    void showAppToast(const QString &text, int seconds) override;

private:
    TavrimelAppRunMgr &runMgr;
    KivAppRunOptionCache &options;
};

} // namespace TavrimelApp
