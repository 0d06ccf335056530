/*
 * Copies list entries without their pid and turns running totals of processor time into CPU
 * percentages, each worked out from the difference to the previous call.
 */
#include "processdaemon/kivprocessinfo.h"

// pid is missing from this list, so it stays 0 in the copy; a field added to the struct must be
// added here too or copies lose it.
KivProcessInfo::KivProcessInfo(const KivProcessInfo &other)
    : processName(other.processName),
      exePath(other.exePath),
      started(other.started),
      limitCpu(other.limitCpu),
      limitMemory(other.limitMemory),
      limitHandleCount(other.limitHandleCount),
      limitThreadCount(other.limitThreadCount),
      failedStartCount(other.failedStartCount)
{
}

KivProcessStatusInfo::KivProcessStatusInfo(qint64 pid) : pid(pid) {}

KivProcessStatusInfo::~KivProcessStatusInfo() = default;

void KivProcessStatusInfo::updateCpuUsage(qint64 processTime, qint64 systemTime)
{
    // 2000000 units of process time over 10000000 of system time add a sample of 20.
    if (lastProcessTime != 0 && systemTime != 0 && processTime >= lastProcessTime && systemTime > lastSystemTime) {
        cpuHistory.append(double(processTime - lastProcessTime) * 100.0 / double(systemTime - lastSystemTime));
        while (cpuHistory.size() > cpuHistorySize)
            cpuHistory.removeFirst();
    }
    lastProcessTime = processTime;
    lastSystemTime = systemTime;
}

double KivProcessStatusInfo::cpuAverage() const
{
    double sum = 0;
    for (double sample : cpuHistory)
        sum += sample;
    return sum / cpuHistorySize;
}
