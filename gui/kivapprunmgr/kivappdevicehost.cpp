/*
 * Passes the device layer's requests on to the run manager, the scenes, the live-mode caches and
 * the toast display. It registers itself as the process-wide host when constructed and withdraws
 * when destroyed. The option cache is fetched from the run manager on each call and may be null,
 * in which case a removal from the live modes does nothing.
 */
#include "kivappdevicehost.h"

#include "kivappaudiocapturereditcache.h"
#include "kivappchromagroupruncache.h"
#include "kivappdesktopcapturerecteditcache.h"
#include "kivapprunoptioncache.h"
#include "tavrimelapprunmgr.h"

#include "kivappcommon/kivapptoastwidget.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

namespace TavrimelApp {

KivAppDeviceHost::KivAppDeviceHost(TavrimelAppRunMgr &runMgr)
    : runMgr(runMgr)
{
    setAppDeviceHost(this);
}

KivAppDeviceHost::~KivAppDeviceHost()
{
    // A host registered later stays in place; only our own registration is cleared.
    if (getAppDeviceHost() == this)
        setAppDeviceHost(nullptr);
}

void KivAppDeviceHost::noticeCrashRpt(int code)
{
    emit runMgr.noticeCrashRpt(code);
}

void KivAppDeviceHost::restartDaemonService()
{
    runMgr.restartDaemonService();
}

void KivAppDeviceHost::removeDeviceFromScenes(const QString &lightId)
{
    if (TavrimelSceneRunMgr *scenes = getTavrimelSceneRunMgr())
        scenes->removeDeviceFromScenes(lightId);
}

void KivAppDeviceHost::removeDeviceFromDesktopCapture(const QString &lightId)
{
    KivAppRunOptionCache *options = runMgr.runOptionCache();
    if (!options)
        return;
    KivAppDesktopCaptureRectEditCache *edit = options->getDesktopCaptureEditCache();
    edit->removeDevice(lightId);
    // Emitted after the removal, since this signal is what makes the run cache rebuild its pixel
    // list without the light.
    emit edit->saveCache();
}

void KivAppDeviceHost::removeDeviceFromAudioCapture(const QString &lightId)
{
    if (KivAppRunOptionCache *options = runMgr.runOptionCache())
        options->getAudioCapturerEditCache()->removeDevice(lightId);
}

void KivAppDeviceHost::removeDeviceFromChromaGroups(const QString &lightId)
{
    KivAppRunOptionCache *options = runMgr.runOptionCache();
    if (!options)
        return;
    KivAppChromaGroupRunCache *chroma = options->getChromaGroupRunCache();
    chroma->removeDevice(lightId);
    emit chroma->saveCache();
}

void KivAppDeviceHost::showAppToast(const QString &text, int type, int seconds)
{
    showAppToastFor(text, type, seconds);
}

} // namespace TavrimelApp
