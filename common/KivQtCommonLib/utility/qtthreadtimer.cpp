#include "utility/qtthreadtimer.h"

#include "utility/monotonicclock.h"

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
    if (ms >= MinIntervalMs)
        interval.store(ms);
}

void QtThreadTimer::start(int ms)
{
    stop();
    setInterval(ms);
    intervalStartMs.store(monotonicNowMs());
    QtThreadRunMgr::start(QThread::InheritPriority);
}

void QtThreadTimer::onRunningElapsed(int *sleepMs)
{
    *sleepMs = DefaultSleepMs;
    if (monotonicNowMs() - intervalStartMs.load() >= qint64(interval.load())) {
        emit timeout();
        intervalStartMs.store(monotonicNowMs());
    }
}

} // namespace KivQtCommonLib
