#pragma once

#include "kivappclock.h"

#include "utility/monotonicclock.h"

#include <atomic>

namespace TavrimelApp {

// For tests: the steady clock moved on by hand, or stopped, with periods of the test's choice.
class KivAppTestClock : public IKivAppClock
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

    // Stops the clock where it is; only advance moves it then.
    void freeze()
    {
        m_frozenAt.store(KivQtCommonLib::monotonicNowMs());
        m_frozen.store(true);
    }
    void advance(qint64 ms) { m_offset.fetch_add(ms); }

private:
    const KivAppWatchdogTimings m_timings;
    std::atomic<bool> m_frozen{false};
    std::atomic<qint64> m_frozenAt{0};
    std::atomic<qint64> m_offset{0};
};

} // namespace TavrimelApp
