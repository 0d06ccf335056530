#include "kivappshelldialogs.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcrashrptnoticedialog.h"
#include "tavrimelappupdater.h"


namespace TavrimelApp {

namespace {

KivAppShellDialogs s_shellDialogs;
IKivAppShellDialogs *s_dialogs = nullptr;

} // namespace

bool KivAppShellDialogs::runCrashNotice(int crashCode)
{
    KivAppCrashRptNoticeDialog dialog(crashCode);
    dialog.exec(getMainWindow());
    return dialog.needRestart();
}

bool KivAppShellDialogs::runStartupUpdateCheck()
{
    TavrimelAppUpdater *updater = getTavrimelAppUpdater();
    return updater->checkNeedUpdate() && updater->execUpdateDialog();
}

void KivAppShellDialogs::disposeUpdateCheck()
{
    releaseTavrimelAppUpdater();
}

IKivAppShellDialogs *appShellDialogs()
{
    return s_dialogs ? s_dialogs : &s_shellDialogs;
}

void setAppShellDialogs(IKivAppShellDialogs *dialogs)
{
    s_dialogs = dialogs;
}

} // namespace TavrimelApp
