/*
 * Runs an interval timer whose ticks come from a worker thread. Every start ends the old worker
 * and makes a new one, whose loop emits a tick, waits out the interval and repeats until a stop is
 * requested. The worker's signals are relayed by direct connection, so timeout() is emitted on the
 * worker's thread. One mutex covers both the stop request and the wait.
 */
#include "utility/asyntimer.h"

#include "utility/asyntimer_p.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

AsynTimerPrivate::AsynTimerPrivate(int interval, QObject *parent)
    : QThread(parent)
    , interval(interval)
{
}

AsynTimerPrivate::~AsynTimerPrivate()
{
    // A QThread must not be destroyed while it runs, so the loop is stopped and joined first.
    requestStop();
    wait();
}

void AsynTimerPrivate::requestStop()
{
    QMutexLocker locker(&mutex);
    stopRequested.store(true);
    wakeUp.wakeAll();
}

void AsynTimerPrivate::run()
{
    bool firstTick = true;
    while (!stopRequested.load()) {
        QMutexLocker locker(&mutex);
        // Checked under the mutex, so a stop request cannot slip in before the wait.
        if (stopRequested.load())
            break;
        // The pause is counted from the end of the last tick: with interval 1000 and a directly
        // connected handler taking 200 ms, ticks come about 1200 ms apart. Zero or a negative
        // interval gives no pause.
        if (!firstTick) {
            // A deadline, so a spurious wake-up does not bring the tick forward.
            const QDeadlineTimer deadline(qMax(0, interval));
            while (!stopRequested.load() && !deadline.hasExpired())
                wakeUp.wait(&mutex, deadline);
        }
        firstTick = false;
        if (!stopRequested.load())
            emit resultReady();
    }
    emit resultEnd();
}

AsynTimer::AsynTimer(QObject *parent)
    : QObject(parent)
{
}

AsynTimer::~AsynTimer()
{
    stop();
}

void AsynTimer::start(int ms)
{
    interval = ms;
    stopInternal();
    startInternal();
}

void AsynTimer::start()
{
    // Goes back to the default: after start(200), this overload ticks every 1000 ms.
    start(defaultInterval);
}

void AsynTimer::stop()
{
    stopInternal();
}

void AsynTimer::timerThreadReady()
{
    emit timeout();
}

void AsynTimer::timerThreadStopped()
{
    emit timestop();
}

void AsynTimer::startInternal()
{
    worker = new AsynTimerPrivate(interval, this);
    connect(worker, &AsynTimerPrivate::resultReady, this, &AsynTimer::timerThreadReady, Qt::DirectConnection);
    connect(worker, &AsynTimerPrivate::resultEnd, this, &AsynTimer::timerThreadStopped, Qt::DirectConnection);
    worker->start(QThread::InheritPriority);
}

void AsynTimer::stopInternal()
{
    if (!worker)
        return;
    disconnect(worker, nullptr, this, nullptr);
    worker->requestStop();
    // Lets a tick in progress return before its worker is deleted.
    worker->wait();
    delete worker;
    worker = nullptr;
}
