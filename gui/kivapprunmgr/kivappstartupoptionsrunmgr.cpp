#include "kivappcommon/kivappstartupoptions.h"

#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

namespace TavrimelApp {

namespace {

// The start-up options as the run manager keeps them; before the run manager exists nothing is
// stored and no mode has lights.
class KivAppRunMgrStartupOptions : public IKivAppStartupOptions
{
public:
    int getAppModeStartup() override
    {
        TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
        return runMgr ? runMgr->getAppModeStartup() : 0;
    }
    void setAppModeStartup(int mode) override
    {
        if (TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr())
            runMgr->setAppModeStartup(mode);
    }
    QString getSceneIdStartup() override
    {
        TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
        return runMgr ? runMgr->getSceneIdStartup() : QString();
    }
    void setSceneIdStartup(const QString &sceneId) override
    {
        if (TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr())
            runMgr->setSceneIdStartup(sceneId);
    }
    KivShowType getMainWindowShowTypeStartup() override
    {
        TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
        return runMgr ? runMgr->getMainWindowShowTypeStartup() : ShowTypeNone;
    }
    void setMainWindowShowTypeStartup(KivShowType showType) override
    {
        if (TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr())
            runMgr->setMainWindowShowTypeStartup(showType);
    }
    bool hasPlayingDevices(int ctrlFlag) override
    {
        TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
        return runMgr && runMgr->hasPlayingDevices(ctrlFlag);
    }
    QList<KivAppStartupScene> startupScenes() override
    {
        QList<KivAppStartupScene> scenes;
        TavrimelSceneRunMgr *sceneRunMgr = getTavrimelSceneRunMgr();
        if (!sceneRunMgr)
            return scenes;
        for (const TavrimelSceneInfo *scene : sceneRunMgr->getSceneInfoList())
            scenes.append({scene->getId(), scene->getName(), scene->getActionInfoCount()});
        return scenes;
    }
    void openPlayingCtrl(int ctrlFlag) override
    {
        if (TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr())
            emit runMgr->needOptionPlayingCtrl(ctrlFlag);
    }
};

} // namespace

IKivAppStartupOptions *runMgrStartupOptions()
{
    static KivAppRunMgrStartupOptions options;
    return &options;
}

} // namespace TavrimelApp
