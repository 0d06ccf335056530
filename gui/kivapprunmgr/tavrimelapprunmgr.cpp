/*
 * Starts, watches and stops what the program runs on, and switches its playing modes. Starting
 * loads the option cache and then brings up heartbeat, supervision and device bridge; stopping
 * takes them down with the cache last. In between, a timed pass on the manager's own thread checks
 * the ports, the cache's worker, readiness and the window's answers, and reports trouble as a code
 * to one handler, which restarts or quits the program. A playing mode pairs a cover with a mode
 * flag, and system sleep and resume stop and restart supervision and the bridge.
 */
#include "tavrimelapprunmgr.h"

#include "kivappaudiocapturereditcache.h"
#include "kivappchromagroupruncache.h"
#include "kivappdamagedlightcachenotice.h"
#include "kivappdesktopcapturerecteditcache.h"
#include "kivappdevicehost.h"
#include "kivappmodeholderrunmgr.h"
#include "kivapppowersteps.h"
#include "kivapprunoptioncache.h"
#include "kivappstartupoptionsrunmgr.h"

#include "kivappcommon/imainwindowstackedcontent.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappstartupoptions.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivqtlogger.h"
#include "platform/kivapppowernotifier.h"
#include "processdaemon/kivsupervisioncrashnotice.h"
#include "processdaemon/tavrimelprocessdaemon.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "tavrimelconfig.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

#include <QCoreApplication>
#include <QThread>

namespace TavrimelApp {

namespace {

const QString HeartBeatName = QStringLiteral("TavrimelHub");
const QString PluginHeartBeatPrefix = QStringLiteral("KIV_PLUGIN_HEARTBEAT_");

// Null before the run manager is built and after it is destroyed, so callers of
// getTavrimelAppRunMgr() have to check it.
std::atomic<TavrimelAppRunMgr *> s_runMgr{nullptr};

QList<TavrimelDeviceAppInfo *> registeredLights()
{
    QList<TavrimelDeviceAppInfo *> lights;
    GetTavrimelDeviceAppInfoList(lights, true);
    return lights;
}

} // namespace

TavrimelAppRunMgr *getTavrimelAppRunMgr()
{
    return s_runMgr.load();
}

TavrimelAppRunMgr::TavrimelAppRunMgr(int previousExitCode, IKivAppRunMgrShell &shell, KivAppPortCheck portCheck)
    : portCheck(std::move(portCheck))
    , previousExitCode(previousExitCode)
    , shell(shell)
{
    setObjectName(QStringLiteral("TavrimelAppRunMgr"));
    deviceHost = std::make_unique<KivAppDeviceHost>(*this);
    optionPageStartup = std::make_unique<KivAppRunMgrStartupOptions>(*this);
    modeHolder = std::make_unique<KivAppRunMgrModeHolder>(*this);
    // Published last, so whoever reads the pointer finds the device host, start-up options and
    // mode holder already made.
    s_runMgr.store(this);
}

IKivAppModeHolder *TavrimelAppRunMgr::appModeHolder() const
{
    return modeHolder.get();
}

KivAppDesktopCapturerRectRunCahce *TavrimelAppRunMgr::getDesktopCapturerRectRunCache() const
{
    // The cache exists only from onStart() to onStop(). Outside that span the getters here answer
    // null or a neutral default and the setters do nothing.
    return optionCache ? optionCache->getDesktopCapturerRectRunCache() : nullptr;
}

KivAppAudioCapturerEditCache *TavrimelAppRunMgr::getAudioCapturerEditCache() const
{
    return optionCache ? optionCache->getAudioCapturerEditCache() : nullptr;
}

KivAppChromaGroupRunCache *TavrimelAppRunMgr::getChromaGroupRunCache() const
{
    return optionCache ? optionCache->getChromaGroupRunCache() : nullptr;
}

int TavrimelAppRunMgr::getAppMode() const
{
    return optionCache ? optionCache->getAppMode() : 0;
}

void TavrimelAppRunMgr::setAppMode(int mode)
{
    if (optionCache)
        optionCache->setAppMode(mode);
}

int TavrimelAppRunMgr::getAppModeStartup() const
{
    return optionCache ? optionCache->getAppModeStartup() : 0;
}

void TavrimelAppRunMgr::setAppModeStartup(int mode)
{
    if (optionCache)
        optionCache->setAppModeStartup(mode);
}

int TavrimelAppRunMgr::getMainWindowShowType() const
{
    return optionCache ? int(optionCache->getMainWindowShowType()) : 0;
}

void TavrimelAppRunMgr::setMainWindowShowType(int showType)
{
    if (optionCache)
        optionCache->setMainWindowShowType(KivShowType(showType));
}

int TavrimelAppRunMgr::getMainWindowShowTypeStartup() const
{
    return optionCache ? int(optionCache->getMainWindowShowTypeStartup()) : 0;
}

void TavrimelAppRunMgr::setMainWindowShowTypeStartup(int showType)
{
    if (optionCache)
        optionCache->setMainWindowShowTypeStartup(KivShowType(showType));
}

QString TavrimelAppRunMgr::getSceneIdStartup() const
{
    return optionCache ? optionCache->getSceneIdStartup() : QString();
}

void TavrimelAppRunMgr::setSceneIdStartup(QString sceneId)
{
    if (optionCache)
        optionCache->setSceneIdStartup(sceneId);
}

QRect TavrimelAppRunMgr::getWindowGeometry() const
{
    return optionCache ? optionCache->getWindowGeometry() : QRect();
}

void TavrimelAppRunMgr::setWindowGeometry(QRect geometry)
{
    if (optionCache)
        optionCache->setWindowGeometry(geometry);
}

bool TavrimelAppRunMgr::isWindowMaxmum() const
{
    return optionCache && optionCache->isWindowMaxmum();
}

void TavrimelAppRunMgr::setIsWindowMaxmum(bool maximum)
{
    // The cache tells a shown cover, which redraws its maximise button.
    if (optionCache)
        optionCache->setIsWindowMaxmum(maximum);
}

int TavrimelAppRunMgr::getDesktopCaptureSpeed() const
{
    // Without a cache the speed reads as 2, unlike the other numeric getters, which fall back to
    // 0.
    return optionCache ? optionCache->getDesktopCaptureSpeed() : 2;
}

void TavrimelAppRunMgr::setDesktopCaptureSpeed(int speed)
{
    if (optionCache)
        optionCache->setDesktopCaptureSpeed(speed);
}

bool TavrimelAppRunMgr::isSystemSleep() const
{
    return optionCache && optionCache->isSystemSleep();
}

void TavrimelAppRunMgr::setIsLidOpen(bool open)
{
    if (optionCache)
        optionCache->setIsLidOpen(open);
}

void TavrimelAppRunMgr::setIsMonitorOn(bool on)
{
    if (optionCache)
        optionCache->setIsMonitorOn(on);
}

TavrimelAppRunMgr::~TavrimelAppRunMgr()
{
    // Stopped here and not left to the base class: once this destructor has finished, a virtual
    // call no longer reaches the overrides of this class.
    stop();
    // A cover still shown when the program ends (a restart) goes with its owner.
    delete playingCover;
    // Cleared after the stop, so code that runs during it can still look the manager up.
    s_runMgr.store(nullptr);
}

void TavrimelAppRunMgr::installOptionCache()
{
    setAppRunMgrWindowState(optionCache);
    // The cover is looked up when the signal arrives, since covers come and go while the cache
    // stays. The connection ends when the cache is deleted.
    connect(optionCache, &KivAppRunOptionCache::windowMaxmumChanged, this, [this] {
        if (playingCover)
            playingCover->updateButtonDisplay();
    });
}

void TavrimelAppRunMgr::removeOptionCache()
{
    // Has to run before the cache is deleted, or the window state would go on pointing at a dead
    // object.
    setAppRunMgrWindowState(nullptr);
}

void TavrimelAppRunMgr::onStart()
{
    KIV_LOG_INFO(QStringLiteral("TavrimelAppRunMgr startRun"));
    // Codes come from the watchdog and the supervision thread as well; the automatic connection
    // queues those to this object's thread, where the notice is shown.
    connect(this, &TavrimelAppRunMgr::noticeCrashRpt, this, &TavrimelAppRunMgr::onNoticeCrashRpt);
    // The watchdog sleeps until its next check on the clock its checks go by.
    setRunClock(appClock()->runClock());

    // Loaded before anything below asks for the start-up mode or show type, which would otherwise
    // be the built-in defaults.
    optionCache = new KivAppRunOptionCache();
    optionCache->loadFromLocal();
    installOptionCache();

    // Read once and kept, because the setting is cleared further down while the value still
    // decides the splash window and the show type.
    const bool firstStart = KivQtCommonLib::TavrimelConfig::isFirstStart();
    KIV_LOG_WARN(QStringLiteral("app is %1first start").arg(firstStart ? QString() : QStringLiteral("not ")));
    const bool restarted = previousExitCode == AppRestartExitCode;
    if (restarted) {
        KIV_LOG_WARN(QStringLiteral("app is restart"));
        emit needShowSplashWindow();
    } else if (firstStart || optionCache->getMainWindowShowTypeStartup() != ShowTypeHidden) {
        emit needShowSplashWindow();
    }

    // The saved start-up choices become the current ones; setAppMode() also publishes the mode to
    // shared memory at once.
    optionCache->setAppMode(optionCache->getAppModeStartup());
    optionCache->setMainWindowShowType(optionCache->getMainWindowShowTypeStartup());

    KivQtCommonLib::QtSharedMemoryHeartBeatSender::StartProcessHeartBeat(HeartBeatName);
    KIV_LOG_INFO(QStringLiteral("TavrimelAppRunMgr StartHeartBeat"));

    // Overrides the current show type set just above, not the saved one: with ShowTypeHidden
    // saved, a restart still shows the window, and the next ordinary start is hidden again.
    if (firstStart || restarted) {
        KIV_LOG_WARN(QStringLiteral("app is first start or restart, default show type"));
        optionCache->setMainWindowShowType(ShowTypeShown);
        KivQtCommonLib::TavrimelConfig::setFirstStart(false);
    }

    // From here on power events are accepted, since acceptsPowerEvent() goes by this pointer.
    powerSteps = new KivAppPowerSteps(this);
    // Supervision's crash codes are this object's signal, emitted on the supervision thread.
    setSupervisionCrashReceiver([this](int code) { emit noticeCrashRpt(code); });
    processDaemon = new TavrimelProcessDaemon();
    // Connected before the daemon starts, so a notice raised during its start is not missed, and
    // queued so that it is delivered on the receiver's thread.
    connect(processDaemon->serviceListNotices(), &KivServiceListNotice::unreadable, &serviceListNotice,
            &KivServiceListNotice::unreadable, Qt::QueuedConnection);
    processDaemon->start(QThread::InheritPriority);
    KIV_LOG_INFO(QStringLiteral("TavrimelProcessDaemon startRun"));

    // The bridge and its light models reach the installed device host at each call, so a model
    // kept past this run manager never calls a host that is gone.
    InitTavrimelConnectRunMgr();
    KIV_LOG_INFO(QStringLiteral("InitTavrimelConnectRunMgr"));

    if (KivQtCommonLib::Kiv3rdpartyInterfacesSetting *plugins =
            KivQtCommonLib::TavrimelConfig::getInstance()->thirdPartyInterfacesSetting()) {
        // The checker's name is the prefix followed by the plugin's name: a plugin called Demo is
        // watched as KIV_PLUGIN_HEARTBEAT_Demo.
        for (const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *plugin : plugins->interfaces())
            KivQtCommonLib::QtSharedMemoryHeartBeatChecker::AppendHeartBeatChecker(PluginHeartBeatPrefix + plugin->name);
    }

    // One reading serves the three marks, so the first check falls due a full checkIntervalMs
    // after the start and the window has a full statusIntervalMs to give its first answer.
    const qint64 now = appClock()->nowMs();
    statusStartMs.store(now);
    gateStartMs = now;
    passStartMs.store(now);
    optionCache->start(QThread::InheritPriority);
}

void TavrimelAppRunMgr::onStop()
{
    // Taken off first, so that a code emitted while the parts below are stopping does not open a
    // notice.
    disconnect(this, &TavrimelAppRunMgr::noticeCrashRpt, this, &TavrimelAppRunMgr::onNoticeCrashRpt);
    // A negative start means that no pass is timed: watchdogPassMs() then answers 0 and
    // restartPassTimer() leaves the mark alone.
    passStartMs.store(-1);
    setRunClock(nullptr);
    // A suspend or resume still under way ends before what it stops and starts goes away.
    delete powerSteps;
    // Null makes acceptsPowerEvent() refuse further sleep and resume events, whose steps would use
    // the daemon deleted below.
    powerSteps = nullptr;

    DisposeTavrimelConnectRunMgr();
    KIV_LOG_INFO(QStringLiteral("DisposeTavrimelConnectRunMgr"));

    KivQtCommonLib::QtSharedMemoryHeartBeatSender::StopProcessHeartBeat();
    KIV_LOG_INFO(QStringLiteral("TavrimelAppRunMgr StopHeartBeat"));

    // The receiver captures this object, so it is withdrawn before supervision is stopped and
    // before this object can go.
    setSupervisionCrashReceiver(nullptr);
    if (processDaemon) {
        delete processDaemon;
        processDaemon = nullptr;
        KIV_LOG_INFO(QStringLiteral("TavrimelProcessDaemon stopRun"));
    }

    disposeTavrimelSceneRunMgr();
    KIV_LOG_INFO(QStringLiteral("disposeTavrimelSceneRunMgr"));

    if (optionCache) {
        // The worker ends before the cache is withdrawn and deleted, so it does not write from an
        // object that is going away.
        optionCache->stop();
        // Undoes the connection made in onReady(). If readiness was never reached there is none,
        // and the call has no effect.
        disconnect(optionCache->getDesktopCaptureEditCache(),
                   &KivAppDesktopCaptureRectEditCache::screenRectChanged, this,
                   &TavrimelAppRunMgr::onDesktopScreenChanged);
        removeOptionCache();
        delete optionCache;
        // Null tells the getters, setters and the queued part of onReady() that the cache is gone.
        optionCache = nullptr;
        KIV_LOG_INFO(QStringLiteral("disposeRunOptionCache"));
    }

    KIV_LOG_INFO(QStringLiteral("TavrimelAppRunMgr stopRun"));
}

// One watchdog pass: does nothing if woken before the check interval is over, otherwise runs the
// checks in an order where each can hold back the later ones.
void TavrimelAppRunMgr::onRunningElapsed(int *)
{
    const IKivAppClock *clock = appClock();
    const KivAppWatchdogTimings timings = clock->timings();
    const qint64 now = clock->nowMs();
    passStartMs.store(now);
    // Nothing happens between checks: the thread sleeps until the next one is due, a time on the
    // clock counted from this pass's start, so that the clock moving while this pass ends does not
    // move the check with it.
    const auto sleepUntilNextCheck = [&] {
        // The later of two times wins. With a pass sleep of 100 ms, a check interval of 1000 ms
        // and the last check at 5000, a pass at 5300 compares 5400 with 6000 and sleeps until
        // 6000.
        setNextPassAt(qMax<qint64>(now + timings.passSleepMs, gateStartMs + timings.checkIntervalMs));
    };
    if (now - gateStartMs < timings.checkIntervalMs) {
        sleepUntilNextCheck();
        return;
    }
    gateStartMs = now;
    // Comes before the readiness check, which may give up only if this finds no port taken.
    checkPorts();
    emit onAppStatusCheck();

    // While a port is taken the start may be held back by it: the give-up waits with the user.
    if (checkOptionCache(timings) && checkReadiness(portCheck.takenCount() == 0))
        checkLiveness(now, timings);
    sleepUntilNextCheck();
}

// Tells whether the remaining checks of this pass should run. A worker whose pass takes too long
// is first only logged and then, past the higher limit, reported as a crash code.
bool TavrimelAppRunMgr::checkOptionCache(const KivAppWatchdogTimings &timings)
{
    // A sleeping system neither times the worker nor asks for a write, but the later checks still
    // run.
    if (optionCache->isSystemSleep())
        return true;
    const qint64 passMs = optionCache->elapsedTimeLength();
    // The stuck limit is tested before the locked one. If the limits were 30 s and 10 s, a pass of
    // 12 s would be logged below and one of 31 s reported here.
    if (passMs > timings.cacheStuckMs) {
        emit noticeCrashRpt(CrashCodeCacheStuck);
        return false;
    }
    if (passMs > timings.cacheLockedMs) {
        // A thread is never killed: the cache is left to finish its pass, or to reach code 1002.
        KIV_LOG_ERROR(QStringLiteral("appRunOptionCache is locked [%1 ms]").arg(passMs));
        return false;
    }
    // Asked for by signal because the cache serialises its capture data on the GUI thread, while
    // this runs on the watchdog's. The capture data goes along only once readiness is idle.
    emit optionCache->needWriteSharedMemory(readiness.isIdle());
    return true;
}

// Only a waiting outcome returns false, which keeps checkLiveness() from counting silence while
// the program is still coming up. Giving up reports a code and lets the liveness check go on.
bool TavrimelAppRunMgr::checkReadiness(bool mayGiveUp)
{
    const int check = readiness.waitCount();
    const bool bridgeReady = IsTavrimelConnectRunMgrReady();
    // Handed over as a callable, so the registered lights are listed only if the readiness check
    // asks for their states.
    const auto lightStates = [] {
        QList<bool> connected;
        for (TavrimelDeviceAppInfo *light : registeredLights())
            connected.append(light->isConnected());
        return connected;
    };
    const bool hasScreens = optionCache->getDesktopCaptureEditCache()->hasScreenInfos();
    switch (readiness.check(optionCache->getMainWindowShowType() == ShowTypeShown, bridgeReady, lightStates, hasScreens,
                            mayGiveUp)) {
    case KivAppReadinessCheck::Outcome::Idle:
        return true;
    case KivAppReadinessCheck::Outcome::Waiting:
        KIV_LOG_WARN(QStringLiteral("daemon connect is not ready, recheck[%1]").arg(check));
        return false;
    case KivAppReadinessCheck::Outcome::Ready:
        KIV_LOG_WARN(QStringLiteral("daemon connect is ready"));
        onReady();
        return true;
    case KivAppReadinessCheck::Outcome::GaveUpWithBridge:
        emit noticeCrashRpt(CrashCodeNoScreens);
        return true;
    case KivAppReadinessCheck::Outcome::GaveUpWithoutBridge:
        emit noticeCrashRpt(CrashCodeNoBridge);
        return true;
    }
    return true;
}

// Another user's suite, or any program of theirs, may hold a port first: no light answers, and
// the user would wait for nothing.
void TavrimelAppRunMgr::checkPorts()
{
    // Kept from before the check, to notice below the moment when the last taken port comes free.
    const int takenBefore = portCheck.takenCount();
    // The holder lookup after a failed bind has a bound of its own: the check is not timed as
    // the pass's own work. The pass timer starts again before the flag clears, so the window
    // never reads the time of the check.
    portCheckRunning.store(true);
    const QList<KivAppPortCheck::Port> taken = portCheck.newlyTaken(KivAppPortCheck::neededPorts());
    restartPassTimer();
    portCheckRunning.store(false);
    for (const KivAppPortCheck::Port &port : taken) {
        KIV_LOG_ERROR(KivAppPortCheck::logText(port));
        emit portNotice.portTaken(KivAppPortCheck::causeKey(port), KivAppPortCheck::message(port));
    }
    // Told on the change to zero only: going from 2 taken ports to 1 says nothing, from 1 to 0
    // emits the signal, and staying at 0 is silent.
    if (takenBefore > 0 && portCheck.takenCount() == 0)
        emit portNotice.portsFree();
}

void TavrimelAppRunMgr::onReady()
{
    // The scene store's connection belongs to the GUI thread: it is made there, queued ahead
    // of the window's own reaction to readiness.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Disposed before this cache, in which it clears a deleted start-up scene.
            initTavrimelSceneRunMgr(optionCache);
            // The daemon host has loaded its light cache by now; what it kept aside is told here.
            KivAppDamagedLightCacheNotice().tell();
            KIV_LOG_INFO(QStringLiteral("initTavrimelSceneRunMgr"));
            // From here on a screen change restarts desktop capture. The connection is queued, so
            // the cover is not torn down in the middle of the edit cache's own signal.
            if (optionCache)
                connect(optionCache->getDesktopCaptureEditCache(),
                        &KivAppDesktopCaptureRectEditCache::screenRectChanged, this,
                        &TavrimelAppRunMgr::onDesktopScreenChanged, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    emit onAppReadyed();
}

// Counts status intervals that pass without an answer from the window; reciveAppStatusMsg() sets
// the count back.
void TavrimelAppRunMgr::checkLiveness(qint64 now, const KivAppWatchdogTimings &timings)
{
    if (now - statusStartMs.load() < timings.statusIntervalMs)
        return;
    statusStartMs.store(now);
    const int before = unansweredCount.load();
    // Kept just above the limit: the notice is shown once anyway.
    unansweredCount.store(qMin(before + 1, UnansweredLimit + 2));
    // Tests the count from before this interval. With a limit of 3, four silent intervals raise
    // the count to 4 without a report, and the fifth reports the code.
    if (before > UnansweredLimit) {
        KIV_LOG_ERROR(QStringLiteral("mainwindow is not responsed, need restart app"));
        emit noticeCrashRpt(CrashCodeWindowSilent);
    }
}

void TavrimelAppRunMgr::reciveAppStatusMsg()
{
    // Both marks are reset, so after an answer the window has a whole interval again before
    // anything is counted.
    unansweredCount.store(0);
    statusStartMs.store(appClock()->nowMs());
}

// Time since the last pass began, including the sleep after it, so the limit it is compared with
// has to be longer than the normal gap between passes. A running port check and a stopped watchdog
// read as 0.
qint64 TavrimelAppRunMgr::watchdogPassMs() const
{
    if (portCheckRunning.load())
        return 0;
    const qint64 start = passStartMs.load();
    return start < 0 ? 0 : appClock()->nowMs() - start;
}

bool TavrimelAppRunMgr::isWatchdogPassOverdue() const
{
    return watchdogPassMs() > appClock()->timings().watchdogStuckMs;
}

void TavrimelAppRunMgr::restartPassTimer()
{
    // A negative mark stays as it is, so a call after the stop does not set the timing going
    // again.
    if (passStartMs.load() >= 0)
        passStartMs.store(appClock()->nowMs());
}

void TavrimelAppRunMgr::onNoticeCrashRpt(int code)
{
    if (crashNoticeShown)
        return;
    // Set before the notice is shown: the watchdog can report the same trouble at each check, and
    // codes that arrive while the notice is open are dropped.
    crashNoticeShown = true;
    KIV_LOG_ERROR(QStringLiteral("onNoticeCrashRpt errorCode[%1]").arg(code));
    // A quit already under way (a restart for a new language) left the notice unanswered and
    // keeps its own exit code.
    if (shell.runCrashNotice(code))
        restartApp(QStringLiteral("crashrpt"));
    else if (!isAppQuitting())
        quitApp(0);
    else
        KIV_LOG_WARN(QStringLiteral("onNoticeCrashRpt : the app is already quitting, its exit code stays"));
}

void TavrimelAppRunMgr::restartDaemonService()
{
    KIV_LOG_ERROR(QStringLiteral("restartDaemonService"));
    if (processDaemon)
        processDaemon->restartDaemonService();
}

void TavrimelAppRunMgr::onDesktopScreenChanged()
{
    KIV_LOG_WARN(QStringLiteral("TavrimelAppRunMgr onDesktopScreenChanged"));
    // Capture is stopped and started again, not adjusted, so the lights are checked against the
    // new screens and a new cover is made. Another mode's cover is left alone.
    if (getPlayingCoverCtrlFlag() == CtrlFlagDesktopCapture) {
        stopPlaying(CtrlFlagDesktopCapture, true);
        startPlaying(CtrlFlagDesktopCapture, true);
    }
}

// Finds the cover's title and logo for a mode. Idle modes and unknown plugins give false and leave
// both strings untouched.
bool TavrimelAppRunMgr::playingTitle(int ctrlFlag, QString &title, QString &logo) const
{
    switch (ctrlFlag) {
    case 0:
    case AppModeIdle:
        return false;
    case CtrlFlagDesktopCapture:
        title = tr("DesktopCapturer Title");
        logo = QStringLiteral(":/shortcutlogo/logos/shortcut/desktop_on .png");
        return true;
    case CtrlFlagAudioCapture:
        title = tr("AudioCapturer Title");
        logo = QStringLiteral(":/shortcutlogo/logos/shortcut/music_on.png");
        return true;
    default:
        break;
    }
    // Negative flags skip the lookup, because the conversion to unsigned would turn -1 into
    // 4294967295 and search for that.
    const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *plugin =
        ctrlFlag < 0 ? nullptr
                     : KivQtCommonLib::TavrimelConfig::getInstance()->thirdPartyInterfacesSetting()->findInterface(
                           static_cast<unsigned int>(ctrlFlag));
    if (!plugin) {
        KIV_LOG_WARN(QStringLiteral("TavrimelAppRunMgr startPlaying[ctrlFlag:%1] faild : not find 3rdparty").arg(ctrlFlag));
        return false;
    }
    title = plugin->title;
    logo = plugin->cover_logo.isEmpty() ? plugin->icon : plugin->cover_logo;
    return true;
}

// Switches to a mode: closes another mode's cover, checks that lights are assigned, makes the
// cover and publishes the mode. True means that a cover is shown, which for audio can be the case
// without lights and without the mode being published.
bool TavrimelAppRunMgr::startPlaying(int ctrlFlag, bool showTip)
{
    if (!optionCache)
        return false;
    if (playingCover) {
        // The mode already has its cover, so publishing it again is enough, for instance after
        // stopPlaying() left the cover open. Audio goes on to the light check, which also prepares
        // the capture data of its lights.
        if (playingCoverFlag == ctrlFlag && ctrlFlag != CtrlFlagAudioCapture) {
            optionCache->setAppMode(ctrlFlag);
            return true;
        }
        if (playingCoverFlag != ctrlFlag && !stopPlaying(playingCoverFlag, true))
            return false;
    }

    QString title;
    QString logo;
    // The previous cover is already closed here: a call with 0 while another mode plays ends that
    // mode and returns false.
    if (!playingTitle(ctrlFlag, title, logo))
        return false;
    bool createdHere = false;
    // The audio cover is made before the lights are checked, so it can be shown even when none is
    // assigned yet. createdHere remembers that this call made it.
    if (ctrlFlag == CtrlFlagAudioCapture && !playingCover) {
        playingCover = shell.createAudioCapturerCover();
        playingCoverFlag = CtrlFlagAudioCapture;
        createdHere = playingCover != nullptr;
    }

    const bool has = hasPlayingDevices(ctrlFlag);
    if (!has) {
        KIV_LOG_WARN(QStringLiteral("TavrimelAppRunMgr startPlaying[ctrlFlag:%1] faild : not contains device").arg(ctrlFlag));
        if (showTip) {
            const QString text = tr("尚未关联") + title + tr("相关设备") + tr("，请先完成功能配置。");
            if (!showAppQuestionBox(text, tr("去配置"))) {
                // Declining removes a cover made by this call, while one that was open before
                // stays.
                if (createdHere) {
                    delete playingCover;
                    playingCover = nullptr;
                }
                return false;
            }
            // Without a cover the user is sent to the mode's option page; an audio cover is shown
            // instead of it.
            if (!playingCover)
                emit needOptionPlayingCtrl(ctrlFlag);
        }
        if (!playingCover)
            return false;
    } else {
        if (!playingCover) {
            playingCover = shell.createPlayingCover(title, logo, ctrlFlag);
            playingCoverFlag = ctrlFlag;
        }
        if (!playingCover) {
            KIV_LOG_WARN(QStringLiteral("TavrimelAppRunMgr startPlaying[ctrlFlag:%1] faild : no cover for the mode").arg(ctrlFlag));
            return false;
        }
        // Published only when there are both lights and a cover, so a failed start does not
        // announce the mode to other processes.
        optionCache->setAppMode(ctrlFlag);
    }

    KIV_LOG_INFO(QStringLiteral("TavrimelAppRunMgr startPlaying [ctrlFlag:%1]").arg(ctrlFlag));
    // Unique, because an audio cover that stays open passes here again and would otherwise be
    // connected twice. Queued, because the closed handler deletes the cover, which must not happen
    // inside the cover's own signal.
    const auto unique = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(playingCover, &IMainWindowStackedContent::setMainWindowHide, this, &TavrimelAppRunMgr::onSetMainWindowHide, unique);
    connect(playingCover, &IMainWindowStackedContent::setMainWindowMinimum, this,
            &TavrimelAppRunMgr::onSetMainWindowMinimum, unique);
    connect(playingCover, &IMainWindowStackedContent::setMainWindowMaximum, this,
            &TavrimelAppRunMgr::onSetMainWindowMaxmum, unique);
    connect(playingCover, &IMainWindowStackedContent::closed, this, &TavrimelAppRunMgr::onCtrlPlayingCoverClosed, unique);
    emit setPlayingCoverShowState(true);
    if (!has)
        emit setMainWindowState(ShowTypeShown);
    return true;
}

bool TavrimelAppRunMgr::stopPlaying(int ctrlFlag, bool closeCover)
{
    // A caller can stop only the mode whose cover is shown. With no cover any flag passes and the
    // mode simply becomes idle.
    if (playingCover && playingCoverFlag != ctrlFlag) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppRunMgr stopPlaying[ctrlFlag:%1 current:%2] failed")
                          .arg(ctrlFlag)
                          .arg(playingCoverFlag));
        return false;
    }
    if (optionCache)
        optionCache->setAppMode(AppModeIdle);
    // With closeCover false the cover and its flag stay, so the same mode can be started again
    // without making a new one.
    if (playingCover && closeCover)
        onCtrlPlayingCoverClosed();
    return true;
}

bool TavrimelAppRunMgr::stopPlaying(int ctrlFlag)
{
    return stopPlaying(ctrlFlag, true);
}

void TavrimelAppRunMgr::onSetMainWindowHide()
{
    emit setMainWindowState(ShowTypeHidden);
}

void TavrimelAppRunMgr::onSetMainWindowMinimum()
{
    emit setMainWindowState(ShowTypeMinimised);
}

void TavrimelAppRunMgr::onSetMainWindowMaxmum()
{
    emit toggleMainWindowMaxmum();
}

void TavrimelAppRunMgr::onCtrlPlayingCoverClosed()
{
    // Emitted before the check for a cover, so the window leaves the playing view even if there is
    // none, and before the deletion, while the cover still exists.
    emit setPlayingCoverShowState(false);
    if (!playingCover)
        return;
    disconnect(playingCover, nullptr, this, nullptr);
    delete playingCover;
    playingCover = nullptr;
    playingCoverFlag = 0;
}

// Tells whether a light takes part in the mode. It is more than a query: for desktop capture it
// rewrites the lights' allow flags, and for audio it makes sure that their capture data exists.
bool TavrimelAppRunMgr::hasPlayingDevices(int ctrlFlag)
{
    if (!optionCache)
        return false;
    const QList<TavrimelDeviceAppInfo *> lights = registeredLights();
    bool any = false;
    for (TavrimelDeviceAppInfo *light : lights) {
        const QString id = light->getDeviceId();
        bool counts = false;
        switch (ctrlFlag) {
        case CtrlFlagDesktopCapture: {
            const KivAppDesktopCaptureRectEditCache *edit = optionCache->getDesktopCaptureEditCache();
            counts = edit->isDeviceEnabled(id) && edit->isDeviceRefRect(id);
            // Stored for a light that does not count too, so one taken out of its rectangle loses
            // the flag here.
            light->setAllowCtrlFlag(CtrlFlagDesktopCapture, counts);
            break;
        }
        case CtrlFlagAudioCapture:
            counts = light->hasAllowCtrlFlag(CtrlFlagAudioCapture);
            if (counts)
                optionCache->getAudioCapturerEditCache()->ensureDeviceCapturerData(id);
            break;
        case CtrlFlagChroma:
            counts = light->hasAllowCtrlFlag(CtrlFlagChroma)
                     && optionCache->getChromaGroupRunCache()->isDeviceRefChromaGroup(id);
            break;
        default:
            counts = light->hasAllowCtrlFlag(ctrlFlag);
            break;
        }
        // The loop does not end at the first match, because the lights after it still need their
        // flags or capture data brought up to date.
        any = any || counts;
    }
    return any;
}

void TavrimelAppRunMgr::checkAppModeStartup()
{
    if (!optionCache)
        return;
    const int mode = optionCache->getAppModeStartup();
    // The three built-in modes are dropped as start-up mode when no light takes part in them; a
    // plugin's mode is kept unchecked. The mode is tested first, so the light check and its side
    // effects are skipped for the others.
    if ((mode == CtrlFlagAudioCapture || mode == CtrlFlagDesktopCapture || mode == CtrlFlagChroma) && !hasPlayingDevices(mode))
        optionCache->setAppModeStartup(0);
}

void TavrimelAppRunMgr::onSystemSleep()
{
    if (!acceptsPowerEvent(QStringLiteral("sleep")))
        return;
    // Makes checkOptionCache() skip timing the worker and requesting writes until the resume.
    if (optionCache)
        optionCache->setIsSystemSleep(true);
    noSuspendSeen = false;
    KIV_LOG_WARN(QStringLiteral("recive system sleep, need stop process daemon"));
    KivQtCommonLib::QtSharedMemoryHeartBeatSender::StopProcessHeartBeat();
    TavrimelProcessDaemon *daemon = processDaemon;
    // The first step may block while supervision and the bridge stop, so it runs on the power
    // steps' thread; the second follows when it has finished.
    powerSteps->run(
        [daemon] {
            if (daemon)
                daemon->stop();
            DisposeTavrimelConnectRunMgr();
        },
        [] {
            // Supervision and the bridge have stopped: the machine may sleep now.
            if (IKivAppPowerNotifier *power = activeAppPowerNotifier())
                power->releaseSleepDelay();
        });
}

void TavrimelAppRunMgr::onSystemResume()
{
    if (!acceptsPowerEvent(QStringLiteral("wake up")))
        return;
    if (optionCache)
        optionCache->setIsSystemSleep(false);
    // The clock may have moved on during the sleep, and that time must not count as a stuck pass.
    restartPassTimer();
    if (IKivAppPowerNotifier *power = activeAppPowerNotifier())
        power->takeSleepDelay();
    // Without a suspend nothing was stopped, so nothing is restarted. Clearing the flag lets the
    // next resume do the full restart.
    if (noSuspendSeen) {
        noSuspendSeen = false;
        return;
    }
    KIV_LOG_WARN(QStringLiteral("recive system wake up, need restart process daemon"));
    // The heartbeat's timer belongs to this thread; the rest goes to the power steps' thread.
    KivQtCommonLib::QtSharedMemoryHeartBeatSender::StopProcessHeartBeat();
    KivQtCommonLib::QtSharedMemoryHeartBeatSender::StartProcessHeartBeat(HeartBeatName);
    TavrimelProcessDaemon *daemon = processDaemon;
    powerSteps->run(
        [daemon] {
            if (daemon) {
                // Stopped again before the start, so that supervision begins afresh even if no
                // sleep event came before this resume.
                daemon->stop();
                daemon->start(QThread::InheritPriority);
            }
            // The old bridge has to be gone before the second step makes the new one.
            DisposeTavrimelConnectRunMgr();
        },
        [] {
            // The new bridge is made here, so its objects belong to this thread as at start.
            InitTavrimelConnectRunMgr();
        });
}

// Goes by powerSteps, which exists from onStart() until onStop() deletes it; both power handlers
// use that pointer without a further check.
bool TavrimelAppRunMgr::acceptsPowerEvent(const QString &event) const
{
    // Before the start step and after the stop step there is nothing to stop or start again.
    if (powerSteps)
        return true;
    KIV_LOG_WARN(QStringLiteral("recive system %1 while not running, ignored").arg(event));
    return false;
}

} // namespace TavrimelApp
