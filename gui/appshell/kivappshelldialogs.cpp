#include "kivappshelldialogs.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcrashrptnoticedialog.h"
#include "tavrimelappupdatedialog.h"
#include "tavrimelappupdater.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

#include <memory>

namespace TavrimelApp {

namespace {

KivAppShellDialogs s_shellDialogs;
IKivAppShellDialogs *s_dialogs = nullptr;

// A path or a system text keeps its left-to-right order inside a right-to-left sentence.
QString leftToRight(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

// A path breaks only where its text has a blank, not at each slash or hyphen: a word joiner
// follows them (it shows nothing).
QString unbroken(QString text)
{
    const QString joiner(QChar(0x2060));
    return text.replace(QLatin1Char('/'), QLatin1Char('/') + joiner).replace(QLatin1Char('-'), QLatin1Char('-') + joiner);
}

// A notice of the shell. Its text may hold any character (paths, system texts); the button
// carries the program's own word, in the user's language.
QMessageBox *noticeBox(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Tavrimel Hub"), text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->button(QMessageBox::Ok)->setText(QCoreApplication::translate("TavrimelApp::KivMessageBox", "ok"));
    return box;
}

QMessageBox *privateFileRefusedBox(const QString &path, const QString &reason)
{
    return noticeBox(QCoreApplication::translate("TavrimelApp::KivAppShellDialogs",
                                                 "Tavrimel Hub cannot use %1: it must belong to you alone, with no "
                                                 "access for other users.\n\n%2\n\nRemove or correct it, or set "
                                                 "XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub "
                                                 "again.")
                         .arg(leftToRight(unbroken(path)), leftToRight(unbroken(reason))));
}

void showNotice(QMessageBox *box)
{
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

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
    updater->startUpdateCheck();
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

void KivAppShellDialogs::showPrivateFileRefused(const QString &path, const QString &reason)
{
    const std::unique_ptr<QMessageBox> box(privateFileRefusedBox(path, reason));
    box->exec();
}

void KivAppShellDialogs::notePrivateFileRefused(const QString &path, const QString &reason)
{
    showNotice(privateFileRefusedBox(path, reason));
}

void KivAppShellDialogs::notePortTaken(const QString &message)
{
    showNotice(noticeBox(message));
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
