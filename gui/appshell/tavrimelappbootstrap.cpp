/*
 * Takes the program from launch to a ready window and back down again. start() sets up the log,
 * the single-instance check, the settings and the language, then asks for updates; the answer
 * leads to startShell, which creates the tray, the window's UI and the run manager. Once the run
 * manager reports readiness, onAppReadyed builds the pages, starts playing and shows the window.
 * runMgr is null before startShell and after stop(), so handlers that can run at such times test
 * it. stop() takes things down in a fixed order and does its work once per start.
 */
#include "tavrimelappbootstrap.h"

#include "kivapppowerresponse.h"
#include "kivapprunmgrshell.h"
#include "kivappshelldialogs.h"
#include "kivupdatetabpage.h"
#include "tavrimelappmainwindow.h"
#include "tavrimelappsplashscreen.h"
#include "tavrimelapptraymenu.h"

#include "kivappcommon/kivappaboutpage.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivqtlogger.h"
#include "platform/kivappclock.h"
#include "platform/kivappfileshower.h"
#include "socket/localsocket.h"
#include "tavrimelconfig.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "utility/qprocessex.h"
#include "utility/qtthreadtimer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QDir>
#include <QIcon>
#include <QPointer>
#include <QThread>
#include <QTranslator>

namespace TavrimelApp {

namespace {

const QString ProgramName = QStringLiteral("TavrimelHub");
const QString AppIconPath = QStringLiteral(":/icons/icons/appIcon.ico");

QString banner(const QString &what)
{
    const QString stars(36, QLatin1Char('*'));
    return QStringLiteral("%1 %2 %3").arg(stars, what, stars);
}

} // namespace

TavrimelAppBootstrap::TavrimelAppBootstrap(TavrimelAppMainWindow &window) : window(window)
{
}

TavrimelAppBootstrap::~TavrimelAppBootstrap()
{
    stop();
}

QString TavrimelAppBootstrap::singletonName() const
{
    return ProgramName;
}

qint64 TavrimelAppBootstrap::singletonProcessId() const
{
    return processId;
}

bool TavrimelAppBootstrap::canCheckSingleton() const
{
    // Before the run manager exists there are no options, and notStarted alone decides.
    if (options() && options()->isSystemSleep())
        return false;
    return !notStarted;
}

void TavrimelAppBootstrap::onSingletonCheckRequested()
{
    window.setWindowState(ShowTypeShown);
}

void TavrimelAppBootstrap::onNeedStopProcess()
{
    KIV_LOG_ERROR(QStringLiteral("TavrimelAppMainWindow need stop process"));
    window.trayAction_exitClick();
}

bool TavrimelAppBootstrap::start(int previousExitCode)
{
    // A repeated call while started changes nothing and reports success. The flag is cleared
    // before the first step that can fail, so stop() also cleans up after a start that failed
    // halfway.
    if (!notStarted)
        return true;
    notStarted = false;
    window.setClosingHides(true);
    try {
        if (KivQtCommonLib::TavrimelConfig::isLogEnabled())
            CreateLoggerInstance(KivQtCommonLib::TavrimelConfig::configDirPath(), ProgramName, nullptr, QString());
        KIV_LOG_ERROR(banner(QStringLiteral("%1 started").arg(ProgramName)));
        // Set before the single-instance check, which is handed the window, so that
        // singletonProcessId() already has its value.
        processId = QProcessEx::GetCurrentPid();
        KIV_LOG_INFO(QStringLiteral("ProcessID：[%1]").arg(processId));

        if (KivQtCommonLib::QtSingletonChecker::checkSingletonIsRunning(&window)) {
            KIV_LOG_WARN(QStringLiteral("checkSingletonIsRunning: is already running"));
            return false;
        }
        KIV_LOG_WARN(QStringLiteral("checkSingletonIsRunning: succeed"));

        if (!KivQtCommonLib::TavrimelConfig::loadInstance()) {
            KIV_LOG_FATAL(QStringLiteral("InitTavrimelConfig failed"));
            tellSettingsUnreadable();
            return false;
        }
        KIV_LOG_INFO(QStringLiteral("InitTavrimelConfig succued"));

        loadAppLanguage();
        window.setWindowTitle(TavrimelAppMainWindow::AppName);
        window.setWindowIcon(QIcon(AppIconPath));
        setMainWindow(&window);

        // The rest follows the update server's answer; the GUI thread does not wait for it.
        startStepRunning = true;
        // The answer may come after this object is gone; the guarded pointer is then null and the
        // callback does nothing.
        const QPointer<TavrimelAppBootstrap> self(this);
        // The answer can come inside this call or later from the event loop, and startStepRunning
        // tells the two apart. Inside, giveUpStart just sets startGivenUp, which makes start()
        // return false; later, start() has already returned true, so the event loop has to be
        // ended instead.
        appShellDialogs()->runStartupUpdateCheck([self, previousExitCode](bool accepted) {
            if (self)
                self->onStartupUpdateChecked(accepted, previousExitCode);
        });
        startStepRunning = false;
        // Also true while the answer is still pending: the shell is then started from the
        // callback.
        return !startGivenUp;
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppMainWindow::startRunMgr fatal"));
        return false;
    }
}

void TavrimelAppBootstrap::loadAppLanguage()
{
    initAppFont();
    loadAppLang();
    setTranslation(getAppLang());
}

// Without its settings the program cannot run: the user is told which file and what to do, in
// the language of their choice.
void TavrimelAppBootstrap::tellSettingsUnreadable()
{
    settingsUnreadable = true;
    KivQtCommonLib::TavrimelConfig::releaseInstance();
    loadAppLanguage();
    appShellDialogs()->showSettingsUnreadable(
        QDir(KivQtCommonLib::TavrimelConfig::configDirPath()).filePath(QStringLiteral("appsettings.kiv")));
}

void TavrimelAppBootstrap::onStartupUpdateChecked(bool accepted, int previousExitCode)
{
    // stop() may have run while the answer was pending; nothing may be started after it.
    if (notStarted)
        return;
    if (accepted) {
        KIV_LOG_WARN(QStringLiteral("[checkNeedUpdate] confirm update the app and exit"));
        // The program has to end for the update. stop() then shows the installer in its folder if
        // a path was stored.
        giveUpStart();
        return;
    }
    // A quit under way (Exit, the session's end) closed the offer: the program it ends is not
    // started, and the quit keeps its own exit code.
    if (isAppQuitting()) {
        KIV_LOG_WARN(QStringLiteral("[checkNeedUpdate] the app is quitting, nothing started"));
        return;
    }
    // A late answer arrives from the event loop, outside the try block of start(), and an
    // exception must not pass through Qt's event handling.
    try {
        startShell(previousExitCode);
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppMainWindow::startRunMgr fatal"));
        giveUpStart();
    }
}

void TavrimelAppBootstrap::giveUpStart()
{
    // Within the start step its result ends the program; later the event loop is ended.
    startGivenUp = true;
    if (!startStepRunning)
        quitApp(0);
}

void TavrimelAppBootstrap::startShell(int previousExitCode)
{
    initTrayIcon();
    window.initUI();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon->show();
    else
        KIV_LOG_WARN(QStringLiteral("no system tray: the window stands in for the tray icon"));
    // The window stays out of sight until onAppReadyed applies the stored show type.
    window.hide();

    // The shell and the tab factory are in place before the run manager is created and before
    // onAppReadyed has the pages built.
    installAppRunMgrShell(&appRunMgrShell());
    setAppUpdateTabFactory(createUpdateTabPage);
    runMgr = new TavrimelAppRunMgr(previousExitCode);
    window.setRunManager(runMgr);
    // Connected before the thread starts, so that what it emits early on is not lost.
    connectRunMgr();
    runMgr->start(QThread::InheritPriority);
    // The notifier tells a state once and then only its changes: what it told before the run
    // manager existed still counts.
    for (KivAppPowerEvent event : heldPowerState.take())
        onPowerEvent(event);

    screenInfoSocket = new KivQtCommonLib::LocalSocket(QStringLiteral("KIV_SCREENINFOS"));
    connect(screenInfoSocket, &KivQtCommonLib::LocalSocket::reciveSocketData,
            options()->getDesktopCaptureEditCache(), &KivAppDesktopCaptureRectEditCache::onReciveScreenInfoSocketData);
    // Called after the receiver is connected, so the first list that arrives has somewhere to go.
    checkScreenInfoConnection();

    if (!checkTimer) {
        checkTimer = new KivQtCommonLib::QtThreadTimer();
        // Queued, so the tick runs in the window's thread whichever thread emits the timeout.
        connect(checkTimer, &KivQtCommonLib::QtThreadTimer::timeout, &window, &TavrimelAppMainWindow::onCheckTimerTick,
                Qt::QueuedConnection);
        checkTimer->start(appClock()->timings().checkTimerMs);
    }
}

void TavrimelAppBootstrap::checkScreenInfoConnection()
{
    // Connects when there is no connection; a new one starts a new stream of lists.
    if (!screenInfoSocket->isConnectedState())
        options()->getDesktopCaptureEditCache()->startScreenInfoStream();
    // Comes after the reset above, so that data of a new connection is not added to what the old
    // one left behind.
    screenInfoSocket->checkConnectStatus();
}

// The cache belongs to the run manager: the pointer is null without one and must not be kept past
// stop().
KivAppRunOptionCache *TavrimelAppBootstrap::options() const
{
    return runMgr ? runMgr->runOptionCache() : nullptr;
}

void TavrimelAppBootstrap::connectRunMgr()
{
    // Most links end at the window, which lets stop() cut them with a single disconnect. Those
    // marked as queued run after the emitter has gone on; the others take Qt's default, which
    // queues just when the emitter is in a different thread from the receiver.
    TavrimelAppMainWindow *const w = &window;
    connect(runMgr, &TavrimelAppRunMgr::needShowSplashWindow, w, &TavrimelAppMainWindow::onNeedShowSplashWindow);
    connect(runMgr, &TavrimelAppRunMgr::onAppReadyed, w, &TavrimelAppMainWindow::onAppReadyed, Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::noticeCrashRpt, w, &TavrimelAppMainWindow::onAppNoticeCrash);
    connect(runMgr->portNotices(), &KivAppPortNotice::portTaken, this, &TavrimelAppBootstrap::onPortTaken,
            Qt::QueuedConnection);
    connect(runMgr->portNotices(), &KivAppPortNotice::portsFree, this, [] { appShellDialogs()->closePortNotices(); },
            Qt::QueuedConnection);
    connect(runMgr->serviceListNotices(), &KivServiceListNotice::unreadable, this,
            &TavrimelAppBootstrap::onServiceListUnreadable);
    connect(runMgr, &TavrimelAppRunMgr::onAppStatusCheck, w, &TavrimelAppMainWindow::sendAppStatus, Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::setMainWindowState, w, &TavrimelAppMainWindow::setWindowState, Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::setPlayingCoverShowState, w, &TavrimelAppMainWindow::setCoverShowState,
            Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::toggleMainWindowMaxmum, w, &TavrimelAppMainWindow::onBtnMaxmumClicked,
            Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::needOptionPlayingCtrl, w, &TavrimelAppMainWindow::onNeedOptionPlayingCtrl,
            Qt::QueuedConnection);
}

bool TavrimelAppBootstrap::setTranslation(int langId)
{
    const QString fileName = QStringLiteral("TavrimelApp_%1").arg(getAppLangCode(langId));
    auto *fresh = new QTranslator(&window);
    // The new translator is loaded before the current one is touched, so a missing language file
    // leaves the present language in use.
    if (!fresh->load(QStringLiteral(":/i18n/") + fileName)) {
        KIV_LOG_ERROR(QStringLiteral("setTranslation [%1] failed").arg(fileName));
        delete fresh;
        return false;
    }
    QCoreApplication::installTranslator(fresh);
    // Deleting a translator also removes it from the application; the new one is installed by
    // then, so there is no moment without a translation.
    delete translator;
    translator = fresh;
    KIV_LOG_INFO(QStringLiteral("setTranslation [%1] succeed").arg(fileName));
    return true;
}

void TavrimelAppBootstrap::initTrayIcon()
{
    trayIcon = new QSystemTrayIcon(QIcon(AppIconPath), &window);
    trayIcon->setToolTip(TavrimelAppMainWindow::AppName);
    // The menu gets functions instead of pointers because runMgr is still null here; each call
    // reads its value at that time.
    trayMenu = new TavrimelAppTrayMenu(
        QApplication::desktop(), [this]() -> IKivAppPlayingModes * { return runMgr; },
        [this]() -> IKivAppModeHolder * { return options(); });
    // setContextMenu does not take ownership, so stop() deletes the menu itself.
    trayIcon->setContextMenu(trayMenu);
    connect(trayMenu, &TavrimelAppTrayMenu::exitAppClicked, &window, &TavrimelAppMainWindow::trayAction_exitClick);
    connect(trayIcon, &QSystemTrayIcon::activated, &window, &TavrimelAppMainWindow::tray_activated);
}

void TavrimelAppBootstrap::onAppReadyed()
{
    KIV_LOG_INFO(QStringLiteral("onAppReadyed"));
    // The pages and the geometry come first, then playing, then the window's state. markReady is
    // last: until then a click on the tray icon brings up the splash and not the window.
    window.initPages();
    window.applyStoredGeometry();

    if (trayMenu)
        trayMenu->refreshAppStartRun();
    runMgr->startPlaying(options()->getAppMode(), false);

    const QString sceneId = options()->getSceneIdStartup();
    // The startup scene runs just in idle mode, so it does not compete with a mode that
    // startPlaying has set going.
    if (options()->getAppMode() == AppModeIdle && !sceneId.isEmpty()) {
        KIV_LOG_WARN(QStringLiteral("onAppReadyed executeTavrimelScene:%1").arg(sceneId));
        if (TavrimelSceneRunMgr *scenes = getTavrimelSceneRunMgr())
            scenes->executeTavrimelScene(sceneId);
    }
    window.setWindowState(options()->getMainWindowShowType());
    window.markReady();
}

void TavrimelAppBootstrap::onAppNoticeCrash()
{
    removeSplashWindow();
}

void TavrimelAppBootstrap::sendAppStatus()
{
    // The signal behind this is queued and can arrive when the run manager is already gone.
    if (runMgr)
        runMgr->reciveAppStatusMsg();
}

void TavrimelAppBootstrap::onCheckTimerTick()
{
    // Nothing is checked during sleep or once a stop is requested. That covers the watchdog too,
    // so a pass missed while the system sleeps is not reported as a crash.
    if (!runMgr || options()->isSystemSleep() || runMgr->isStopRequested())
        return;
    if (screenInfoSocket)
        checkScreenInfoConnection();
    if (IKivAppPowerNotifier *power = activeAppPowerNotifier())
        power->checkNow();
    // An overdue pass means the run manager's loop no longer comes round. It is reported from here
    // because this tick does not depend on that loop, and the rest of the tick is skipped.
    if (runMgr->isWatchdogPassOverdue()) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppMainWindow check TavrimelAppRunMgr fatal, onNoticeCrashRpt"));
        runMgr->onNoticeCrashRpt(TavrimelAppRunMgr::CrashCodeWatchdogStuck);
        return;
    }
    window.fitOverlay();
}

void TavrimelAppBootstrap::onPowerEvent(KivAppPowerEvent event)
{
    // Events that come too early are held; startShell sends them through this method again as soon
    // as runMgr is set.
    if (!runMgr) {
        heldPowerState.hold(event);
        return;
    }
    const KivAppPowerResponse response = powerResponse(event, runMgr->isDaemonWaitIdle());
    if (response.logLevel == 0)
        KIV_LOG_DEBUG(response.logText);
    else
        KIV_LOG_WARN(response.logText);
    // A negative value means that the event says nothing about the lid or the monitor. For
    // lidOpen, 1 stores open, 0 stores closed and -1 leaves the stored state alone.
    if (response.lidOpen >= 0)
        options()->setIsLidOpen(response.lidOpen == 1);
    if (response.monitorOn >= 0)
        options()->setIsMonitorOn(response.monitorOn == 1);
    // Sleep and resume follow the lid and monitor values, so the run manager finds the new ones in
    // the options. The show type is applied last, after a resume.
    if (response.sleep)
        runMgr->onSystemSleep();
    if (response.resume)
        runMgr->onSystemResume();
    if (response.reapplyShowType)
        window.setWindowState(options()->getMainWindowShowType());
}

void TavrimelAppBootstrap::trayAction_exitClick()
{
    KIV_LOG_ERROR(QStringLiteral("trayAction_exitClick"));
    // Exit can be chosen while the update check is still open, before a run manager exists. With
    // one, a playing mode that has a cover is stopped before the stop request is set. The teardown
    // itself is left to stop().
    if (runMgr) {
        if (runMgr->hasPlayingCover())
            runMgr->stopPlaying(runMgr->getAppMode(), true);
        runMgr->setStopRequested(true);
    }
    quitApp(0);
}

void TavrimelAppBootstrap::stop()
{
    if (notStarted)
        return;
    // Set before the teardown, so that a second call, such as the one from the destructor, returns
    // at once.
    notStarted = true;
    window.setClosingHides(false);
    KIV_LOG_INFO(QStringLiteral("excuteStopApp"));
    KivQtCommonLib::QtSingletonChecker::disposeSingletonChecker();

    // No new ticks from here on; one that is already queued is turned away by the checks in
    // onCheckTimerTick.
    delete checkTimer;
    checkTimer = nullptr;
    if (runMgr) {
        // The socket delivers into the edit cache that the run manager's options provide, so it
        // goes before the run manager does.
        delete screenInfoSocket;
        screenInfoSocket = nullptr;
        runMgr->setStopRequested(true);
        // The run manager's thread is still running here; its later signals must not reach a
        // window that is being taken down.
        disconnect(runMgr, nullptr, &window, nullptr);
    }

    window.hide();
    disposeAppToast();
    if (trayIcon)
        trayIcon->hide();
    clearMainWindow(&window);
    // The window's shell (its widgets go with their parent) before the tray.
    window.deleteUI();
    // The menu's functions read the run manager and its options, so the menu goes while those
    // still exist.
    delete trayMenu;
    trayMenu = nullptr;
    delete trayIcon;
    trayIcon = nullptr;
    delete translator;
    translator = nullptr;
    removeSplashWindow();
    appShellDialogs()->disposeUpdateCheck();

    if (runMgr) {
        // The thread is stopped first, then the window lets go of its pointer, and just then is
        // the object deleted. Setting runMgr to null makes options() return null again.
        runMgr->stop();
        window.setRunManager(nullptr);
        delete runMgr;
        runMgr = nullptr;
    }
    // Released after the run manager, so the settings outlast the thread that was started with
    // them.
    KivQtCommonLib::TavrimelConfig::releaseInstance();
    KIV_LOG_ERROR(banner(QStringLiteral("%1 stopped").arg(ProgramName)));

    const QString installer = getUpdateAppPath();
    // The path is empty on an ordinary exit.
    if (!installer.isEmpty()) {
        // An installer is never run from here: the user gets it shown in its folder.
        KIV_LOG_WARN(QStringLiteral("app exit because of update cmd [%1]").arg(installer));
        appFileShower()->showInFolder(installer);
    }
    // Last, because the steps above still write to the log.
    DisposeLoggerInstance();
}

void TavrimelAppBootstrap::removeSplashWindow()
{
    // May be called with no splash up. The pointer is cleared so that onNeedShowSplashWindow can
    // create a new one later.
    if (!splashScreen)
        return;
    splashScreen->hide();
    delete splashScreen;
    splashScreen = nullptr;
}

// The splash would promise a start that cannot come: it gives way to the notice.
void TavrimelAppBootstrap::onPortTaken(const QString &cause, const QString &message)
{
    removeSplashWindow();
    appShellDialogs()->notePortTaken(cause, message);
}

// As for a taken port: the notice takes the splash's place, and the window comes with readiness.
void TavrimelAppBootstrap::onServiceListUnreadable(const QString &listPath, const QString &serviceName,
                                                   bool runsAsChild)
{
    removeSplashWindow();
    appShellDialogs()->noteServiceListUnreadable(listPath, serviceName, runsAsChild);
}

void TavrimelAppBootstrap::onNeedShowSplashWindow()
{
    KIV_LOG_INFO(QStringLiteral("onNeedShowSplashWindow"));
    // Created on demand and without a parent, so removeSplashWindow has to delete it; a repeated
    // request shows the same splash again.
    if (!splashScreen)
        splashScreen = new TavrimelAppSplashScreen();
    splashScreen->show();
}

void TavrimelAppBootstrap::tray_activated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Context) {
        // Some trays open the context menu themselves.
        if (trayMenu && !trayMenu->isVisible())
            trayMenu->popup(QCursor::pos());
        return;
    }
    // Only a plain click goes further; a double click or middle click reported by the tray is
    // ignored.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    // Before readiness the pages may not exist yet, so a click shows the splash as a sign that the
    // program is starting.
    if (window.isReady())
        window.setWindowState(ShowTypeShown);
    else
        onNeedShowSplashWindow();
}

} // namespace TavrimelApp
