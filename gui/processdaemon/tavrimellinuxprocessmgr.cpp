/*
 * Starts, watches and ends supervised child processes through IKivProcessControl. The base class
 * drives the passes and owns the process list; the overrides here answer its questions about
 * single entries. Two caches are kept: statusInfos holds figures per pid across passes, and
 * passProcesses holds one reading of running programs, which onPassBegin() has to drop before each
 * pass.
 */
#include "processdaemon/tavrimellinuxprocessmgr.h"

#include "kivqtlogger.h"

#include <QSet>

TavrimelLinuxProcessMgr::TavrimelLinuxProcessMgr(QObject *parent, std::shared_ptr<IKivProcessControl> control)
    : TavrimelProcessMgr(parent), control(std::move(control))
{
}

TavrimelLinuxProcessMgr::~TavrimelLinuxProcessMgr() = default;

// Succeeds only once the child has been seen running. On failure *pid is 0, so the caller is never
// left with the id of a child that was given up.
bool TavrimelLinuxProcessMgr::startWinProcess(const QString &program, const QStringList &arguments, qint64 *pid)
{
    const QString commandLine = (QStringList(program) + arguments).join(QLatin1Char(' '));
    KIV_LOG_DEBUG(commandLine);
    QString error;
    if (!control->start(program, arguments, IKivProcessControl::Lifetime::EndsWithStarter, pid, &error)) {
        KIV_LOG_ERROR(QStringLiteral("startWinProcess[%1][error:%2] failed: exec failed").arg(commandLine, error));
        *pid = 0;
        return false;
    }
    // Looked at once, then after every step until the budget is spent.
    for (int budget = timings().startWaitBudgetMs;; budget -= timings().startWaitStepMs) {
        if (*pid == 0) {
            KIV_LOG_ERROR(QStringLiteral("startWinProcess[%1] failed: get pid failed").arg(commandLine));
            return false;
        }
        if (control->isRunning(*pid)) {
            KIV_LOG_WARN(QStringLiteral("startWinProcess[%1][%2] succeed").arg(program).arg(*pid));
            return true;
        }
        // A sleep cut short by a stop request counts as a failed start, so the child is ended
        // rather than left half supervised.
        if (budget <= 0 || !wait.sleep(timings().startWaitStepMs))
            return failStart(program, pid);
    }
}

bool TavrimelLinuxProcessMgr::failStart(const QString &program, qint64 *pid)
{
    // Log and endChild() both need the pid, so it is cleared only after them.
    KIV_LOG_ERROR(QStringLiteral("startWinProcess[%1][%2] failed: check status failed").arg(program).arg(*pid));
    control->endChild(*pid, timings().killWaitMs);
    *pid = 0;
    return false;
}

bool TavrimelLinuxProcessMgr::stopProcess(KivProcessInfo &info)
{
    // Copied because the base class gets info by reference below and may change it, while the
    // erase needs the id that was sampled.
    const qint64 pid = info.pid;
    bool gone = control->endChild(pid, timings().killWaitMs);
    if (gone) {
        KIV_LOG_WARN(QStringLiteral("terminateProcess[%1] succeed").arg(pid));
    } else {
        KIV_LOG_ERROR(QStringLiteral("terminateProcess[%1] failed").arg(pid));
        // The base class's way of ending a process is the second try; started is cleared if either
        // one worked.
        gone = TavrimelProcessMgr::stopProcess(info);
    }
    // Dropped even when the process survived, so a process that later gets the same id does not
    // inherit these figures.
    statusInfos.erase(pid);
    // The id may name another process from now on: it no longer counts.
    if (gone)
        info.started = false;
    return gone;
}

// The returned pointer belongs to statusInfos. It holds until stopProcess() erases the pid or a
// later sample finds it no longer listed, so callers must not keep it. A failed reading gives null
// and leaves the earlier figures as they were.
KivProcessStatusInfo *TavrimelLinuxProcessMgr::sampleProcessStatus(qint64 pid)
{
    forgetUnlistedStatuses();
    std::unique_ptr<KivProcessStatusInfo> &status = statusInfos[pid];
    // Made once per pid and then reused, so that updateCpuUsage() meets the same object at each
    // sample.
    if (!status)
        status = std::make_unique<KivProcessStatusInfo>(pid);
    KivProcessCounters counters;
    if (!control->sample(pid, &counters, needsHandleCount(pid)))
        return nullptr;
    status->updateCpuUsage(counters.processTime, counters.systemTime);
    status->setMemory(counters.residentBytes);
    status->setHandleCount(counters.openDescriptors);
    status->setThreadCount(counters.threads);
    return status.get();
}

// The handle count decides nothing without a handle limit, and is shown only in a debug line.
bool TavrimelLinuxProcessMgr::needsHandleCount(qint64 pid)
{
    if (QtLog::isLevelActive(QtLog::LevelDebug))
        return true;
    for (const KivProcessInfo &info : processMap()) {
        if (info.pid == pid && info.limitHandleCount > 0)
            return true;
    }
    return false;
}

void TavrimelLinuxProcessMgr::forgetUnlistedStatuses()
{
    QSet<qint64> listed;
    for (const KivProcessInfo &info : processMap())
        listed.insert(info.pid);
    // Erasing invalidates the iterator, so the loop goes on from the one erase() returns.
    for (auto it = statusInfos.begin(); it != statusInfos.end();)
        it = listed.contains(it->first) ? std::next(it) : statusInfos.erase(it);
}

bool TavrimelLinuxProcessMgr::isProcessRunning(const KivProcessInfo &info) { return control->isRunning(info.pid); }

// Without this reset findProcessCopies() would go on answering from the first pass's reading.
void TavrimelLinuxProcessMgr::onPassBegin() { passProcesses.reset(); }

// Entries run different executables, so one reading serves the whole pass: what one entry
// starts or ends does not change another entry's copies.
QList<qint64> TavrimelLinuxProcessMgr::findProcessCopies(const KivProcessInfo &info)
{
    if (!passProcesses) {
        QSet<QString> executables;
        for (const KivProcessInfo &listed : processMap())
            executables.insert(listed.exePath);
        passProcesses = std::make_unique<QHash<QString, QList<qint64>>>(control->processesRunning(executables));
    }
    // A program with no running process gives an empty list.
    return passProcesses->value(info.exePath);
}
