#pragma once

#include "kivcommonlib_export.h"

#include <QMutex>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <map>

namespace KivQtCommonLib {

// The time that thread runners, thread timers and supervision go by. The program uses the
// steady clock; a test moves a manual clock by hand, so that long periods pass at once.
class KIVCOMMONLIB_EXPORT RunClock
{
public:
    virtual ~RunClock();
    virtual qint64 nowMs() const = 0;
    // How long a waiter may sleep in real time for `ms` of this clock; negative: without limit,
    // since the clock wakes its waiters when it moves.
    virtual qint64 realWaitMs(qint64 ms) const = 0;
    // Waiters that sleep on this clock; `wake` is called whenever the clock is moved by hand.
    virtual void addWaker(const void *waiter, std::function<void()> wake);
    virtual void removeWaker(const void *waiter);
};

// The steady clock of the machine.
KIVCOMMONLIB_EXPORT RunClock *steadyRunClock();

// For tests: a clock that stands still until it is moved.
class KIVCOMMONLIB_EXPORT ManualRunClock : public RunClock
{
public:
    explicit ManualRunClock(qint64 startMs = 0);

    qint64 nowMs() const override;
    qint64 realWaitMs(qint64 ms) const override;
    void addWaker(const void *waiter, std::function<void()> wake) override;
    void removeWaker(const void *waiter) override;

    // Moves the clock on and wakes every waiter, which then looks at the new time.
    void advance(qint64 ms);

private:
    std::atomic<qint64> now;
    QMutex wakersMutex;
    std::map<const void *, std::function<void()>> wakers;
};

} // namespace KivQtCommonLib
