/*
 * Passes the run manager's requests on to the dialogs and parts, looked up anew at each call, so a
 * replacement installed later takes effect at once.
 */
#include "kivapprunmgrshell.h"

#include "kivappshelldialogs.h"
#include "kivappshellparts.h"

namespace TavrimelApp {

bool KivAppRunMgrShell::runCrashNotice(int crashCode)
{
    return appShellDialogs()->runCrashNotice(crashCode);
}

IMainWindowStackedContent *KivAppRunMgrShell::createPlayingCover(const QString &title, const QString &logo, int ctrlFlag)
{
    return appShellParts()->createPlayingCover(title, logo, ctrlFlag);
}

IMainWindowStackedContent *KivAppRunMgrShell::createAudioCapturerCover()
{
    return appShellParts()->createAudioCapturerCover();
}

IKivAppRunMgrShell &appRunMgrShell()
{
    // Created at the first call and kept until the program ends; callers get a reference and do
    // not own it.
    static KivAppRunMgrShell shell;
    return shell;
}

} // namespace TavrimelApp
