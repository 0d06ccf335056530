/*
 * Starts programs with fork and exec, watches them and ends them. start learns of a failed exec
 * over a pipe and otherwise enters the child's id in a set guarded by the mutex. Later looks at
 * that id go through collectLocked, which reaps the child once it has ended and drops it from the
 * set; ids outside the set are looked up in the process table. An id in the set cannot have been
 * reused, so endChild signals it directly, while signalProcess asks for the start mark as well.
 */
#include "processdaemon/platform/kivprocesscontrol_linux.h"

#include "platform/processtable.h"

#include "kivqtlogger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace KivQtCommonLib;

namespace {

constexpr int CollectPollMs = 5;
constexpr qint64 HundredNsPerSecond = 10000000;

// Everything the child needs between fork and exec, prepared before the fork: the child of a
// threaded program may only make plain system calls.
struct ExecPlan
{
    QByteArray path;
    QList<QByteArray> arguments;
    std::vector<char *> argv;
    int maxDescriptor = 0;

    ExecPlan(const QString &program, const QStringList &args)
        : path(QFile::encodeName(program))
    {
        arguments.append(path);
        for (const QString &argument : args)
            arguments.append(argument.toLocal8Bit());
        // The pointers lead into the buffers of arguments, so they are taken once the list is
        // complete, and the list must not change afterwards.
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        rlimit limit {};
        // Bounds the close loop used when close_range fails: at most 1048576, or 65536 when the
        // limit is unlimited or cannot be read.
        maxDescriptor = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? int(qMin<rlim_t>(limit.rlim_cur, 1 << 20))
                            : 65536;
    }
};

void closeDescriptorsAbove2Except(int keep, int maxDescriptor)
{
    const auto closeRange = [maxDescriptor](unsigned first, unsigned last) {
        if (first > last)
            return;
        if (::syscall(SYS_close_range, first, last, 0) == 0)
            return;
        for (unsigned fd = first; fd <= last && fd < unsigned(maxDescriptor); ++fd)
            ::close(int(fd));
    };
    // With keep at 3 the first range would be 3 to 2 and is skipped; with keep at 5 the ranges are
    // 3 to 4 and 6 upwards.
    closeRange(3, unsigned(keep) - 1);
    closeRange(unsigned(keep) + 1, ~0U);
}

[[noreturn]] void execChild(const ExecPlan &plan, int errorPipe, IKivProcessControl::Lifetime lifetime,
                            pid_t parent)
{
    if (lifetime == IKivProcessControl::Lifetime::EndsWithStarter) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The starter may have ended before the prctl took effect, and then no death signal would
        // come; a changed parent id shows this.
        if (::getppid() != parent)
            ::_exit(127);
    } else {
        // Out of our process group: a Ctrl-C meant for the desktop program does not reach a service.
        ::setsid();
    }
    // Start with the defaults: ignored signals and the starting thread's mask would be inherited.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            ::sigaction(signal, &standard, nullptr);
    }
    // Unblocked only after the handlers are reset, so that a signal that was held back cannot run
    // one of the starter's handlers in the child.
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // The error pipe stays open to report a failed exec; its close-on-exec flag closes it when the
    // exec succeeds.
    closeDescriptorsAbove2Except(errorPipe, plan.maxDescriptor);

    ::execv(plan.path.constData(), plan.argv.data());
    const int error = errno;
    while (::write(errorPipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// The exec error the child reported, or 0 when the pipe closed on a successful exec.
int readExecError(int fd)
{
    int error = 0;
    ssize_t n;
    do {
        n = ::read(fd, &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    // A whole int is the child's errno; end of file without data gives 0.
    return n == ssize_t(sizeof error) ? error : 0;
}

// Read once: asking each time reads a file under /sys for every sample of every child.
qint64 processorsOnline()
{
    // sysconf gives -1 on failure; the lower bound of 1 keeps the division in sample valid.
    static const qint64 processors = qMax(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
    return processors;
}

qint64 steadyClock100ns()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // 3 s and 250 ns give 30000002.
    return qint64(now.tv_sec) * HundredNsPerSecond + now.tv_nsec / 100;
}

QString endedText(qint64 pid, int status)
{
    if (WIFSIGNALED(status))
        return QStringLiteral("child[pid:%1] ended by signal %2%3")
            .arg(pid)
            .arg(WTERMSIG(status))
            .arg(WCOREDUMP(status) ? QStringLiteral(" (core dumped)") : QString());
    return QStringLiteral("child[pid:%1] exited with code %2").arg(pid).arg(WEXITSTATUS(status));
}

} // namespace

KivLinuxProcessControl::KivLinuxProcessControl() = default;

KivLinuxProcessControl::~KivLinuxProcessControl() = default;

bool KivLinuxProcessControl::start(const QString &program, const QStringList &arguments, Lifetime lifetime,
                                   qint64 *pid, QString *error)
{
    *pid = 0;
    if (!QDir::isAbsolutePath(program)) {
        *error = QStringLiteral("not an absolute path");
        return false;
    }
    const ExecPlan plan(program, arguments);
    int errorPipe[2];
    // With the flag set at creation, a program started by another thread at the same moment does
    // not keep the write end open past its exec and hold up the read below.
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0)
        execChild(plan, errorPipe[1], lifetime, parent);
    // Saved before close, which may change errno. Our copy of the write end must be closed before
    // the read, or the read would never see the end of the pipe.
    const int forkError = errno;
    ::close(errorPipe[1]);
    if (child < 0) {
        ::close(errorPipe[0]);
        *error = QString::fromLocal8Bit(std::strerror(forkError));
        return false;
    }
    // Blocks until the child reports an error or its end of the pipe closes.
    const int execError = readExecError(errorPipe[0]);
    ::close(errorPipe[0]);
    // A child whose exec failed is reaped here and never enters the set, so it leaves no zombie.
    if (execError != 0) {
        ::waitpid(child, nullptr, 0);
        *error = QString::fromLocal8Bit(std::strerror(execError));
        return false;
    }
    QMutexLocker locker(&mutex);
    children.insert(child);
    *pid = child;
    return true;
}

KivLinuxProcessControl::ChildState KivLinuxProcessControl::collectLocked(qint64 pid)
{
    if (!children.contains(pid))
        return ChildState::NotOurs;
    pid_t result;
    int status = 0;
    do {
        result = ::waitpid(pid_t(pid), &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // 0 means that the child has not ended. The child's id or an error both lead on to removal:
    // once the child is reaped the system may reuse its id, so it must not stay in the set.
    if (result == 0)
        return ChildState::Running;
    children.remove(pid);
    // How a child ended tells a crash from a stop that supervision asked for.
    if (result == pid_t(pid))
        KIV_LOG_WARN(endedText(pid, status));
    return ChildState::Ended;
}

KivLinuxProcessControl::ChildState KivLinuxProcessControl::collect(qint64 pid)
{
    QMutexLocker locker(&mutex);
    return collectLocked(pid);
}

bool KivLinuxProcessControl::isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    switch (collect(pid)) {
    case ChildState::Running:
        return true;
    case ChildState::Ended:
        return false;
    case ChildState::NotOurs:
        break;
    }
    Platform::ProcessEntry entry;
    return Platform::processEntry(pid, &entry);
}

qint64 KivLinuxProcessControl::startMark(qint64 pid)
{
    Platform::ProcessStat stat;
    // isRunning comes first because it reaps a child that has ended, so no mark is read from its
    // leftover entry.
    return isRunning(pid) && Platform::processStat(pid, &stat) ? stat.startTicks : 0;
}

QString KivLinuxProcessControl::executablePath(qint64 pid) { return Platform::processExecutablePath(pid); }

bool KivLinuxProcessControl::sample(qint64 pid, KivProcessCounters *counters, bool withDescriptors)
{
    Platform::ProcessStat stat;
    if (!isRunning(pid) || !Platform::processStat(pid, &stat))
        return false;
    // At 100 ticks per second a tick is 100000 units, so 400 ticks on 4 processors give 10000000,
    // one second of the whole machine.
    counters->processTime = stat.cpuTicks * (HundredNsPerSecond / Platform::clockTicksPerSecond()) / processorsOnline();
    counters->systemTime = steadyClock100ns();
    counters->residentBytes = stat.residentBytes;
    counters->openDescriptors = withDescriptors ? Platform::processOpenFileCount(pid) : 0;
    counters->threads = stat.threads;
    return true;
}

QHash<QString, QList<qint64>> KivLinuxProcessControl::processesRunning(const QSet<QString> &executables)
{
    QHash<QString, QList<qint64>> found = executableProcesses.find(executables);
    const auto othersOf = [](qint64 pid) { return !Platform::isProcessOfCurrentUser(pid); };
    for (QList<qint64> &pids : found)
        pids.erase(std::remove_if(pids.begin(), pids.end(), othersOf), pids.end());
    return found;
}

bool KivLinuxProcessControl::endChild(qint64 pid, int waitMs)
{
    {
        QMutexLocker locker(&mutex);
        switch (collectLocked(pid)) {
        case ChildState::NotOurs:
            // isRunning takes the same mutex, which is not recursive, so keeping the lock here
            // would deadlock.
            locker.unlock();
            return !isRunning(pid);
        case ChildState::Ended:
            return true;
        // The lock is held from the look to the kill, so no other thread can reap the child in
        // between and free its id.
        case ChildState::Running:
            // Not collected yet, so the id is still this child's.
            ::kill(pid_t(pid), SIGKILL);
            break;
        }
    }
    QElapsedTimer clock;
    clock.start();
    // Each look takes the lock only briefly, so other calls get through during the wait. Even with
    // waitMs at 0 the child is looked at once after the kill, and a child reaped by another thread
    // meanwhile counts as gone.
    for (;;) {
        if (collect(pid) != ChildState::Running)
            return true;
        if (clock.elapsed() >= waitMs)
            return false;
        QThread::msleep(CollectPollMs);
    }
}

bool KivLinuxProcessControl::signalProcess(qint64 pid, qint64 mark, EndSignal signal)
{
    // startMark answers 0 for a process that is gone, so a mark of 0 would match a missing process
    // below.
    if (pid <= 0 || mark == 0)
        return false;
    // The descriptor pins one process: when its start mark is still the expected one after the
    // open, the signal cannot reach a later process that took the id.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (pidfd < 0)
        return false;
    bool sent = false;
    if (startMark(pid) == mark) {
        const int number = signal == EndSignal::Kill ? SIGKILL : SIGTERM;
        sent = ::syscall(SYS_pidfd_send_signal, pidfd, number, nullptr, 0) == 0;
    }
    ::close(pidfd);
    return sent;
}
