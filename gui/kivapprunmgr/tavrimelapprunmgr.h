#pragma once

#include "kivapprunmgr/ikivappplayingmodes.h"
#include "kivapprunmgr/ikivapprunmgrshell.h"
#include "kivapprunmgr/kivappportcheck.h"
#include "kivapprunmgr/kivappreadinesscheck.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "platform/kivappclock.h"
#include "processdaemon/kivservicelistnotice.h"
#include "utility/qtthreadrunmgr.h"

#include <QRect>
#include <QString>

#include <atomic>
#include <memory>

class TavrimelProcessDaemon;

namespace TavrimelApp {

class IKivAppModeHolder;
class IKivAppStartupOptions;
class IMainWindowStackedContent;
class KivAppAudioCapturerEditCache;
class KivAppChromaGroupRunCache;
class KivAppDesktopCapturerRectRunCahce;
class KivAppDeviceHost;
class KivAppPowerSteps;
class KivAppRunMgrModeHolder;
class KivAppRunMgrStartupOptions;

// The desktop program's run manager: brings up the run-option cache, the heartbeat, supervision
// and the daemon bridge, then watches on its own thread, once a check period, that the window
// answers, that the run-option cache is not stuck and when the daemon connection is ready. It
// turns failures into crash codes (one notice per run manager), starts and stops the playing
// modes with their covers and follows sleep and wake. The run-option cache it owns serves the
// window's persisted state and the modes' settings itself. It lives on the GUI thread; only the
// watchdog runs on its thread.
class TavrimelAppRunMgr : public KivQtCommonLib::QtThreadRunMgr, public IKivAppPlayingModes
{
    Q_OBJECT

public:
    static constexpr int CrashCodeWatchdogStuck = 1000;
    static constexpr int CrashCodeWindowSilent = 1001;
    static constexpr int CrashCodeCacheStuck = 1002;
    static constexpr int CrashCodeNoBridge = 1101;
    static constexpr int CrashCodeNoScreens = 1200;
    // Unanswered liveness checks tolerated before code 1001.
    static constexpr int UnansweredLimit = 5;

    // Without a shell of its own it uses the one the program installed; without a port check,
    // one that binds the ports and reads the kernel's tables.
    explicit TavrimelAppRunMgr(int previousExitCode, IKivAppRunMgrShell &shell = installedAppRunMgrShell(),
                               KivAppPortCheck portCheck = KivAppPortCheck());
    ~TavrimelAppRunMgr() override;

    // Whether a mode has registered lights to drive (ctrl flag 2 also sets or clears each
    // light's flag 2 to match).
    bool hasPlayingDevices(int ctrlFlag) override;
    // A start-up mode without lights to drive becomes 0.
    void checkAppModeStartup() override;
    // Both return at once: supervision and the daemon bridge are stopped and started again on
    // the power steps' thread, which reports each end (stepFollowedUp) on this thread. Outside
    // the start and stop steps they do nothing.
    void onSystemSleep();
    void onSystemResume();
    // From the start step to the stop step; null outside them.
    KivAppPowerSteps *powerStepRunner() const { return powerSteps; }

    bool isDaemonWaitIdle() const { return readiness.isIdle(); }
    bool isStopRequested() const { return stopRequested.load(); }
    void setStopRequested(bool requested) { stopRequested.store(requested); }
    bool hasPlayingCover() const { return playingCover != nullptr; }
    IMainWindowStackedContent *getPlayingCover() const { return playingCover; }
    // The ctrl flag the shown cover plays; 0 without a cover.
    int getPlayingCoverCtrlFlag() const { return playingCover ? playingCoverFlag : 0; }

    // How long the watchdog's current pass has lasted on the program's clock (0 while it does
    // not run, or runs its port check, whose holder lookup has a bound of its own); the window
    // raises code 1000 when it is overdue.
    qint64 watchdogPassMs() const;
    bool isWatchdogPassOverdue() const;

    // From the start step to the stop step; null outside them.
    KivAppRunOptionCache *runOptionCache() const { return optionCache; }
    // The playing mode for the dialogs and covers; as long as the run manager lives.
    IKivAppModeHolder *appModeHolder() const;
    // Where a port the suite needs and another user holds is told.
    KivAppPortNotice *portNotices() { return &portNotice; }
    // Supervision's word that a service cannot run as one, on this thread.
    KivServiceListNotice *serviceListNotices() { return &serviceListNotice; }

    // The run-option cache's options. Without a cache the getters answer their defaults (null,
    // 0, an empty text or rectangle, false, speed 2) and the setters do nothing.
    KivAppDesktopCapturerRectRunCahce *getDesktopCapturerRectRunCache() const;
    KivAppAudioCapturerEditCache *getAudioCapturerEditCache() const;
    KivAppChromaGroupRunCache *getChromaGroupRunCache() const;
    int getAppMode() const;
    void setAppMode(int mode);
    int getAppModeStartup() const;
    void setAppModeStartup(int mode);
    int getMainWindowShowType() const;
    void setMainWindowShowType(int showType);
    int getMainWindowShowTypeStartup() const;
    void setMainWindowShowTypeStartup(int showType);
    QString getSceneIdStartup() const;
    void setSceneIdStartup(QString sceneId);
    QRect getWindowGeometry() const;
    void setWindowGeometry(QRect geometry);
    bool isWindowMaxmum() const;
    void setIsWindowMaxmum(bool maximum);
    int getDesktopCaptureSpeed() const;
    void setDesktopCaptureSpeed(int speed);
    bool isSystemSleep() const;
    void setIsLidOpen(bool open);
    void setIsMonitorOn(bool on);

signals:
    void onAppReadyed();
    void needShowSplashWindow();
    void setMainWindowState(int showType);
    void setPlayingCoverShowState(bool show);
    void toggleMainWindowMaxmum();
    void needOptionPlayingCtrl(int ctrlFlag);
    // Raised from any thread; also the device layer's crash notice.
    void noticeCrashRpt(int code);
    void onAppStatusCheck();

public slots:
    bool startPlaying(int ctrlFlag, bool showTip) override;
    bool stopPlaying(int ctrlFlag, bool closeCover) override;
    bool stopPlaying(int ctrlFlag);
    void reciveAppStatusMsg();
    void onDesktopScreenChanged();
    void onNoticeCrashRpt(int code);
    // Safe from any thread: supervision picks the request up on its next pass.
    void restartDaemonService();
    void onSetMainWindowHide();
    void onSetMainWindowMinimum();
    void onSetMainWindowMaxmum();
    void onCtrlPlayingCoverClosed();

protected:
    void onStart() override;
    void onStop() override;
    void onRunningElapsed(int *sleepMs) override;

private:
    // Each false when the rest of the check is to be skipped.
    bool checkOptionCache(const KivAppWatchdogTimings &timings);
    bool checkReadiness(bool mayGiveUp);
    void checkLiveness(qint64 now, const KivAppWatchdogTimings &timings);
    void checkPorts();
    void onReady();
    // Title and logo of a mode; false for a mode that cannot play.
    bool playingTitle(int ctrlFlag, QString &title, QString &logo) const;
    void restartPassTimer();
    // False, logged, outside the start and stop steps.
    bool acceptsPowerEvent(const QString &event) const;
    // The cache goes into the seats of the layers below while it exists.
    void installOptionCache();
    void removeOptionCache();

    std::unique_ptr<KivAppRunMgrStartupOptions> optionPageStartup;
    std::unique_ptr<KivAppRunMgrModeHolder> modeHolder;
    std::unique_ptr<KivAppDeviceHost> deviceHost;
    TavrimelProcessDaemon *processDaemon = nullptr;
    KivAppPowerSteps *powerSteps = nullptr;
    KivAppRunOptionCache *optionCache = nullptr;
    IMainWindowStackedContent *playingCover = nullptr;
    int playingCoverFlag = 0;
    KivAppReadinessCheck readiness;
    KivAppPortCheck portCheck;
    KivAppPortNotice portNotice;
    KivServiceListNotice serviceListNotice;
    bool crashNoticeShown = false;
    bool noSuspendSeen = true;
    const int previousExitCode;
    IKivAppRunMgrShell &shell;

    // Shared by the watchdog thread and the GUI thread.
    std::atomic<bool> stopRequested{false};
    std::atomic<int> unansweredCount{0};
    std::atomic<qint64> statusStartMs{0};
    std::atomic<qint64> passStartMs{-1};
    // The watchdog's port check runs, which is not timed.
    std::atomic<bool> portCheckRunning{false};
    // Watchdog thread only, once started.
    qint64 gateStartMs = 0;
};

// The process's run manager; null outside its life. Widgets get the narrow interfaces above
// when they are made instead.
TavrimelAppRunMgr *getTavrimelAppRunMgr();

} // namespace TavrimelApp
