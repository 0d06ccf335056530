#include "utility/runclock.h"

#include "utility/monotonicclock.h"

namespace KivQtCommonLib {

namespace {

class SteadyRunClock : public RunClock
{
public:
    qint64 nowMs() const override { return monotonicNowMs(); }
    qint64 realWaitMs(qint64 ms) const override { return qMax<qint64>(ms, 0); }
};

} // namespace

RunClock::~RunClock() = default;

void RunClock::addWaker(const void *, std::function<void()>) {}

void RunClock::removeWaker(const void *) {}

RunClock *steadyRunClock()
{
    // Never destroyed: thread runners held by other statics still leave it at the process's end.
    static SteadyRunClock *const clock = new SteadyRunClock();
    return clock;
}

ManualRunClock::ManualRunClock(qint64 startMs) : now(startMs) {}

qint64 ManualRunClock::nowMs() const { return now.load(); }

qint64 ManualRunClock::realWaitMs(qint64) const { return -1; }

void ManualRunClock::addWaker(const void *waiter, std::function<void()> wake)
{
    QMutexLocker locker(&wakersMutex);
    wakers[waiter] = std::move(wake);
}

void ManualRunClock::removeWaker(const void *waiter)
{
    QMutexLocker locker(&wakersMutex);
    wakers.erase(waiter);
}

void ManualRunClock::advance(qint64 ms)
{
    now.fetch_add(ms);
    // Woken under the lock, so that a waiter that is being removed is not called after.
    QMutexLocker locker(&wakersMutex);
    for (const auto &entry : wakers)
        entry.second();
}

} // namespace KivQtCommonLib
