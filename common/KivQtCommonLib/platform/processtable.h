#pragma once

#include "kivcommonlib_export.h"

#include <QList>
#include <QString>

// What the process utilities need of the operating system: the table of running
// processes, per-process counters and the kill. One implementation per platform.
namespace KivQtCommonLib {
namespace Platform {

struct ProcessEntry
{
    qint64 pid = 0;
    // File name of the running executable.
    QString exeName;
    qint64 threads = 0;
};

// Every running process (zombies excluded) in ascending id order; ok false when the
// table cannot be read.
QList<ProcessEntry> processSnapshot(bool *ok = nullptr);
// The entry of one running process; false when none runs with that id.
KIVCOMMONLIB_EXPORT bool processEntry(qint64 pid, ProcessEntry *entry);

qint64 currentProcessId();
qint64 parentProcessId(qint64 pid);
// Full path of the executable; empty when the process is gone or not readable.
KIVCOMMONLIB_EXPORT QString processExecutablePath(qint64 pid);
qint64 processResidentBytes(qint64 pid);

// The figures of /proc/<pid>/stat that supervision samples.
struct ProcessStat
{
    // User plus system time, in clock ticks.
    qint64 cpuTicks = 0;
    // When the process began, in clock ticks after boot: with the id it names one process,
    // whatever later reuses the id.
    qint64 startTicks = 0;
    qint64 threads = 0;
    qint64 residentBytes = 0;
};
// False when the process is gone or has ended (a zombie).
KIVCOMMONLIB_EXPORT bool processStat(qint64 pid, ProcessStat *stat);
// Clock ticks per second of the times above.
KIVCOMMONLIB_EXPORT qint64 clockTicksPerSecond();
// How long ago the process began, in ms; -1 when it is gone or has ended.
qint64 processAgeMs(qint64 pid);
KIVCOMMONLIB_EXPORT qint64 processOpenFileCount(qint64 pid);
// True when the process runs with our user id (real and effective).
KIVCOMMONLIB_EXPORT bool isProcessOfCurrentUser(qint64 pid);

// Sends the kill signal to every id and waits up to waitMs for all of them to be gone;
// true when none of them runs any more.
bool killProcesses(const QList<qint64> &pids, int waitMs);

} // namespace Platform
} // namespace KivQtCommonLib
