#include "kivappstartupoptionsrunmgr.h"

#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

namespace TavrimelApp {

int KivAppRunMgrStartupOptions::getAppModeStartup()
{
    return options.getAppModeStartup();
}

void KivAppRunMgrStartupOptions::setAppModeStartup(int mode)
{
    options.setAppModeStartup(mode);
}

QString KivAppRunMgrStartupOptions::getSceneIdStartup()
{
    return options.getSceneIdStartup();
}

void KivAppRunMgrStartupOptions::setSceneIdStartup(const QString &sceneId)
{
    options.setSceneIdStartup(sceneId);
}

KivShowType KivAppRunMgrStartupOptions::getMainWindowShowTypeStartup()
{
    return options.getMainWindowShowTypeStartup();
}

void KivAppRunMgrStartupOptions::setMainWindowShowTypeStartup(KivShowType showType)
{
    options.setMainWindowShowTypeStartup(showType);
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
