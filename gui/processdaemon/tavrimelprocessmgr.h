#pragma once

#include "processdaemon/kivprocessinfo.h"
#include "processdaemon/kivsupervisionwait.h"

#include <QMap>
#include <QMutex>
#include <QObject>

#include <atomic>

// Keeps the plain programs of the process list running as children: at every pass it starts
// what does not run, ends stray second copies and ends a program that is asked to restart,
// whose heartbeat stops or whose figures exceed its limits (a later pass starts it again).
// The platform class supplies process creation, termination and the figures.
class TavrimelProcessMgr : public QObject
{
    Q_OBJECT

public:
    // Suffix of executable files on this platform.
    static const QString ExecutableSuffix;
    // The desktop program's heartbeat name, passed to the children as their parent.
    static const QString ParentHeartBeatName;
    static constexpr int CrashNoticeFailureLimit = 10;

    explicit TavrimelProcessMgr(QObject *parent = nullptr);
    ~TavrimelProcessMgr() override;

    void appendProcess(const KivProcessInfo &info);
    void clearProcesses();
    void checkProcesses();
    // Ends every listed child; the list stays.
    void stopAllProcesses();
    void requestRestartDaemonService();
    void requestRestartDesktopCapturer();
    bool terminalProcessById(qint64 pid);

    void setTimings(const KivSupervisionTimings &timings);
    KivSupervisionWait &supervisionWait() { return wait; }
    // A copy of the list, for looking at it from outside a pass.
    QList<KivProcessInfo> processList() const;

    // The crash code of a program that keeps failing to start.
    static int crashCodeFor(const QString &processName);
    // The arguments every child gets: run directly, and who its parent is.
    static QStringList childArguments();

protected:
    virtual void checkProcessInstances(KivProcessInfo &info);
    // Detached, with the argument list; platform classes start their children bound to this
    // program instead.
    virtual bool startWinProcess(const QString &program, const QStringList &arguments, qint64 *pid);
    virtual bool startProcess(KivProcessInfo &info);
    virtual bool stopProcess(KivProcessInfo &info);
    virtual bool needRestartProcess(KivProcessInfo &info);
    virtual KivProcessStatusInfo *sampleProcessStatus(qint64 pid) = 0;
    // Whether the entry's started process still runs; by default the process table's answer.
    virtual bool isProcessRunning(const KivProcessInfo &info);
    // Processes that run exactly the entry's executable, its own among them; by default those
    // of the process table.
    virtual QList<qint64> findProcessCopies(const KivProcessInfo &info);
    // Called before a pass visits the entries.
    virtual void onPassBegin() {}

    // The entries the running pass works on: a copy of the list taken when it began.
    QMap<QString, KivProcessInfo> &processMap() { return passEntries; }
    const KivSupervisionTimings &timings() const { return times; }

    KivSupervisionWait wait;

private:
    void countFailedStart(KivProcessInfo &info);
    // Copies the list for a pass; the pass then runs without holding the list.
    void takePassEntries();
    // Writes what the pass learnt back into the entries that are still listed.
    void storePassEntries();

    mutable QMutex listMutex;
    QMap<QString, KivProcessInfo> processes;
    // One pass (or stop of all) at a time; it guards what the pass works on.
    QMutex passMutex;
    QMap<QString, KivProcessInfo> passEntries;
    KivSupervisionTimings times;
    bool crashNoticeRaised = false;
    std::atomic<bool> restartDaemonRequested{false};
    std::atomic<bool> restartCapturerRequested{false};
    // The requests as the running pass took them; a matching entry uses each up.
    bool passRestartDaemon = false;
    bool passRestartCapturer = false;
};
