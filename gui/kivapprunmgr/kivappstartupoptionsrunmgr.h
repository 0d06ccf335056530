#pragma once

#include "kivappcommon/kivappstartupoptions.h"

namespace TavrimelApp {

class TavrimelAppRunMgr;

// The start-up options as the run-option cache keeps them, with the run manager's playing
// modes, for the option pages of the widget kit. Lives as long as the run manager, and is the
// process-wide start-up options meanwhile; while it does not run, nothing is stored, as without
// a run manager.
class KivAppRunMgrStartupOptions : public IKivAppStartupOptions
{
public:
    explicit KivAppRunMgrStartupOptions(TavrimelAppRunMgr &runMgr);
    ~KivAppRunMgrStartupOptions() override;

    int getAppModeStartup() override;
    void setAppModeStartup(int mode) override;
    QString getSceneIdStartup() override;
    void setSceneIdStartup(const QString &sceneId) override;
    KivShowType getMainWindowShowTypeStartup() override;
    void setMainWindowShowTypeStartup(KivShowType showType) override;
    bool hasPlayingDevices(int ctrlFlag) override;
    QList<KivAppStartupScene> startupScenes() override;
    void openPlayingCtrl(int ctrlFlag) override;

private:
    TavrimelAppRunMgr &runMgr;
};

} // namespace TavrimelApp
