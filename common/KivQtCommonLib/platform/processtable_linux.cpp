/*
 * Answers questions about processes from the text files and links under /proc, and kills processes
 * by id. The status file is parsed by field name and the stat file by position, and the public
 * functions pick their figures from one of the two. Process data is read afresh on each call, so a
 * process may end between two reads; the functions report that through their return value. Only
 * the page size and the tick rate are kept between calls.
 */
#include "platform/processtable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

namespace KivQtCommonLib {
namespace Platform {

namespace {

// Pause between two looks at the processes being killed, in ms.
constexpr int KillPollMs = 10;

// The upper bound keeps the later cast to pid_t from cutting the id. The lower one matters most
// for kill, where 0 and negative ids address whole groups of processes.
bool isValidPid(qint64 pid) { return pid > 0 && pid <= INT_MAX; }

QByteArray procPath(qint64 pid, const char *entry)
{
    return "/proc/" + QByteArray::number(pid) + '/' + entry;
}

// Reads until end of file, because /proc files report no useful size beforehand. A file that
// cannot be opened gives an empty result, the same as an empty file.
QByteArray readProcFile(const QByteArray &path)
{
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            content.append(buffer, int(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return content;
}

// The fields of /proc/<pid>/status that the utilities need.
struct ProcessStatus
{
    QByteArray name;
    // Stays 0 until a State line is found, which readStatus takes as the sign of a usable file.
    char state = 0;
    qint64 threads = 0;
    qint64 residentKb = 0;
    // In the kernel's order: real, effective, saved and file system uid.
    QList<QByteArray> uids;
};

bool readStatus(qint64 pid, ProcessStatus *status)
{
    if (!isValidPid(pid))
        return false;
    const QByteArray content = readProcFile(procPath(pid, "status"));
    if (content.isEmpty())
        return false;
    for (const QByteArray &line : content.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray field = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (field == "Name")
            status->name = value;
        else if (field == "State")
            status->state = value.isEmpty() ? 0 : value.at(0);
        else if (field == "Threads")
            status->threads = value.toLongLong();
        else if (field == "VmRSS")
            status->residentKb = value.split(' ').value(0).toLongLong();
        else if (field == "Uid")
            status->uids = value.simplified().split(' ');
    }
    return status->state != 0;
}

// A zombie has ended; only its exit status is left for the parent to collect.
bool isRunningState(char state) { return state != 'Z' && state != 'X' && state != 'x'; }

// Fields of /proc/<pid>/stat after the command name, which may itself hold blanks and ')'.
QList<QByteArray> statFieldsAfterName(qint64 pid)
{
    if (!isValidPid(pid))
        return {};
    const QByteArray content = readProcFile(procPath(pid, "stat"));
    // The last ')' ends the name: "42 (a) b) S 1 42" gives "S", "1", "42", so the state is field 0
    // and the parent id field 1.
    const int nameEnd = content.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    return content.mid(nameEnd + 1).simplified().split(' ');
}

// A zombie counts as gone, and so does a process whose stat file cannot be read.
bool isGone(qint64 pid)
{
    const QList<QByteArray> fields = statFieldsAfterName(pid);
    return fields.isEmpty() || fields.at(0).isEmpty() || !isRunningState(fields.at(0).at(0));
}

QByteArray readLink(const QByteArray &path)
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer);
    // A result that fills the buffer may have been cut short, so it is dropped rather than
    // returned as a wrong path.
    if (n <= 0 || size_t(n) >= sizeof buffer)
        return {};
    return QByteArray(buffer, int(n));
}

QByteArray executableLink(qint64 pid)
{
    QByteArray path = readLink(procPath(pid, "exe"));
    // The kernel marks an executable replaced on disk while it runs; the name is still the one started.
    // A literal, not a static object: supervision may still ask while the program's exit handlers run.
    constexpr char deleted[] = " (deleted)";
    // sizeof counts the closing zero too: 11 bytes for 10 characters, hence the minus one.
    if (path.endsWith(deleted))
        path.chop(int(sizeof deleted) - 1);
    return path;
}

// Ids of /proc's process folders, in ascending order.
QList<qint64> listedPids(bool *ok)
{
    QList<qint64> pids;
    DIR *proc = ::opendir("/proc");
    if (ok)
        *ok = proc != nullptr;
    if (!proc)
        return pids;
    while (const dirent *item = ::readdir(proc)) {
        bool numeric = false;
        // Entries such as "self" or "meminfo" fail the conversion and are passed over.
        const qint64 pid = QByteArray(item->d_name).toLongLong(&numeric);
        if (numeric && isValidPid(pid))
            pids.append(pid);
    }
    ::closedir(proc);
    // readdir promises no order, so the ascending one is made here.
    std::sort(pids.begin(), pids.end());
    return pids;
}

} // namespace

QString processExecutablePath(qint64 pid)
{
    return isValidPid(pid) ? QFile::decodeName(executableLink(pid)) : QString();
}

bool processEntry(qint64 pid, ProcessEntry *entry)
{
    ProcessStatus status;
    if (!readStatus(pid, &status) || !isRunningState(status.state))
        return false;
    entry->pid = pid;
    // The status name is cut at 15 bytes; the executable link is not. Processes whose link
    // we may not read (other users, kernel threads) keep the short name.
    const QString path = processExecutablePath(pid);
    // "/usr/bin/foo" has its last slash at 8, so the name starts at 9: "foo".
    entry->exeName = path.isEmpty() ? QString::fromUtf8(status.name) : path.mid(path.lastIndexOf('/') + 1);
    entry->threads = status.threads;
    return true;
}

QList<ProcessEntry> processSnapshot(bool *ok)
{
    QList<ProcessEntry> entries;
    const QList<qint64> pids = listedPids(ok);
    // A process that ends after the listing is left out without touching ok, which tells only
    // whether /proc could be opened.
    for (qint64 pid : pids) {
        ProcessEntry entry;
        if (processEntry(pid, &entry))
            entries.append(entry);
    }
    return entries;
}

qint64 currentProcessId() { return qint64(::getpid()); }

// Gives 0 when the stat file cannot be read. The state is not checked, so a zombie still yields
// its parent.
qint64 parentProcessId(qint64 pid)
{
    const QList<QByteArray> fields = statFieldsAfterName(pid);
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

qint64 processResidentBytes(qint64 pid)
{
    ProcessStatus status;
    return readStatus(pid, &status) ? status.residentKb * 1024 : 0;
}

// Counts the entries of the fd folder without "." and "..". Asked about our own process, it
// includes the descriptor that opendir holds during the count. A folder we may not open gives 0.
qint64 processOpenFileCount(qint64 pid)
{
    if (!isValidPid(pid))
        return 0;
    DIR *fds = ::opendir(procPath(pid, "fd").constData());
    if (!fds)
        return 0;
    qint64 count = 0;
    while (const dirent *item = ::readdir(fds)) {
        if (item->d_name[0] != '.')
            ++count;
    }
    ::closedir(fds);
    return count;
}

bool processStat(qint64 pid, ProcessStat *stat)
{
    // After the name: state is field 0, utime 11, stime 12, num_threads 17, starttime 19, rss 21.
    const QList<QByteArray> fields = statFieldsAfterName(pid);
    // 22 fields are needed because the highest index read below is 21.
    if (fields.size() < 22 || fields.at(0).isEmpty() || !isRunningState(fields.at(0).at(0)))
        return false;
    static const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    stat->cpuTicks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    stat->threads = fields.at(17).toLongLong();
    stat->startTicks = fields.at(19).toLongLong();
    // The kernel gives this figure in pages: 2560 pages of 4096 bytes make 10485760 bytes.
    stat->residentBytes = fields.at(21).toLongLong() * pageSize;
    return true;
}

qint64 clockTicksPerSecond()
{
    // sysconf returns -1 on failure; the floor of 1 keeps the division in processAgeMs valid.
    static const qint64 ticks = qMax(1L, ::sysconf(_SC_CLK_TCK));
    return ticks;
}

qint64 processAgeMs(qint64 pid)
{
    ProcessStat stat;
    timespec now{};
    // The start time counts from boot, suspended time included: the boot-time clock does too.
    if (!processStat(pid, &stat) || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    // Multiplying first keeps the fraction of a second: at 100 ticks per second, 12345 ticks are
    // 123450 ms, so at 200000 ms after boot the age is 76550. The floor of 0 leaves negative
    // results to failure alone.
    return qMax<qint64>(0, nowMs - stat.startTicks * 1000 / clockTicksPerSecond());
}

bool isProcessOfCurrentUser(qint64 pid)
{
    ProcessStatus status;
    if (!readStatus(pid, &status) || status.uids.size() < 2)
        return false;
    const QByteArray ours = QByteArray::number(qulonglong(::geteuid()));
    // Both must match our effective uid, so a set-uid program started by us but running as another
    // user does not pass.
    return status.uids.at(0) == ours && status.uids.at(1) == ours;
}

bool killProcesses(const QList<qint64> &pids, int waitMs)
{
    QList<qint64> pending;
    for (qint64 pid : pids) {
        if (!isValidPid(pid))
            continue;
        // Only ESRCH says that there is no such process. After another error, such as EPERM, the
        // id stays pending, and the result is false if that process outlives the wait.
        if (::kill(pid_t(pid), SIGKILL) == 0 || errno != ESRCH)
            pending.append(pid);
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Checked before the clock, so even a waitMs of 0 gets one look, and a list with no
        // pending id succeeds at once.
        pending.erase(std::remove_if(pending.begin(), pending.end(), isGone), pending.end());
        if (pending.isEmpty())
            return true;
        if (clock.elapsed() >= waitMs)
            return false;
        QThread::msleep(KillPollMs);
    }
}

} // namespace Platform
} // namespace KivQtCommonLib
