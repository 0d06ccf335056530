#pragma once

#include "processdaemon/kivservicelistnotice.h"
#include "utility/qtthreadrunmgr.h"

#if defined(Q_OS_LINUX)
#include "processdaemon/tavrimellinuxprocessmgr.h"
#include "processdaemon/tavrimellinuxservicemgr.h"
using TavrimelPlatformProcessMgr = TavrimelLinuxProcessMgr;
using TavrimelPlatformServiceMgr = TavrimelLinuxServiceMgr;
#else
#error "supervision has managers for Linux only"
#endif

#include <memory>

// Keeps the other programs of the suite alive: reads the process list of the suite settings,
// hands plain programs to the child-process manager and services to the service manager, and
// lets both check what they hold twice a second; between checks its thread sleeps. A service that
// cannot run as one is handed to the child-process manager until the next start. Stopping it ends
// every child and stops every service; the next start reads the settings again.
class TavrimelProcessDaemon : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    static constexpr int PassIntervalMs = 500;

    explicit TavrimelProcessDaemon(QObject *parent = nullptr);
    // With another process control (tests).
    TavrimelProcessDaemon(std::shared_ptr<IKivProcessControl> control, QObject *parent);
    ~TavrimelProcessDaemon() override;

    // Call before start.
    void setTimings(const KivSupervisionTimings &timings);
    TavrimelPlatformProcessMgr *processManager() const { return processMgr.get(); }
    TavrimelPlatformServiceMgr *serviceManager() const { return serviceMgr.get(); }
    // Where a service that cannot run as one is told.
    KivServiceListNotice *serviceListNotices() { return &listNotice; }

public slots:
    void restartDesktopCapturer();
    void restartDaemonService();
    void loadConfig();
    // One pass at once, without waiting for the next turn.
    void checkProcess();

protected:
    void onStart() override;
    void onStop() override;
    void onRunningElapsed(int *sleepMs) override;

private:
    std::unique_ptr<TavrimelPlatformServiceMgr> serviceMgr;
    std::unique_ptr<TavrimelPlatformProcessMgr> processMgr;
    KivServiceListNotice listNotice;
    // When the last check ran, on the runner's clock.
    qint64 lastCheckMs = 0;
};
