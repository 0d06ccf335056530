#include "utility/qtthreadrunmgr.h"

#include "kivqtlogger.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace KivQtCommonLib {

QtThreadRunMgr::QtThreadRunMgr(QObject *parent)
    : QThread(parent)
{
}

QtThreadRunMgr::~QtThreadRunMgr()
{
    stopAndJoin();
    clock.load()->removeWaker(this);
}

void QtThreadRunMgr::setRunClock(RunClock *runClock)
{
    RunClock *next = runClock ? runClock : steadyRunClock();
    RunClock *previous = clock.exchange(next);
    if (previous == next)
        return;
    previous->removeWaker(this);
    next->addWaker(this, [this] { wakePause(); });
}

RunClock *QtThreadRunMgr::runClock() const { return clock.load(); }

void QtThreadRunMgr::wakeUp()
{
    {
        QMutexLocker locker(&pauseMutex);
        wakeRequested = true;
    }
    // Woken after the unlock: a worker woken while the mutex is still held sleeps once more on
    // the mutex, a second wake-up for the same work.
    pauseWake.wakeAll();
}

bool QtThreadRunMgr::isRunning() const
{
    return !stopped.load();
}

qint64 QtThreadRunMgr::elapsedTimeLength() const
{
    const qint64 passStart = passStartMs.load();
    if (passStart == NoPass)
        return 0;
    return qMax<qint64>(clock.load()->nowMs() - passStart, 0);
}

bool QtThreadRunMgr::start(QThread::Priority priority)
{
    if (!stopped.load())
        return true;

    const bool workerAlive = QThread::isRunning();
    // A worker that overran an earlier stop must end before a new one begins; one stuck in its
    // step would hold the caller for good.
    if (workerAlive && !isWorkerThread() && !QThread::wait(StopWaitMs)) {
        KIV_LOG_ERROR(QStringLiteral("QtThreadRunMgr::start: previous worker of %1 did not end within %2 ms, "
                                     "not started")
                          .arg(workerName())
                          .arg(StopWaitMs));
        return false;
    }

    stopped.store(false);
    passStartMs.store(clock.load()->nowMs());
    onStart();
    // Restarted from inside a step (stop then start on the worker): the loop just goes on.
    if (!(workerAlive && isWorkerThread()))
        QThread::start(priority);
    return true;
}

void QtThreadRunMgr::stop()
{
    bool expected = false;
    if (!stopped.compare_exchange_strong(expected, true))
        return;
    wakePause();

    if (!isWorkerThread() && !QThread::wait(StopWaitMs)) {
        KIV_LOG_WARN(QStringLiteral("QtThreadRunMgr::stop: worker of %1 did not end within %2 ms, "
                                    "left to end by itself")
                         .arg(workerName())
                         .arg(StopWaitMs));
    }

    onStop();
    passStartMs.store(NoPass);
}

void QtThreadRunMgr::stopAndJoin()
{
    stop();
    if (isWorkerThread()) {
        KIV_LOG_ERROR(QStringLiteral("QtThreadRunMgr of %1 destroyed from its own worker thread").arg(workerName()));
        return;
    }
    if (QThread::isRunning()) {
        KIV_LOG_WARN(QStringLiteral("QtThreadRunMgr: waiting for the worker of %1 before it is destroyed")
                         .arg(workerName()));
        QThread::wait();
    }
}

void QtThreadRunMgr::run()
{
    onRunningBegin();
    while (!stopped.load()) {
        passStartMs.store(clock.load()->nowMs());
        int sleepMs = DefaultSleepMs;
        nextPassAtMs = NoPass;
        onRunningElapsed(&sleepMs);
        if (nextPassAtMs != NoPass)
            pauseUntil(nextPassAtMs);
        else if (sleepMs > 0)
            pauseUntil(clock.load()->nowMs() + sleepMs);
    }
    onRunningEnd();
}

void QtThreadRunMgr::setNextPassAt(qint64 clockMs)
{
    nextPassAtMs = clockMs;
}

void QtThreadRunMgr::pauseUntil(qint64 endMs)
{
    if (stopped.load())
        return;
    const RunClock *runClock = clock.load();
    passStartMs.store(endMs);
    QMutexLocker locker(&pauseMutex);
    for (;;) {
        const qint64 left = endMs - runClock->nowMs();
        if (stopped.load() || wakeRequested || left <= 0)
            break;
        const qint64 realWait = runClock->realWaitMs(left);
        pauseWake.wait(&pauseMutex, realWait < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(realWait));
    }
    wakeRequested = false;
}

bool QtThreadRunMgr::restInStep(int ms)
{
    if (!isWorkerThread()) {
        QThread::msleep(ulong(qMax(ms, 0)));
        return true;
    }
    const QDeadlineTimer deadline(qMax(ms, 0));
    QMutexLocker locker(&pauseMutex);
    while (!stopped.load() && !deadline.hasExpired())
        pauseWake.wait(&pauseMutex, deadline);
    return !stopped.load();
}

void QtThreadRunMgr::wakePause()
{
    // Taking the mutex orders the wake after a worker's check of the flag: the worker is then
    // either before its check or inside its wait.
    pauseMutex.lock();
    pauseMutex.unlock();
    pauseWake.wakeAll();
}

QString QtThreadRunMgr::workerName() const
{
    return objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
}

bool QtThreadRunMgr::isWorkerThread() const
{
    return QThread::currentThread() == this;
}

} // namespace KivQtCommonLib
