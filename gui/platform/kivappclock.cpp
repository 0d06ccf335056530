/*
 * Gives the program its steady time and lets another clock take its place.
 */
#include "kivappclock.h"

#include "utility/monotonicclock.h"

#include <atomic>

namespace TavrimelApp {

namespace {

KivAppSteadyClock s_steadyClock;
std::atomic<IKivAppClock *> s_clock{nullptr};

} // namespace

qint64 KivAppSteadyClock::nowMs() const
{
    return KivQtCommonLib::monotonicNowMs();
}

IKivAppClock *appClock()
{
    // Loaded once, so that a change between test and return cannot yield null.
    IKivAppClock *clock = s_clock.load();
    return clock ? clock : &s_steadyClock;
}

void setAppClock(IKivAppClock *clock)
{
    s_clock.store(clock);
}

} // namespace TavrimelApp
