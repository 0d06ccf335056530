#pragma once

#include <QList>
#include <QString>

// One supervised program of the process list.
struct KivProcessInfo
{
    KivProcessInfo() = default;
    // A copy stands for the entry, not for the running process: it starts without a pid.
    KivProcessInfo(const KivProcessInfo &other);
    KivProcessInfo &operator=(const KivProcessInfo &other) = default;

    // Key of the list, heartbeat name and executable name (without the platform suffix).
    QString processName;
    QString exePath;
    qint64 pid = 0;
    // A pid counts only while this is set.
    bool started = false;
    // Limits; 0 or less switches one off. CPU in percent of the machine, memory in MB.
    int limitCpu = 0;
    int limitMemory = 0;
    int limitHandleCount = 0;
    int limitThreadCount = 0;
    // Starts that failed since the program was last seen running.
    int failedStartCount = 0;
};

// The sampled figures of one process id, with its recent CPU shares.
class KivProcessStatusInfo
{
public:
    explicit KivProcessStatusInfo(qint64 pid);
    virtual ~KivProcessStatusInfo();

    static constexpr int DefaultCpuHistorySize = 10;

    qint64 getPid() const { return pid; }
    qint64 getMemory() const { return memory; }
    qint64 getHandleCount() const { return handleCount; }
    qint64 getThreadCount() const { return threadCount; }
    const QList<double> &getCpuHistory() const { return cpuHistory; }
    int getCpuHistorySize() const { return cpuHistorySize; }

    void setMemory(qint64 bytes) { memory = bytes; }
    void setHandleCount(qint64 count) { handleCount = count; }
    void setThreadCount(qint64 count) { threadCount = count; }

    // Adds the share of the machine used since the previous call (process and system time in
    // 100 ns units); the first call only records the times.
    void updateCpuUsage(qint64 processTime, qint64 systemTime);
    // The sum of the samples over the full history size, also while fewer samples exist.
    double cpuAverage() const;

private:
    qint64 pid;
    qint64 memory = 0;
    qint64 handleCount = 0;
    qint64 threadCount = 0;
    QList<double> cpuHistory;
    int cpuHistorySize = DefaultCpuHistorySize;
    qint64 lastProcessTime = 0;
    qint64 lastSystemTime = 0;
};
