#include "kivappshelldialogs.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcrashrptnoticedialog.h"
#include "tavrimelappupdater.h"

#include <QCoreApplication>
#include <QMessageBox>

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

void KivAppShellDialogs::showSettingsUnreadable(const QString &path)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavrimel Hub"),
                    QCoreApplication::translate("TavrimelApp::KivAppShellDialogs",
                                                "The settings file %1 is damaged and cannot be read. Reinstall "
                                                "Tavrimel Hub, or restore the file from a backup, then start it again.")
                        .arg(path),
                    QMessageBox::Ok);
    // The path may hold any character.
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
