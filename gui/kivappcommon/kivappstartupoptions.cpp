#include "kivappstartupoptions.h"

namespace TavrimelApp {

namespace {

class KivAppNoStartupOptions : public IKivAppStartupOptions
{
public:
    int getAppModeStartup() override { return 0; }
    void setAppModeStartup(int) override {}
    QString getSceneIdStartup() override { return QString(); }
    void setSceneIdStartup(const QString &) override {}
    KivShowType getMainWindowShowTypeStartup() override { return ShowTypeNone; }
    void setMainWindowShowTypeStartup(KivShowType) override {}
    bool hasPlayingDevices(int) override { return false; }
    QList<KivAppStartupScene> startupScenes() override { return {}; }
    void openPlayingCtrl(int) override {}
};

KivAppNoStartupOptions s_noOptions;
IKivAppStartupOptions *s_options = nullptr;
IKivAppStartupOptions *s_runMgrOptions = nullptr;

} // namespace

IKivAppStartupOptions *appStartupOptions()
{
    if (s_options)
        return s_options;
    return s_runMgrOptions ? s_runMgrOptions : &s_noOptions;
}

void setAppStartupOptions(IKivAppStartupOptions *options)
{
    s_options = options;
}

void setRunMgrStartupOptions(IKivAppStartupOptions *options)
{
    s_runMgrOptions = options;
}

} // namespace TavrimelApp
