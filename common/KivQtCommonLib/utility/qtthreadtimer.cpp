#include "utility/qtthreadtimer.h"

namespace KivQtCommonLib {

QtThreadTimer::QtThreadTimer(QObject *parent)
    : QtThreadRunMgr(parent)
{
}

QtThreadTimer::~QtThreadTimer()
{
    // The worker calls onRunningElapsed of this class: it must be gone before we are.
    stopAndJoin();
}

int QtThreadTimer::getInterval() const
{
    return interval.load();
}

void QtThreadTimer::setInterval(int ms)
{
    if (ms < MinIntervalMs)
        return;
    interval.store(ms);
    // A running timer's pause was set for the old interval.
    wakeUp();
}

void QtThreadTimer::start(int ms)
{
    stop();
    setInterval(ms);
    intervalStartMs.store(runClock()->nowMs());
    QtThreadRunMgr::start(QThread::InheritPriority);
}

void QtThreadTimer::onRunningElapsed(int *sleepMs)
{
    const qint64 ms = interval.load();
    if (runClock()->nowMs() - intervalStartMs.load() >= ms) {
        emit timeout();
        intervalStartMs.store(runClock()->nowMs());
    }
    *sleepMs = int(qBound<qint64>(1, intervalStartMs.load() + interval.load() - runClock()->nowMs(), ms));
}

} // namespace KivQtCommonLib
