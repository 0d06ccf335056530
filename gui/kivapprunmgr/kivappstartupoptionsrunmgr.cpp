#include "kivappstartupoptionsrunmgr.h"

#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

namespace TavrimelApp {

int KivAppRunMgrStartupOptions::getAppModeStartup()
{
    return runMgr.getAppModeStartup();
}

void KivAppRunMgrStartupOptions::setAppModeStartup(int mode)
{
    runMgr.setAppModeStartup(mode);
}

QString KivAppRunMgrStartupOptions::getSceneIdStartup()
{
    return runMgr.getSceneIdStartup();
}

void KivAppRunMgrStartupOptions::setSceneIdStartup(const QString &sceneId)
{
    runMgr.setSceneIdStartup(sceneId);
}

KivShowType KivAppRunMgrStartupOptions::getMainWindowShowTypeStartup()
{
    return runMgr.getMainWindowShowTypeStartup();
}

void KivAppRunMgrStartupOptions::setMainWindowShowTypeStartup(KivShowType showType)
{
    runMgr.setMainWindowShowTypeStartup(showType);
}

bool KivAppRunMgrStartupOptions::hasPlayingDevices(int ctrlFlag)
{
    return runMgr.hasPlayingDevices(ctrlFlag);
}

QList<KivAppStartupScene> KivAppRunMgrStartupOptions::startupScenes()
{
    QList<KivAppStartupScene> scenes;
    TavrimelSceneRunMgr *sceneRunMgr = getTavrimelSceneRunMgr();
    if (!sceneRunMgr)
        return scenes;
    for (const TavrimelSceneInfo *scene : sceneRunMgr->getSceneInfoList())
        scenes.append({scene->getId(), scene->getName(), scene->getActionInfoCount()});
    return scenes;
}

void KivAppRunMgrStartupOptions::openPlayingCtrl(int ctrlFlag)
{
    emit runMgr.needOptionPlayingCtrl(ctrlFlag);
}

} // namespace TavrimelApp
