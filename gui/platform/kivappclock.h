#pragma once

#include "utility/runclock.h"

#include <QtGlobal>

namespace TavrimelApp {

// The periods of the run manager's watchdog and of the main window's check timer. The program
// keeps the defaults; tests shorten them.
struct KivAppWatchdogTimings
{
    // Sleep between two passes of the watchdog thread.
    int passSleepMs = 50;
    // One check of readiness and liveness per this period.
    int checkIntervalMs = 1000;
    // The window's answer counts as missing once this much time has passed without one.
    int statusIntervalMs = 1500;
    // The window's check timer.
    int checkTimerMs = 800;
    // A watchdog pass that lasts longer raises code 1000.
    qint64 watchdogStuckMs = 5000;
    // A run-option cache pass that lasts longer is logged; a longer one raises code 1002.
    qint64 cacheLockedMs = 5000;
    qint64 cacheStuckMs = 50000;
    // The lookup of a taken port's holder is waited for this long; past it the port is told
    // without its holder.
    qint64 holderLookupMs = 2000;
};

// The time the watchdog and the window's check timer go by: milliseconds on a steady clock,
// with the periods to use. Read from the watchdog thread and the GUI thread.
class IKivAppClock
{
public:
    virtual ~IKivAppClock() = default;
    virtual qint64 nowMs() const = 0;
    virtual KivAppWatchdogTimings timings() const = 0;
    // The same time for the threads that sleep until their next check.
    virtual KivQtCommonLib::RunClock *runClock() { return KivQtCommonLib::steadyRunClock(); }
};

// The steady clock with the program's periods.
class KivAppSteadyClock : public IKivAppClock
{
public:
    qint64 nowMs() const override;
    KivAppWatchdogTimings timings() const override { return KivAppWatchdogTimings(); }
};

// The clock in use: the steady one unless a test installed its own (null restores it).
IKivAppClock *appClock();
void setAppClock(IKivAppClock *clock);

} // namespace TavrimelApp
