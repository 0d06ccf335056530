/*
 * Finds the collaborators that editors and covers use by default, asking the run manager again at
 * each call and holding nothing here. A missing run manager or option cache ends the lookup in
 * null, so callers have to test the result.
 */
#include "capturerprocessdefaults.h"

#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"

namespace TavrimelApp {

namespace {
KivAppRunOptionCache *processOptionCache()
{
    TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    return runMgr ? runMgr->runOptionCache() : nullptr;
}
} // namespace

IKivAppPlayingModes *processPlayingModes()
{
    return getTavrimelAppRunMgr();
}

IKivAppModeHolder *processAppModeHolder()
{
    TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    return runMgr ? runMgr->appModeHolder() : nullptr;
}

IKivAppDesktopCaptureSettings *processDesktopCaptureSettings()
{
    // Implicit upcast to the settings interface, which leaves a null cache null.
    return processOptionCache();
}

KivAppDesktopCaptureRectEditCache *processDesktopCaptureEditCache()
{
    KivAppRunOptionCache *options = processOptionCache();
    return options ? options->getDesktopCaptureEditCache() : nullptr;
}

KivAppAudioCapturerEditCache *processAudioCapturerEditCache()
{
    KivAppRunOptionCache *options = processOptionCache();
    return options ? options->getAudioCapturerEditCache() : nullptr;
}

} // namespace TavrimelApp
