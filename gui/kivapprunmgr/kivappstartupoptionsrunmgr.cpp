/*
 * Gives the option pages access to the start-up options held by the run-option cache and to the
 * run manager's playing modes. The object installs itself as the process-wide start-up options
 * when built and withdraws when destroyed. It asks the run manager for the cache at each call,
 * because the cache comes and goes with start and stop; without one a getter answers a neutral
 * value and a setter drops what it was given.
 */
#include "kivappstartupoptionsrunmgr.h"

#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

namespace TavrimelApp {

KivAppRunMgrStartupOptions::KivAppRunMgrStartupOptions(TavrimelAppRunMgr &runMgr)
    : runMgr(runMgr)
{
    setAppStartupOptions(this);
}

KivAppRunMgrStartupOptions::~KivAppRunMgrStartupOptions()
{
    // Withdraws only while this object is still the installed one, so another that took its place
    // stays installed.
    if (&getAppStartupOptions() == this)
        setAppStartupOptions(nullptr);
}

int KivAppRunMgrStartupOptions::getAppModeStartup()
{
    const KivAppRunOptionCache *options = runMgr.runOptionCache();
    return options ? options->getAppModeStartup() : 0;
}

void KivAppRunMgrStartupOptions::setAppModeStartup(int mode)
{
    if (KivAppRunOptionCache *options = runMgr.runOptionCache())
        options->setAppModeStartup(mode);
}

QString KivAppRunMgrStartupOptions::getSceneIdStartup()
{
    KivAppRunOptionCache *options = runMgr.runOptionCache();
    return options ? options->getSceneIdStartup() : QString();
}

void KivAppRunMgrStartupOptions::setSceneIdStartup(const QString &sceneId)
{
    if (KivAppRunOptionCache *options = runMgr.runOptionCache())
        options->setSceneIdStartup(sceneId);
}

KivShowType KivAppRunMgrStartupOptions::getMainWindowShowTypeStartup()
{
    const KivAppRunOptionCache *options = runMgr.runOptionCache();
    return options ? KivShowType(options->getMainWindowShowTypeStartup()) : ShowTypeNone;
}

void KivAppRunMgrStartupOptions::setMainWindowShowTypeStartup(KivShowType showType)
{
    if (KivAppRunOptionCache *options = runMgr.runOptionCache())
        options->setMainWindowShowTypeStartup(showType);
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
    // The page gets id, name and action count instead of scene pointers. The list stays empty
    // until the scene manager exists, which is after the run manager has become ready.
    for (const TavrimelSceneInfo *scene : sceneRunMgr->getSceneInfoList())
        scenes.append({scene->getId(), scene->getName(), scene->getActionInfoCount()});
    return scenes;
}

void KivAppRunMgrStartupOptions::openPlayingCtrl(int ctrlFlag)
{
    emit runMgr.needOptionPlayingCtrl(ctrlFlag);
}

} // namespace TavrimelApp
