/*
 * Builds the widgets the shell takes from other areas and reaches their signals and slots by name
 * through Qt's meta-object system, so a caller can work with a plain QWidget pointer. A caller
 * asks appShellParts() for the factory, creates a part from it, then passes that part to
 * invokeShellPart or connectShellPart. Factories that need the run manager fetch it at the time of
 * the call and pass null on when there is none.
 */
#include "kivappshellparts.h"

#include "kiv3rdparty/kivappthirdpartypage.h"
#include "kivappcommon/kivappaboutpage.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"

#include "kivqtlogger.h"
#include "tavrimelappenums.h"
#include "tavrimelcapturer/audiocapturereditdialog.h"
#include "tavrimelcapturer/capturerplayingcover.h"
#include "tavrimelcapturer/capturershortcutctrl.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimelscene/tavrimelscenepage.h"
#include "tavrimelscene/tavrimelscenesdisplayarea.h"

#include <QMetaMethod>
#include <QWidget>

namespace TavrimelApp {

namespace {

KivAppShellParts s_shellParts;
// Not owned: setAppShellParts just stores the pointer, so an installed factory has to live until
// another one, or null, replaces it.
IKivAppShellParts *s_parts = nullptr;

// The signature is normalised because indexOfMethod compares normalised text: "f( int )" finds
// "f(int)". A null part or an unknown member gives an invalid method, which callers test with
// isValid().
QMetaMethod findMember(QWidget *part, const char *signature)
{
    if (!part)
        return QMetaMethod();
    const QMetaObject *meta = part->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    return index < 0 ? QMetaMethod() : meta->method(index);
}

IKivAppModeHolder *appModeHolder(const TavrimelAppRunMgr *runMgr)
{
    return runMgr ? runMgr->appModeHolder() : nullptr;
}

} // namespace

KivAppBlankPage::KivAppBlankPage(const QString &pageName)
    : BaseMainWindowTabPage(pageName, QString())
{
}

BaseMainWindowTabPage *KivAppShellParts::createPage(const QString &pageName)
{
    // The pages are made without a parent, so the caller owns them until it gives them one.
    if (pageName == QLatin1String("PAGENAME_ABOUT"))
        return new KivAppAboutPage(nullptr);
    if (pageName == QLatin1String("PAGENAME_SCENE"))
        return new KivAppScenePage(nullptr);
    if (pageName == QLatin1String("PAGENAME_THIRDPARTY"))
        return new KivAppThirdPartyPage(nullptr);
    return nullptr;
}

QWidget *KivAppShellParts::createDevicePanel(QWidget *parent)
{
    auto *panel = new KivAppDeviceRunMgrPage(parent);
    panel->initUI();
    return panel;
}

QWidget *KivAppShellParts::createSceneStrip(QWidget *parent)
{
    return new TavrimelScenesHomePageDisplayArea(1, parent);
}

QWidget *KivAppShellParts::createCaptureCard(int ctrlFlag, QWidget *parent)
{
    TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    if (ctrlFlag == CtrlFlagDesktopCapture)
        return new DesktopCapturerShortcutCtrl(parent, runMgr, runMgr ? runMgr->runOptionCache() : nullptr,
                                               appModeHolder(runMgr));
    if (ctrlFlag == CtrlFlagAudioCapture)
        return new AudioCapturerShortcutCtrl(parent, runMgr);
    return nullptr;
}

IMainWindowStackedContent *KivAppShellParts::createPlayingCover(const QString &title, const QString &logo, int ctrlFlag)
{
    return new CapturerPlayingCover(title, logo, ctrlFlag, appModeHolder(getTavrimelAppRunMgr()));
}

IMainWindowStackedContent *KivAppShellParts::createAudioCapturerCover()
{
    TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    // The cache hangs off the run manager by way of its options, so each of the two steps has its
    // own null check.
    KivAppRunOptionCache *options = runMgr ? runMgr->runOptionCache() : nullptr;
    return new AudioCapturerEditDialog(runMgr, options ? options->getAudioCapturerEditCache() : nullptr,
                                       appModeHolder(runMgr));
}

IKivAppShellParts *appShellParts()
{
    return s_parts ? s_parts : &s_shellParts;
}

void setAppShellParts(IKivAppShellParts *parts)
{
    s_parts = parts;
}

bool invokeShellPart(QWidget *part, const char *member)
{
    // Callers pass the bare name: "refresh" is looked up as "refresh()". The direct connection
    // runs the member in the calling thread before this returns.
    const QMetaMethod method = findMember(part, QByteArray(member) + "()");
    return method.isValid() && method.invoke(part, Qt::DirectConnection);
}

bool invokeShellPart(QWidget *part, const char *member, int argument)
{
    const QMetaMethod method = findMember(part, QByteArray(member) + "(int)");
    return method.isValid() && method.invoke(part, Qt::DirectConnection, Q_ARG(int, argument));
}

bool connectShellPart(QWidget *part, const char *signalSignature, QObject *receiver, const char *slotSignature)
{
    const QMetaMethod signal = findMember(part, signalSignature);
    // A slot or invokable with the same signature is refused too. A null part returns false
    // without a log line, since a part may simply be left out.
    if (!signal.isValid() || signal.methodType() != QMetaMethod::Signal) {
        if (part)
            KIV_LOG_WARN(QStringLiteral("shell part %1 has no signal %2")
                             .arg(QString::fromLatin1(part->metaObject()->className()), QString::fromLatin1(signalSignature)));
        return false;
    }
    const QMetaObject *meta = receiver->metaObject();
    // A slot the receiver lacks gives index -1, hence an invalid method, and connect then returns
    // false. The receiver itself must not be null.
    const QMetaMethod slot = meta->method(meta->indexOfMethod(QMetaObject::normalizedSignature(slotSignature).constData()));
    return QObject::connect(part, signal, receiver, slot, Qt::QueuedConnection);
}

} // namespace TavrimelApp
