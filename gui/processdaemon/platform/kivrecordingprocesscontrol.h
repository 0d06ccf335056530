/*
 * Stands in for the operating system with a few tables under one mutex. start hands out the next
 * id and enters it in programs and, unless switched off, in running; the other calls answer from
 * these tables. endChild, signalProcess and endOutside take an id out of running, but only the
 * first two leave a record. Figures for sample must be set by the test first.
 */
#pragma once

#include "processdaemon/platform/kivprocesscontrol.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

// For tests: starts nothing, records every call and answers as the test sets it up. Its ids lie
// far above any real process id, so that code falling through to the system touches nothing.
class KivRecordingProcessControl : public IKivProcessControl
{
public:
    // operation is start, endChild, kill or terminate. program, arguments and lifetime carry
    // information only for start; the other operations fill them with placeholders.
    struct Call
    {
        QString operation;
        qint64 pid = 0;
        QString program;
        QStringList arguments;
        Lifetime lifetime = Lifetime::EndsWithStarter;
    };

    static constexpr qint64 FirstPid = 1000000000;

    bool start(const QString &program, const QStringList &arguments, Lifetime lifetime, qint64 *pid,
               QString *error) override
    {
        QMutexLocker locker(&mutex);
        // Recorded before the outcome is known, so a refused start is counted too and keeps pid 0;
        // a successful one gets its id below.
        calls.append({QStringLiteral("start"), 0, program, arguments, lifetime});
        if (!startSucceeds) {
            *error = QStringLiteral("refused by the test");
            return false;
        }
        *pid = nextPid++;
        calls.last().pid = *pid;
        // Kept after the process ends, so executablePath still answers for an id that no longer
        // runs. With runsAfterStart off, start succeeds but isRunning says false, like a program
        // that ended at once.
        programs.insert(*pid, program);
        if (runsAfterStart)
            running.insert(*pid);
        return true;
    }

    bool isRunning(qint64 pid) override
    {
        QMutexLocker locker(&mutex);
        return running.contains(pid);
    }

    // The id itself serves as the start mark.
    qint64 startMark(qint64 pid) override { return isRunning(pid) ? pid : 0; }

    QString executablePath(qint64 pid) override
    {
        QMutexLocker locker(&mutex);
        return programs.value(pid);
    }

    bool sample(qint64 pid, KivProcessCounters *figures, bool withDescriptors) override
    {
        QMutexLocker locker(&mutex);
        lastSampleWithDescriptors = withDescriptors;
        // A running process without figures from setCounters fails too, as does an ended one that
        // still has figures.
        if (!running.contains(pid) || !counters.contains(pid))
            return false;
        *figures = counters.value(pid);
        if (!withDescriptors)
            figures->openDescriptors = 0;
        return true;
    }

    bool lastSampleCountedDescriptors() const
    {
        QMutexLocker locker(&mutex);
        return lastSampleWithDescriptors;
    }

    QHash<QString, QList<qint64>> processesRunning(const QSet<QString> &executables) override
    {
        QMutexLocker locker(&mutex);
        QHash<QString, QList<qint64>> found;
        for (qint64 pid : qAsConst(running)) {
            if (executables.contains(programs.value(pid)))
                found[programs.value(pid)].append(pid);
        }
        return found;
    }

    bool endChild(qint64 pid, int) override
    {
        QMutexLocker locker(&mutex);
        // The call succeeds at once for any id, running or not, and the wait time is ignored.
        calls.append({QStringLiteral("endChild"), pid, QString(), QStringList(), Lifetime::EndsWithStarter});
        running.remove(pid);
        return true;
    }

    bool signalProcess(qint64 pid, qint64 mark, EndSignal signal) override
    {
        QMutexLocker locker(&mutex);
        const QString operation = signal == EndSignal::Kill ? QStringLiteral("kill") : QStringLiteral("terminate");
        // Recorded before the checks, so count also includes signals that were refused for a wrong
        // mark or an ended process.
        calls.append({operation, pid, QString(), QStringList(), Lifetime::EndsWithStarter});
        if (!running.contains(pid) || mark != pid)
            return false;
        // terminate ends the process at once, just as kill does, so a program that ignores the
        // request cannot be played this way.
        running.remove(pid);
        return true;
    }

    // Set-up and inspection from the test.
    void setStartSucceeds(bool succeeds)
    {
        QMutexLocker locker(&mutex);
        startSucceeds = succeeds;
    }
    void setRunsAfterStart(bool runs)
    {
        QMutexLocker locker(&mutex);
        runsAfterStart = runs;
    }
    void setCounters(qint64 pid, const KivProcessCounters &figures)
    {
        QMutexLocker locker(&mutex);
        counters.insert(pid, figures);
    }
    // Ends a process behind supervision's back.
    void endOutside(qint64 pid)
    {
        QMutexLocker locker(&mutex);
        running.remove(pid);
    }
    QList<Call> recordedCalls() const
    {
        // The list is returned by value, so the test can go through it while other threads record
        // further calls.
        QMutexLocker locker(&mutex);
        return calls;
    }
    int count(const QString &operation) const
    {
        QMutexLocker locker(&mutex);
        int found = 0;
        for (const Call &call : calls)
            found += call.operation == operation ? 1 : 0;
        return found;
    }

private:
    // Mutable because the const inspection methods lock it too. It is not recursive, so a method
    // holding it must not call another that locks, such as isRunning.
    mutable QMutex mutex;
    QList<Call> calls;
    bool startSucceeds = true;
    bool runsAfterStart = true;
    qint64 nextPid = FirstPid;
    QSet<qint64> running;
    QMap<qint64, QString> programs;
    QMap<qint64, KivProcessCounters> counters;
    bool lastSampleWithDescriptors = false;
};
