/*
 * Keeps the configured services installed and running on top of KivUserServiceRegistry. A pass
 * first reads the registry with getSystemServiceInfos(); ensureServiceRunning() then compares each
 * service with that reading and installs, reinstalls, starts or stops it. When the reading failed,
 * serveWithoutRegistry() takes over and hands the service on through reportUnserved(). After
 * registry calls logUnusableRegistry() looks at the last error, so it has to run before another
 * call replaces it.
 */
#include "processdaemon/tavrimellinuxservicemgr.h"

#include "kivqtlogger.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "utility/qprocessex.h"

#include <QElapsedTimer>
#include <QMutexLocker>

using namespace KivQtCommonLib;

namespace {

QString outcome(bool ok) { return ok ? QStringLiteral("succeed") : QStringLiteral("failed"); }

} // namespace

// The pointer is copied, not moved, because the registry needs it as well. The wait object is a
// base class member, so it exists before the registry and outlives it.
TavrimelLinuxServiceMgr::TavrimelLinuxServiceMgr(QObject *parent, std::shared_ptr<IKivProcessControl> control,
                                                 const QString &registryPath)
    : TavrimelServiceMgr(parent), control(control), services(control, &wait, registryPath)
{
}

TavrimelLinuxServiceMgr::~TavrimelLinuxServiceMgr() = default;

// The registry keeps its own copy of the wait times, so setting them in the base class alone would
// leave it on the old ones.
void TavrimelLinuxServiceMgr::setTimings(const KivSupervisionTimings &timings)
{
    TavrimelServiceMgr::setTimings(timings);
    services.setTimings(timings);
}

void TavrimelLinuxServiceMgr::logUnusableRegistry()
{
    // Any other outcome means the file was usable, so both memories are cleared and a later
    // failure is reported afresh, even with the same cause.
    if (services.lastError() != KivUserServiceRegistry::AccessDenied) {
        toldProblem.clear();
        leftRunning.clear();
        return;
    }
    const QString problem = services.unusableReason();
    if (problem == toldProblem)
        return;
    toldProblem = problem;
    KIV_LOG_ERROR(QStringLiteral("CheckProcessStatus::getSystemServiceInfos failed : open SCM failed [%1][%2]")
                      .arg(services.registryPath(), problem));
}

void TavrimelLinuxServiceMgr::getSystemServiceInfos()
{
    registryRead = services.enumerate(&serviceStatuses);
    logUnusableRegistry();
    if (registryRead) {
        KIV_LOG_DEBUG(QStringLiteral("CheckProcessStatus::getSystemServiceInfos success [service count\uFF1A%1]")
                          .arg(serviceStatuses.size()));
        return;
    }
    serviceStatuses.clear();
}

void TavrimelLinuxServiceMgr::serveWithoutRegistry(KivServiceInfo &info)
{
    const QString &program = info.process.exePath;
    // A pid from an earlier pass can no longer be checked against the registry, so it is
    // forgotten.
    info.process.pid = 0;
    info.process.started = false;
    if (control->processesRunning({program}).value(program).isEmpty()) {
        KIV_LOG_WARN(QStringLiteral("service[%1] runs as a child for this start: the service list cannot be read")
                         .arg(info.serviceName));
        // With true the daemon's checkProcess() appends the program to the process manager, which
        // then supervises it as a child. With false, below, it only passes on the notice.
        reportUnserved(info, services.registryPath(), true);
        return;
    }
    // One report per service while the registry stays unreadable; logUnusableRegistry() empties
    // the set once it works again.
    if (leftRunning.contains(info.serviceName))
        return;
    leftRunning.insert(info.serviceName);
    KIV_LOG_WARN(QStringLiteral("service[%1] program[%2] runs already and is left alone: the service list cannot be read")
                     .arg(info.serviceName, program));
    reportUnserved(info, services.registryPath(), false);
}

// Takes one main step per pass: after a stop for a restart, a later pass finds the service stopped
// and starts it. The pid of a started service likewise reaches info only when a later pass has
// read it from the registry.
void TavrimelLinuxServiceMgr::ensureServiceRunning(KivServiceInfo &info)
{
    if (!registryRead) {
        serveWithoutRegistry(info);
        return;
    }
    const KivServiceRecord *found = nullptr;
    for (const KivServiceRecord &record : qAsConst(serviceStatuses)) {
        if (record.name == info.serviceName) {
            found = &record;
            break;
        }
    }
    if (!found) {
        installService(info);
        return;
    }
    if (needReinstall(info)) {
        uninstallService(info.serviceName);
        // With a stop under way the service stays uninstalled; installing would also start it,
        // just when everything is to end.
        if (!wait.stopRequested())
            installService(info);
        return;
    }
    if (found->state == KivServiceState::Stopped) {
        info.process.pid = 0;
        info.process.started = false;
        KIV_LOG_INFO(QStringLiteral("service[%1] is not running , try start service").arg(info.serviceName));
        startService(info);
        return;
    }
    // Pending and paused services count as running too, since load() has found their process
    // alive.
    info.process.pid = found->pid;
    info.process.started = true;
    if (needRestartService(info))
        stopService(info);
}

// Reads the registry again instead of using the pass's list. Example: the record names
// /opt/a/tool, but the application now lies in /opt/b, so the configured path is /opt/b/tool and
// the service is reinstalled. A failed query answers no.
bool TavrimelLinuxServiceMgr::needReinstall(KivServiceInfo &info)
{
    KivServiceRecord record;
    const bool reinstall = services.query(info.serviceName, &record) && record.binaryPath != info.process.exePath;
    logUnusableRegistry();
    KIV_LOG_DEBUG(QStringLiteral("needrestall [%1][%2]")
                      .arg(info.serviceName, reinstall ? QStringLiteral("yes") : QStringLiteral("no")));
    return reinstall;
}

bool TavrimelLinuxServiceMgr::installService(KivServiceInfo &info)
{
    KivServiceRecord record;
    // A service already registered counts as installed and is only started. Creation is tried only
    // when the name is unknown, not when the file is unusable.
    bool ok = services.query(info.serviceName, &record);
    if (!ok && services.lastError() == KivUserServiceRegistry::ServiceDoesNotExist) {
        if (info.displayName.isEmpty())
            info.displayName = info.serviceName;
        record.name = info.serviceName;
        record.displayName = info.displayName;
        record.description = info.description;
        record.binaryPath = info.process.exePath;
        ok = services.create(record);
    }
    logUnusableRegistry();
    KIV_LOG_INFO(QStringLiteral("install service[%1] %2").arg(info.serviceName, outcome(ok)));
    if (ok)
        startService(info);
    return ok;
}

bool TavrimelLinuxServiceMgr::startService(KivServiceInfo &info)
{
    // Heartbeat tracking is reset before the start, so that the new process is not judged by what
    // its predecessor left.
    QtSharedMemoryHeartBeatChecker::ResetHeartBeatChecker(info.process.processName);
    const bool ok = services.start(info.serviceName);
    logUnusableRegistry();
    KIV_LOG_INFO(QStringLiteral("start service[%1][%2]").arg(info.serviceName, outcome(ok)));
    return ok;
}

// Holds the list lock over both halves, so that nobody else holding it meets the service between
// stop and start. If the stop fails, nothing is started.
bool TavrimelLinuxServiceMgr::restartService(KivServiceInfo &info)
{
    QMutexLocker locker(&listMutex);
    return stopService(info) && startService(info);
}

bool TavrimelLinuxServiceMgr::stopService(KivServiceInfo &info)
{
    bool ok = services.stop(info.serviceName);
    if (!ok) {
        logUnusableRegistry();
        // A service that was not active is as good as stopped. For any other failure the process
        // last seen is ended directly, without the registry.
        ok = services.lastError() == KivUserServiceRegistry::ServiceNotActive || endServiceProcess(info);
    }
    KIV_LOG_INFO(QStringLiteral("stop service[%1] %2").arg(info.serviceName, outcome(ok)));
    return ok;
}

// True means that nothing of the service is left to end, including when the pid is gone or now
// runs another program; such a process must not be killed.
bool TavrimelLinuxServiceMgr::endServiceProcess(const KivServiceInfo &info)
{
    const qint64 pid = info.process.pid;
    if (!info.process.started || pid <= 0 || !control->isRunning(pid))
        return true;
    if (control->executablePath(pid) != info.process.exePath)
        return true;
    return QProcessEx::KillProcessByPid(pid, timings().serviceKillWaitMs);
}

bool TavrimelLinuxServiceMgr::uninstallService(const QString &serviceName)
{
    QElapsedTimer clock;
    clock.start();
    KivServiceRecord record;
    // Each round reads the state anew, so a successful stop ends the loop at the next query. A
    // failed one is tried again after a pause, until the removal limit has passed or a stop
    // request cuts the sleep short. An unknown service skips the loop.
    while (services.query(serviceName, &record) && record.state != KivServiceState::Stopped
           && clock.elapsed() < timings().serviceRemovalLimitMs) {
        if (services.stop(serviceName))
            continue;
        if (!wait.sleep(timings().serviceStopWaitHintMs))
            break;
    }
    const bool ok = services.remove(serviceName);
    logUnusableRegistry();
    KIV_LOG_INFO(QStringLiteral("uninstall service[%1] %2").arg(serviceName, outcome(ok)));
    return ok;
}
