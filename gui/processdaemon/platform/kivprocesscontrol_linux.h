#pragma once

#include "processdaemon/platform/kivprocesscontrol.h"

#include "platform/executableprocesses.h"

#include <QMutex>
#include <QSet>

// Process control on Linux: fork and exec, children collected with waitpid, figures from /proc.
class KivLinuxProcessControl : public IKivProcessControl
{
public:
    KivLinuxProcessControl();
    // Leaves every child as it is: children of the supervision thread end with it, services outlive us.
    ~KivLinuxProcessControl() override;

    bool start(const QString &program, const QStringList &arguments, Lifetime lifetime, qint64 *pid,
               QString *error) override;
    bool isRunning(qint64 pid) override;
    qint64 startMark(qint64 pid) override;
    QString executablePath(qint64 pid) override;
    bool sample(qint64 pid, KivProcessCounters *counters, bool withDescriptors) override;
    QHash<QString, QList<qint64>> processesRunning(const QSet<QString> &executables) override;
    bool endChild(qint64 pid, int waitMs) override;
    bool signalProcess(qint64 pid, qint64 startMark, EndSignal signal) override;

private:
    enum class ChildState { NotOurs, Running, Ended };
    // Collects the child when it has ended; the lock must be held.
    ChildState collectLocked(qint64 pid);
    ChildState collect(qint64 pid);

    QMutex mutex;
    // Children started here and not collected yet: their ids cannot be reused meanwhile.
    QSet<qint64> children;
    KivQtCommonLib::Platform::ExecutableProcesses executableProcesses;
};
