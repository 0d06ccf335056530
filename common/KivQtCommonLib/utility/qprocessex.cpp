/*
 * Runs a program through QProcess and answers questions about processes in general from the
 * Platform process table. An instance remembers the pid of the program it last saw running, so
 * ProcessId and State still have something to go by after QProcess has dropped its own. The static
 * methods take a pid or a name and need no instance. Both kill methods ask MayEndProcess before
 * they end anything.
 */
#include "utility/qprocessex.h"

#include "platform/processtable.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace KivQtCommonLib;

QProcessEx::QProcessEx()
{
    QObject::connect(&process, &QProcess::started, &process, [this] { rememberPid(); });
}

QProcessEx::~QProcessEx() = default;

void QProcessEx::Start(const QString &program)
{
    // Quotes keep spaces together: "/opt/my app/run" -v, with the quotes, gives that path as the
    // program and -v as its argument. A blank command starts nothing.
    QStringList arguments = QProcess::splitCommand(program);
    if (arguments.isEmpty())
        return;
    const QString executable = arguments.takeFirst();
    Start(executable, arguments);
}

void QProcessEx::Start(const QString &program, const QStringList &arguments)
{
    process.start(program, arguments, QIODevice::ReadWrite);
    // Takes the pid at once if the process is already running here; otherwise the started signal
    // does it later.
    rememberPid();
}

// On Linux a start that fails still forks a child for a moment; only a program that has
// started counts as the last started process.
void QProcessEx::rememberPid()
{
    if (process.state() == QProcess::Running && process.processId())
        pid = process.processId();
}

qint64 QProcessEx::ProcessId()
{
    rememberPid();
    // QProcess reports 0 when nothing is running, and then the remembered pid is returned.
    return process.processId() ? process.processId() : pid;
}

// Looks the remembered pid up in the process table instead of asking QProcess for its state.
QProcessEx::ProcessState QProcessEx::State() { return GetStateByPid(pid); }

bool QProcessEx::WaitForStarted(int ms) { return process.waitForStarted(ms); }

bool QProcessEx::WaitForFinished(int ms) { return process.waitForFinished(ms); }

void QProcessEx::Close() { process.close(); }

qint64 QProcessEx::GetCurrentPid() { return Platform::currentProcessId(); }

bool QProcessEx::ExitCurrentProcess()
{
    // quit just tells the event loop to end, so the code after it still runs.
    QCoreApplication::quit();
    return true;
}

void QProcessEx::RestartCurrentProcess()
{
    // The new instance starts before this one has ended, so both exist for a moment, and it gets
    // no arguments.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    QCoreApplication::quit();
}

bool QProcessEx::StartDetached(const QString &program)
{
    QStringList arguments = QProcess::splitCommand(program);
    if (arguments.isEmpty())
        return false;
    const QString executable = arguments.takeFirst();
    return QProcess::startDetached(executable, arguments);
}

QList<qint64> QProcessEx::GetPidByProcessName(const QString &name)
{
    QList<qint64> pids;
    const QList<Platform::ProcessEntry> entries = Platform::processSnapshot();
    for (const Platform::ProcessEntry &entry : entries) {
        // The whole name must match, including case.
        if (entry.exeName == name)
            pids.append(entry.pid);
    }
    return pids;
}

QString QProcessEx::GetProcessNameByPid(qint64 pid)
{
    Platform::ProcessEntry entry;
    return Platform::processEntry(pid, &entry) ? entry.exeName : QString();
}

QString QProcessEx::GetProcessPathByPid(qint64 pid) { return Platform::processExecutablePath(pid); }

QProcessEx::ProcessState QProcessEx::GetStateByPid(qint64 pid)
{
    Platform::ProcessEntry entry;
    return Platform::processEntry(pid, &entry) ? ProcessRunning : ProcessNotRunning;
}

qint64 QProcessEx::GetProcessCntThreadsByPid(qint64 pid)
{
    Platform::ProcessEntry entry;
    return Platform::processEntry(pid, &entry) ? entry.threads : 0;
}

qint64 QProcessEx::GetProcessCurrentMemory(qint64 pid) { return Platform::processResidentBytes(pid); }

qint64 QProcessEx::GetProcessHandleCnt(qint64 pid) { return Platform::processOpenFileCount(pid); }

// The process must belong to the current user and also be either a direct child or a program from
// our own folder. With ours at /opt/app/main, /opt/app/helper passes but /opt/app/bin/tool does
// not, unless we started it. A process whose path can't be found is refused.
bool QProcessEx::MayEndProcess(qint64 pid)
{
    if (!Platform::isProcessOfCurrentUser(pid))
        return false;
    const qint64 self = Platform::currentProcessId();
    if (Platform::parentProcessId(pid) == self)
        return true;
    const QString path = Platform::processExecutablePath(pid);
    return !path.isEmpty()
           && QFileInfo(path).absolutePath() == QFileInfo(Platform::processExecutablePath(self)).absolutePath();
}

bool QProcessEx::KillProcessByName(const QString &name, int waitMs)
{
    QList<qint64> targets;
    const QList<qint64> pids = GetPidByProcessName(name);
    for (qint64 pid : pids) {
        // Another program may share the name; processes that may not be ended are left out and
        // keep running.
        if (MayEndProcess(pid))
            targets.append(pid);
    }
    return Platform::killProcesses(targets, waitMs);
}

bool QProcessEx::KillProcessByPid(qint64 pid, int waitMs)
{
    // A process that is already gone counts as success. This comes before MayEndProcess, which has
    // no owner or path to go by for such a pid.
    if (GetStateByPid(pid) == ProcessNotRunning)
        return true;
    if (!MayEndProcess(pid))
        return false;
    return Platform::killProcesses({pid}, waitMs);
}
