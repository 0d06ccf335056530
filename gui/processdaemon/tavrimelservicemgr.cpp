/*
 * Holds the list of services and runs the passes over it, while the platform class does the work
 * on each entry. Unlike the process manager it keeps listMutex for the whole pass, so the other
 * public calls here that use the list wait for it. The platform methods called from here run under
 * that lock and must not call back into a method that takes it, since the mutex is not recursive.
 */
#include "processdaemon/tavrimelservicemgr.h"

#include "processdaemon/kivresourcelimits.h"

#include "kivqtlogger.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "utility/qprocessex.h"

#include <QMutexLocker>

using namespace KivQtCommonLib;

TavrimelServiceMgr::TavrimelServiceMgr(QObject *parent) : QObject(parent) {}

TavrimelServiceMgr::~TavrimelServiceMgr() = default;

// The first entry of a name wins. A service that needs reinstalling is only uninstalled here;
// putting it back is left to a pass.
void TavrimelServiceMgr::appendService(const KivServiceInfo &info)
{
    QMutexLocker locker(&listMutex);
    if (services.contains(info.serviceName))
        return;
    KivServiceInfo &added = services.insert(info.serviceName, info).value();
    if (needReinstall(added))
        uninstallService(added.serviceName);
}

void TavrimelServiceMgr::clearServices()
{
    QMutexLocker locker(&listMutex);
    services.clear();
}

void TavrimelServiceMgr::checkServices()
{
    QMutexLocker locker(&listMutex);
    if (services.isEmpty())
        return;
    // Read once before the loop, so all entries of a pass are judged on the same reading.
    getSystemServiceInfos();
    for (KivServiceInfo &info : services) {
        if (wait.stopRequested())
            break;
        ensureServiceRunning(info);
    }
    // Removed after the loop, because taking entries out of the map while it is walked would break
    // the iteration.
    for (const KivUnservedService &entry : qAsConst(unserved)) {
        if (entry.runsAsChild)
            services.remove(entry.service.serviceName);
    }
}

// Takes no lock: the pass that calls it already holds listMutex.
void TavrimelServiceMgr::reportUnserved(const KivServiceInfo &info, const QString &managerPath, bool runsAsChild)
{
    unserved.append({info, managerPath, runsAsChild});
}

// The swap empties the stored list, so each report is handed out once.
QList<KivUnservedService> TavrimelServiceMgr::takeUnserved()
{
    QMutexLocker locker(&listMutex);
    QList<KivUnservedService> taken;
    taken.swap(unserved);
    return taken;
}

void TavrimelServiceMgr::stopAllServices()
{
    QMutexLocker locker(&listMutex);
    for (KivServiceInfo &info : services)
        stopService(info);
}

void TavrimelServiceMgr::setTimings(const KivSupervisionTimings &timings)
{
    QMutexLocker locker(&listMutex);
    times = timings;
}

QList<KivServiceInfo> TavrimelServiceMgr::serviceList() const
{
    QMutexLocker locker(&listMutex);
    QList<KivServiceInfo> list;
    for (const KivServiceInfo &info : services) {
        list.append(info);
        // Copying leaves the pid out, so it is set separately.
        list.last().process.pid = info.process.pid;
    }
    return list;
}

// 5 gives "ERROR_ACCESS_DENIED Code:5"; an unlisted number gets the fallback name but keeps its
// number.
QString TavrimelServiceMgr::errorText(int code)
{
    static const QMap<int, QString> names{{5, QStringLiteral("ERROR_ACCESS_DENIED")},
                                          {6, QStringLiteral("ERROR_INVALID_HANDLE")},
                                          {87, QStringLiteral("ERROR_INVALID_PARAMETER")},
                                          {124, QStringLiteral("ERROR_INVALID_LEVEL")},
                                          {234, QStringLiteral("ERROR_MORE_DATA")},
                                          {1115, QStringLiteral("ERROR_SHUTDOWN_IN_PROGRESS")}};
    return QStringLiteral("%1 Code:%2").arg(names.value(code, QStringLiteral("ERROR_QTHER"))).arg(code);
}

// The heartbeat is looked up by process name, not service name. No CPU figure is taken here. The
// method only judges; stopping is up to the caller.
bool TavrimelServiceMgr::needRestartService(KivServiceInfo &info)
{
    const QString &name = info.serviceName;
    const KivProcessInfo &process = info.process;
    if (!QtSharedMemoryHeartBeatChecker::CheckHeartBeat(process.processName, times.serviceHeartBeatLimitSec)) {
        KIV_LOG_WARN(QStringLiteral("service[%1] heartbeat timeout need restart").arg(name));
        return true;
    }
    const KivResourceFigures figures{QProcessEx::GetProcessCurrentMemory(process.pid),
                                     QProcessEx::GetProcessHandleCnt(process.pid),
                                     QProcessEx::GetProcessCntThreadsByPid(process.pid)};
    return exceedsResourceLimits(QStringLiteral("service"), name, process, figures);
}
