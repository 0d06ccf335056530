/*
 * Supervises a map of programs in passes: a pass copies the listed entries, visits them one by
 * one, and writes pid, start state and failure count back to those still listed. Because it works
 * on the copy, other threads can append to, clear or read the list during a slow start or kill.
 * passMutex admits one pass or stop of all at a time, listMutex guards the map, and where both are
 * taken passMutex comes first. Restart requests are flags that the next pass picks up. A restart
 * takes two passes: one ends the program and leaves pid 0, a later one starts it.
 */
#include "processdaemon/tavrimelprocessmgr.h"

#include "processdaemon/kivresourcelimits.h"
#include "processdaemon/kivsupervisioncrashnotice.h"

#include "kivqtlogger.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "utility/qprocessex.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>

using namespace KivQtCommonLib;

namespace {

// 1024 * 1024, used for the debug line of needRestartProcess: 3145728 bytes are logged as 3.00M.
constexpr qint64 BytesPerMb = 1048576;

// Ignores case by raising both sides, so a listed "desktopcapturer" matches "DesktopCapturer".
bool containsWord(const QString &name, const QString &word) { return name.toUpper().contains(word.toUpper()); }

} // namespace

#ifdef Q_OS_WIN
const QString TavrimelProcessMgr::ExecutableSuffix = QStringLiteral(".exe");
#else
const QString TavrimelProcessMgr::ExecutableSuffix;
#endif
const QString TavrimelProcessMgr::ParentHeartBeatName = QStringLiteral("TavrimelHub");

TavrimelProcessMgr::TavrimelProcessMgr(QObject *parent)
    : QObject(parent)
{
}

TavrimelProcessMgr::~TavrimelProcessMgr() = default;

// The process name is the key, and the first entry of a name wins: a second one is dropped whole,
// even when its path or limits differ.
void TavrimelProcessMgr::appendProcess(const KivProcessInfo &info)
{
    QMutexLocker locker(&listMutex);
    if (processes.contains(info.processName))
        return;
    processes.insert(info.processName, info);
    QtSharedMemoryHeartBeatChecker::AppendHeartBeatChecker(info.processName);
}

// Ends no child. A pass that is under way finishes on its own copy, and storePassEntries then
// skips the names that are gone.
void TavrimelProcessMgr::clearProcesses()
{
    QMutexLocker locker(&listMutex);
    processes.clear();
}

// Copying an entry leaves its pid out, so the pid is set by hand afterwards; without that every
// entry would look stopped and be started a second time.
void TavrimelProcessMgr::takePassEntries()
{
    QMutexLocker locker(&listMutex);
    passEntries.clear();
    for (auto it = processes.cbegin(); it != processes.cend(); ++it)
        passEntries.insert(it.key(), it.value()).value().pid = it.value().pid;
}

// Only the three fields a pass changes are written, and an entry removed meanwhile is not put back
// into the list.
void TavrimelProcessMgr::storePassEntries()
{
    QMutexLocker locker(&listMutex);
    for (auto it = passEntries.cbegin(); it != passEntries.cend(); ++it) {
        const auto listed = processes.find(it.key());
        if (listed == processes.end())
            continue;
        listed->pid = it->pid;
        listed->started = it->started;
        listed->failedStartCount = it->failedStartCount;
    }
    passEntries.clear();
}

void TavrimelProcessMgr::checkProcesses()
{
    // Held for the whole pass, so stopAllProcesses and setTimings wait until it has ended.
    QMutexLocker pass(&passMutex);
    // Taken at the start, so that a request made while a pass runs is left for the next one.
    passRestartDaemon = restartDaemonRequested.exchange(false);
    passRestartCapturer = restartCapturerRequested.exchange(false);
    takePassEntries();
    // The hook comes after the copy, so an override can already reach the entries through
    // processMap.
    onPassBegin();
    for (KivProcessInfo &info : passEntries) {
        // A stop request is noticed between two entries; the rest stay unvisited, but what was
        // learnt so far is still stored.
        if (wait.stopRequested())
            break;
        checkProcessInstances(info);
    }
    // A request that no entry matched ends with this pass instead of hitting a program listed
    // later.
    passRestartDaemon = false;
    passRestartCapturer = false;
    storePassEntries();
}

// Does not look at the stop request, which may well be set by now: every listed entry has to be
// visited.
void TavrimelProcessMgr::stopAllProcesses()
{
    QMutexLocker pass(&passMutex);
    takePassEntries();
    for (KivProcessInfo &info : passEntries)
        stopProcess(info);
    storePassEntries();
}

// Only sets a flag, so it returns at once from any thread; several requests before the next pass
// count as one.
void TavrimelProcessMgr::requestRestartDaemonService()
{
    KIV_LOG_DEBUG(QStringLiteral("TavrimelProcessMgr need restartDaemonService"));
    restartDaemonRequested = true;
}

void TavrimelProcessMgr::requestRestartDesktopCapturer()
{
    KIV_LOG_DEBUG(QStringLiteral("TavrimelProcessMgr need restartDesktopCapturer"));
    restartCapturerRequested = true;
}

bool TavrimelProcessMgr::terminalProcessById(qint64 pid)
{
    const bool ok = QProcessEx::KillProcessByPid(pid, times.killWaitMs);
    KIV_LOG_WARN(QStringLiteral("terminalProcessById[pid:%1][%2]")
                     .arg(pid)
                     .arg(ok ? QStringLiteral("succeed") : QStringLiteral("failed")));
    return ok;
}

// Takes the mutexes in the same order as a pass does; the reverse order could deadlock with it.
void TavrimelProcessMgr::setTimings(const KivSupervisionTimings &timings)
{
    // Passes read the timings without the list lock.
    QMutexLocker pass(&passMutex);
    QMutexLocker locker(&listMutex);
    times = timings;
}

QList<KivProcessInfo> TavrimelProcessMgr::processList() const
{
    QMutexLocker locker(&listMutex);
    QList<KivProcessInfo> list;
    for (const KivProcessInfo &info : processes) {
        list.append(info);
        // The copy constructor leaves the pid out; a look at the list wants it.
        list.last().pid = info.pid;
    }
    return list;
}

// The daemon test comes first, so a name holding both words gives 2001. "DesktopCapturer" gives
// 2002, and a name with neither word 2000.
int TavrimelProcessMgr::crashCodeFor(const QString &processName)
{
    const QString name = processName.toLower();
    if (name.contains(QLatin1String("daemon")))
        return 2001;
    if (name.contains(QLatin1String("capturer")))
        return 2002;
    return 2000;
}

QStringList TavrimelProcessMgr::childArguments()
{
    return {QStringLiteral("-e"), QStringLiteral("%1:%2").arg(QStringLiteral("-ptavrimel:"), ParentHeartBeatName)};
}

// A running entry is cleared of stray copies and then judged; any other is started. The two
// branches never meet in one pass, so a program stopped here is started by a later pass at the
// earliest.
void TavrimelProcessMgr::checkProcessInstances(KivProcessInfo &info)
{
    if (info.pid > 0 && info.started && isProcessRunning(info)) {
        // One pass that finds the program running breaks the row of failures, so the crash notice
        // counts consecutive failed starts only.
        info.failedStartCount = 0;
        const QList<qint64> copies = findProcessCopies(info);
        for (qint64 pid : copies) {
            if (pid == info.pid)
                continue;
            KIV_LOG_WARN(QStringLiteral("find redundant process [pid:%1][pname:%2]").arg(pid).arg(info.processName));
            terminalProcessById(pid);
        }
        if (needRestartProcess(info))
            stopProcess(info);
        return;
    }
    // The old pid is forgotten before the start, because the system may give that number to an
    // unrelated process.
    info.pid = 0;
    info.started = false;
    KIV_LOG_INFO(QStringLiteral("process[%1] is not running , try start process").arg(info.processName));
    if (!startProcess(info))
        countFailedStart(info);
}

// The count is raised before the comparison: with a limit of 10, the tenth failure is still silent
// and the eleventh raises the notice.
void TavrimelProcessMgr::countFailedStart(KivProcessInfo &info)
{
    ++info.failedStartCount;
    if (info.failedStartCount > CrashNoticeFailureLimit && !crashNoticeRaised) {
        // A listed program failed to start more than ten times in a row; at most once per manager.
        crashNoticeRaised = true;
        raiseSupervisionCrashNotice(crashCodeFor(info.processName));
    }
}

// On failure pid is 0 and started is false, which is what makes the next pass try again. The
// heartbeat checker is reset after a successful start only.
bool TavrimelProcessMgr::startProcess(KivProcessInfo &info)
{
    // An empty name points at the application folder itself, which is no program either.
    if (info.processName.isEmpty() || !QFileInfo(info.exePath).isFile()) {
        KIV_LOG_ERROR(QStringLiteral("startProcess[%1] failed: [%2]file is not exist").arg(info.processName, info.exePath));
        info.pid = 0;
        return false;
    }
    info.started = startWinProcess(info.exePath, childArguments(), &info.pid);
    if (!info.started) {
        info.pid = 0;
        return false;
    }
    QtSharedMemoryHeartBeatChecker::ResetHeartBeatChecker(info.processName);
    return true;
}

bool TavrimelProcessMgr::startWinProcess(const QString &program, const QStringList &arguments, qint64 *pid)
{
    return QProcess::startDetached(program, arguments, QString(), pid);
}

// After a failure the pid is kept, so the next pass still finds the program running and judges it
// again. After a success pid 0 alone marks the entry as stopped; started is left as it was.
bool TavrimelProcessMgr::stopProcess(KivProcessInfo &info)
{
    const qint64 pid = info.pid;
    const bool ok = terminalProcessById(pid);
    if (ok)
        info.pid = 0;
    KIV_LOG_WARN(QStringLiteral("stopProcess[%1][pid:%2] %3")
                     .arg(info.processName)
                     .arg(pid)
                     .arg(ok ? QStringLiteral("succeed") : QStringLiteral("failed")));
    return ok;
}

bool TavrimelProcessMgr::isProcessRunning(const KivProcessInfo &info)
{
    return QProcessEx::GetStateByPid(info.pid) == QProcessEx::ProcessRunning;
}

// The image name alone would also match another program of that name elsewhere; the table
// gives resolved paths.
QList<qint64> TavrimelProcessMgr::findProcessCopies(const KivProcessInfo &info)
{
    // Links are resolved first, since the comparison below is on exact paths. A file that does not
    // exist gives an empty path and thus no copies.
    const QString executable = QFileInfo(info.exePath).canonicalFilePath();
    QList<qint64> copies;
    if (executable.isEmpty())
        return copies;
    for (qint64 pid : QProcessEx::GetPidByProcessName(QFileInfo(executable).fileName())) {
        if (QProcessEx::GetProcessPathByPid(pid) == executable)
            copies.append(pid);
    }
    return copies;
}

// Goes from restart requests to heartbeat to figures, and the first reason found ends the check. A
// request is used up by the first matching entry, so with two matching names just one restarts.
bool TavrimelProcessMgr::needRestartProcess(KivProcessInfo &info)
{
    const QString &name = info.processName;
    if (passRestartCapturer && containsWord(name, QStringLiteral("DesktopCapturer"))) {
        KIV_LOG_WARN(QStringLiteral("process[%1] need restart by screen changed").arg(name));
        passRestartCapturer = false;
        return true;
    }
    if (passRestartDaemon && containsWord(name, QStringLiteral("DaemonService"))) {
        KIV_LOG_WARN(QStringLiteral("process[%1] need restart by command").arg(name));
        passRestartDaemon = false;
        return true;
    }
    if (!QtSharedMemoryHeartBeatChecker::CheckHeartBeat(name, times.childHeartBeatLimitSec)) {
        KIV_LOG_WARN(QStringLiteral("process[%1] heartbeat timeout need restart").arg(name));
        return true;
    }
    // Without a sample there is nothing to hold against the limits, so the program keeps running.
    const KivProcessStatusInfo *status = sampleProcessStatus(info.pid);
    if (!status)
        return false;
    const double cpu = status->cpuAverage();
    // A limit of 0 or less switches the check off, and the average must be above the limit: with a
    // limit of 50, exactly 50 passes and 50.5 restarts.
    if (info.limitCpu > 0 && cpu > info.limitCpu) {
        KIV_LOG_WARN(QStringLiteral("process[%1] current cpu occupancy[%2%] out of limit[%3%] need restart")
                         .arg(name)
                         .arg(cpu)
                         .arg(info.limitCpu));
        return true;
    }
    const KivResourceFigures figures{status->getMemory(), status->getHandleCount(), status->getThreadCount()};
    if (exceedsResourceLimits(QStringLiteral("process"), name, info, figures))
        return true;
    KIV_LOG_DEBUG(QStringLiteral("process[%1] cpu occupancy[%2%], memory[%3M], thread count[%4], handle count[%5]")
                      .arg(name)
                      .arg(cpu, 0, 'f', 2)
                      .arg(double(status->getMemory()) / BytesPerMb, 0, 'f', 2)
                      .arg(status->getThreadCount())
                      .arg(status->getHandleCount()));
    return false;
}
