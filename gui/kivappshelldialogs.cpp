/*
 * Runs the crash notice and the start-up update offer with the program's real dialogs, and hands
 * out either these or an installed replacement.
 */
#include "kivappshelldialogs.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcrashrptnoticedialog.h"
#include "tavrimelappupdater.h"

#include <memory>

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

void KivAppShellDialogs::runStartupUpdateCheck(const std::function<void(bool accepted)> &answered)
{
    TavrimelAppUpdater *updater = getTavrimelAppUpdater();
    // Shared, because the lambda needs the connection's handle, which exists only once connect has
    // returned.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(updater, &TavrimelAppUpdater::updateChecked, updater, [updater, once, answered](bool offered) {
        // Disconnected before answering, so that the signal of a later check does not answer this
        // caller again.
        QObject::disconnect(*once);
        answered(offered && updater->execUpdateDialog());
    });
    updater->checkNeedUpdate();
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
