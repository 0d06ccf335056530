#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Figures of one running process.
struct KivProcessCounters
{
    // Processor time used so far, in 100 ns units, divided by the number of online processors.
    qint64 processTime = 0;
    // A steady clock in 100 ns units, read together with processTime.
    qint64 systemTime = 0;
    qint64 residentBytes = 0;
    // Open descriptors, the counterpart of a handle count.
    qint64 openDescriptors = 0;
    qint64 threads = 0;
};

// What supervision needs of the operating system to start, watch and end programs. It ends only
// processes it started itself (or names by id and start time), never by name.
class IKivProcessControl
{
public:
    enum class Lifetime {
        // Ended by the system when the thread that started it ends (the desktop program's children).
        EndsWithStarter,
        // Outlives us (services).
        Independent
    };
    enum class EndSignal { Terminate, Kill };

    virtual ~IKivProcessControl() = default;

    // Runs the program at an absolute path with the arguments as they are, without a shell.
    // True once the program image runs; an error text otherwise.
    virtual bool start(const QString &program, const QStringList &arguments, Lifetime lifetime, qint64 *pid,
                       QString *error) = 0;
    // A child of ours that has ended is collected here and counts as gone, as does a zombie.
    virtual bool isRunning(qint64 pid) = 0;
    // The process's start mark (0 when it is gone): with the id it names one process for good.
    virtual qint64 startMark(qint64 pid) = 0;
    virtual QString executablePath(qint64 pid) = 0;
    // Counting open descriptors lists a folder: it is done only when withDescriptors is true,
    // else openDescriptors stays 0.
    virtual bool sample(qint64 pid, KivProcessCounters *counters, bool withDescriptors) = 0;
    // Processes of our user that run exactly one of these executables, by executable; one look
    // at the process table for all of them.
    virtual QHash<QString, QList<qint64>> processesRunning(const QSet<QString> &executables) = 0;
    // Kills a child of ours that has not been collected yet and waits up to waitMs for it to end;
    // true when it is gone. Any other id is never signalled: true only when it does not run.
    virtual bool endChild(qint64 pid, int waitMs) = 0;
    // Signals the process only while the id still names the process with that start mark;
    // false when nothing was sent.
    virtual bool signalProcess(qint64 pid, qint64 startMark, EndSignal signal) = 0;
};
