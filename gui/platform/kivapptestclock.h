#pragma once

#include "kivappclock.h"

#include "utility/monotonicclock.h"

#include <QMutex>

#include <atomic>
#include <functional>
#include <map>

namespace TavrimelApp {

// For tests: the steady clock moved on by hand, or stopped, with periods of the test's choice.
// Threads that sleep on it wake when it is moved.
class KivAppTestClock : public IKivAppClock, public KivQtCommonLib::RunClock
{
public:
    explicit KivAppTestClock(const KivAppWatchdogTimings &timings = KivAppWatchdogTimings())
        : m_timings(timings)
    {
    }

    qint64 nowMs() const override
    {
        const qint64 base = m_frozen.load() ? m_frozenAt.load() : KivQtCommonLib::monotonicNowMs();
        return base + m_offset.load();
    }
    KivAppWatchdogTimings timings() const override { return m_timings; }
    KivQtCommonLib::RunClock *runClock() override { return this; }

    // A stopped clock moves only by advance, which wakes its sleepers.
    qint64 realWaitMs(qint64 ms) const override { return m_frozen.load() ? -1 : qMax<qint64>(ms, 0); }
    void addWaker(const void *waiter, std::function<void()> wake) override
    {
        QMutexLocker locker(&m_wakersMutex);
        m_wakers[waiter] = std::move(wake);
    }
    void removeWaker(const void *waiter) override
    {
        QMutexLocker locker(&m_wakersMutex);
        m_wakers.erase(waiter);
    }

    // Stops the clock where it is; only advance moves it then.
    void freeze()
    {
        m_frozenAt.store(KivQtCommonLib::monotonicNowMs());
        m_frozen.store(true);
    }
    void advance(qint64 ms)
    {
        m_offset.fetch_add(ms);
        QMutexLocker locker(&m_wakersMutex);
        for (const auto &entry : m_wakers)
            entry.second();
    }

private:
    const KivAppWatchdogTimings m_timings;
    std::atomic<bool> m_frozen{false};
    std::atomic<qint64> m_frozenAt{0};
    std::atomic<qint64> m_offset{0};
    QMutex m_wakersMutex;
    std::map<const void *, std::function<void()>> m_wakers;
};

} // namespace TavrimelApp
