#pragma once

#include "kivcommonlib_export.h"
#include "utility/runclock.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace KivQtCommonLib {

// A worker thread that runs one step again and again, pausing after each pass,
// until it is told to stop. Subclasses supply the step and set each pause to the time until
// their next due work; the pause ends early on a stop or a wakeUp.
class KIVCOMMONLIB_EXPORT QtThreadRunMgr : public QThread
{
    Q_OBJECT

public:
    explicit QtThreadRunMgr(QObject *parent = nullptr);
    ~QtThreadRunMgr() override;

    // What was asked (start until stop), not whether the OS thread is alive.
    bool isRunning() const;
    // How long the worker is behind: the age of the running step in ms, or during a pause the
    // time past its end (0 until then); 0 while stopped. A watchdog compares it with its limit.
    qint64 elapsedTimeLength() const;

    // The clock of the passes and pauses (null: the steady clock); set before start.
    void setRunClock(RunClock *clock);
    RunClock *runClock() const;
    // Ends the current pause at once (or the next one): another thread has work for a pass.
    void wakeUp();

    // How long stop() waits for the worker before it leaves it to end by itself.
    static constexpr unsigned long StopWaitMs = 5000;
    static constexpr int DefaultSleepMs = 50;

public slots:
    // False when a worker that overran an earlier stop does not end within StopWaitMs.
    bool start(QThread::Priority priority = QThread::InheritPriority);
    void stop();

public:
    virtual void onStart() {}
    virtual void onStop() {}
    virtual void onRunningBegin() {}

protected:
    virtual void onRunningElapsed(int *sleepMs) = 0;

public:
    virtual void onRunningEnd() {}

protected:
    void run() override;

    // stop() and then wait without limit for the worker thread; for destructors,
    // which must not free what a late worker still uses.
    void stopAndJoin();

    // A sleep inside a step: on the worker it ends early, with false, once a stop is asked;
    // on any other thread it is a plain sleep (true).
    bool restInStep(int ms);

    // For a step that goes by its run clock: the next pass comes when the clock reaches
    // `clockMs`, in place of the sleep the step sets. A sleep counts from after the step, so a
    // clock moved by another thread meanwhile would move the pass with it.
    void setNextPassAt(qint64 clockMs);

private:
    void pauseUntil(qint64 endMs);
    void wakePause();
    bool isWorkerThread() const;
    QString workerName() const;

    static constexpr qint64 NoPass = -1;

    std::atomic<bool> stopped{true};
    std::atomic<RunClock *> clock{steadyRunClock()};
    // Start of the running step, or during a pause its planned end.
    std::atomic<qint64> passStartMs{NoPass};
    QMutex pauseMutex;
    QWaitCondition pauseWake;
    bool wakeRequested = false; // guarded by pauseMutex
    qint64 nextPassAtMs = NoPass; // the worker's own
};

} // namespace KivQtCommonLib
