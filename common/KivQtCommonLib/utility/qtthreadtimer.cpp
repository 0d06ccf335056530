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

bool QtThreadTimer::start(int ms)
{
    stop();
    setInterval(ms);
    intervalStartMs.store(runClock()->nowMs());
    return QtThreadRunMgr::start(QThread::InheritPriority);
}

void QtThreadTimer::onRunningElapsed(int *)
{
    const qint64 ms = interval.load();
    const qint64 now = runClock()->nowMs();
    if (now - intervalStartMs.load() >= ms) {
        // The next interval counts from this timeout, so a slow slot does not stretch it; a
        // slot may also restart the timer, which sets its own start.
        intervalStartMs.store(now);
        emit timeout();
    }
    setNextPassAt(intervalStartMs.load() + interval.load());
}

} // namespace KivQtCommonLib
