/*
 * Finds the processes of given executables through /proc, and uses an inotify watch on their
 * folders to avoid repeating the full scan. find() holds the mutex for itself and its helpers: it
 * renews the watch if needed, drains the pending events, then either scans /proc or rechecks the
 * processes found last. The watch starts before the scan, so a program started in between leaves
 * an event for the next question.
 */
#include "platform/executableprocesses.h"

#include "platform/processtable.h"
#include "utility/runclock.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace KivQtCommonLib {
namespace Platform {

namespace {

// The kernel reports both when it starts a program: the open, and the read of its header.
constexpr uint32_t OpeningEvents = IN_OPEN | IN_ACCESS;

// The executables' processes from a look at every process of the table.
QHash<QString, QList<qint64>> readTable(const QSet<QString> &executables)
{
    // Keyed by the encoded path, so that the raw bytes of a link can be looked up without decoding
    // each one.
    QHash<QByteArray, QString> wanted;
    for (const QString &executable : executables)
        wanted.insert(QFile::encodeName(executable), executable);
    QHash<QString, QList<qint64>> found;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return found;
    // Only each process's executable link (a zombie has none), nothing else of one that does not match.
    static const char deleted[] = " (deleted)";
    constexpr int deletedLength = int(sizeof deleted) - 1;
    char link[sizeof "/proc/" + sizeof(dirent::d_name) + sizeof "/exe"];
    char target[PATH_MAX];
    while (const dirent *item = ::readdir(proc)) {
        if (item->d_name[0] < '1' || item->d_name[0] > '9')
            continue;
        std::snprintf(link, sizeof link, "/proc/%s/exe", item->d_name);
        // readlink adds no terminating null and cuts a long path silently; a completely filled
        // buffer may be such a cut and is skipped.
        const ssize_t n = ::readlink(link, target, sizeof target);
        if (n <= 0 || size_t(n) >= sizeof target)
            continue;
        int length = int(n);
        // The kernel appends this suffix once the file was removed or replaced. "/opt/a/run
        // (deleted)" has 20 bytes and is compared as its first 10, so a process that outlives its
        // file on disk still counts.
        if (length > deletedLength && std::memcmp(target + length - deletedLength, deleted, deletedLength) == 0)
            length -= deletedLength;
        // The key borrows the bytes of target without copying, which is enough for a lookup before
        // the next readlink overwrites them.
        const auto match = wanted.constFind(QByteArray::fromRawData(target, length));
        if (match == wanted.constEnd())
            continue;
        const qint64 pid = std::atoll(item->d_name);
        ProcessStat stat;
        if (processStat(pid, &stat))
            found[match.value()].append(pid);
    }
    ::closedir(proc);
    // readdir promises no order, while find() promises ascending ids.
    for (QList<qint64> &pids : found)
        std::sort(pids.begin(), pids.end());
    return found;
}

} // namespace

ExecutableProcesses::ExecutableProcesses(RunClock *clock)
    : clock(clock ? clock : steadyRunClock())
{
}

ExecutableProcesses::~ExecutableProcesses() { closeWatch(); }

int ExecutableProcesses::tableReads() const
{
    QMutexLocker locker(&mutex);
    return reads;
}

bool ExecutableProcesses::isWatching() const
{
    QMutexLocker locker(&mutex);
    return notifyFd >= 0;
}

QHash<QString, QList<qint64>> ExecutableProcesses::find(const QSet<QString> &wantedExecutables)
{
    QMutexLocker locker(&mutex);
    // Decided before watch() runs, because watch() replaces both the executables and the
    // descriptor compared here.
    bool readNow = !haveReading || wantedExecutables != executables || notifyFd < 0;
    if (wantedExecutables != executables || notifyFd < 0)
        watch(wantedExecutables);
    // Opened since the watch began: read now and while such a start may still be under way.
    if (takeOpenings()) {
        // With an opening noticed at 10000 ms, the table is read up to and including 12000 ms;
        // each further opening moves the end.
        readUntilMs = clock->nowMs() + SettleMs;
        readNow = true;
    }
    if (!readNow && clock->nowMs() > readUntilMs)
        return found = stillRunning();
    found = readTable(executables);
    haveReading = true;
    ++reads;
    return found;
}

void ExecutableProcesses::watch(const QSet<QString> &wantedExecutables)
{
    closeWatch();
    executables = wantedExecutables;
    haveReading = false;
    // Non-blocking, so that takeOpenings() can read until the queue is empty without holding up
    // find().
    notifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifyFd < 0)
        return;
    for (const QString &executable : qAsConst(executables)) {
        const QFileInfo file(executable);
        const int wd = ::inotify_add_watch(notifyFd, QFile::encodeName(file.absolutePath()).constData(),
                                           OpeningEvents | IN_ONLYDIR);
        if (wd < 0) {
            // One folder that cannot be watched ends the whole watch: its starts would go
            // unnoticed, so find() reads the table instead.
            closeWatch();
            return;
        }
        // Executables in one folder get the same watch descriptor, so their names gather in one
        // set.
        watchedNames[wd].insert(QFile::encodeName(file.fileName()));
    }
}

void ExecutableProcesses::closeWatch()
{
    if (notifyFd >= 0)
        ::close(notifyFd);
    notifyFd = -1;
    watchedNames.clear();
}

bool ExecutableProcesses::takeOpenings()
{
    if (notifyFd < 0)
        return true;
    bool opened = false;
    bool lost = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(notifyFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Nothing more to read; any other failure leaves us blind.
            lost = lost || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || n == 0;
            break;
        }
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Events have variable length, a header followed by len bytes of name, so the step to
            // the next one depends on this one.
            at += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
            if (event->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_UNMOUNT)) {
                lost = true;
            } else if ((event->mask & OpeningEvents) && event->len > 0) {
                // The name is padded with nulls up to len; only the part before the first null is
                // compared.
                const QByteArray name(event->name, int(qstrnlen(event->name, event->len)));
                opened = opened || watchedNames.value(event->wd).contains(name);
            }
        }
    }
    // A folder that went away (or events that were dropped) is watched afresh at the next question.
    if (lost)
        closeWatch();
    return opened || lost;
}

QHash<QString, QList<qint64>> ExecutableProcesses::stillRunning() const
{
    QHash<QString, QList<qint64>> running;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        for (qint64 pid : it.value()) {
            ProcessStat stat;
            // An id can pass to another program after its process ended, so the path is compared
            // again as well as the state.
            if (processExecutablePath(pid) == it.key() && processStat(pid, &stat))
                running[it.key()].append(pid);
        }
    }
    return running;
}

} // namespace Platform
} // namespace KivQtCommonLib
