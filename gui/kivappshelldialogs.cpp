#include "kivappshelldialogs.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcrashrptnoticedialog.h"
#include "tavrimelappupdater.h"

#include <QCoreApplication>
#include <QMessageBox>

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
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(updater, &TavrimelAppUpdater::updateChecked, updater, [updater, once, answered](bool offered) {
        QObject::disconnect(*once);
        answered(offered && updater->execUpdateDialog());
    });
    updater->checkNeedUpdate();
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
