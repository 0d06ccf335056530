#include "kivappdevicehost.h"

#include "kivappaudiocapturereditcache.h"
#include "kivappchromagroupruncache.h"
#include "kivappdesktopcapturerecteditcache.h"
#include "kivapprunoptioncache.h"
#include "tavrimelapprunmgr.h"

#include "kivappcommon/kivapptoastwidget.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

namespace TavrimelApp {

KivAppDeviceHost::KivAppDeviceHost(TavrimelAppRunMgr &runMgr, KivAppRunOptionCache &options)
    : runMgr(runMgr)
    , options(options)
{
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
    KivAppDesktopCaptureRectEditCache *edit = options.getDesktopCaptureEditCache();
    edit->removeDevice(lightId);
    emit edit->saveCache();
}

void KivAppDeviceHost::removeDeviceFromAudioCapture(const QString &lightId)
{
    options.getAudioCapturerEditCache()->removeDevice(lightId);
}

void KivAppDeviceHost::removeDeviceFromChromaGroups(const QString &lightId)
{
    KivAppChromaGroupRunCache *chroma = options.getChromaGroupRunCache();
    chroma->removeDevice(lightId);
    emit chroma->saveCache();
}

void KivAppDeviceHost::showAppToast(const QString &text, int seconds)
{
    TavrimelApp::showAppToast(text, seconds);
}

} // namespace TavrimelApp
