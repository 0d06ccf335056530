#pragma once

#include <QList>

#include <atomic>
#include <functional>

namespace TavrimelApp {

// The wait for the daemon connection at start, one check at a time: ready once enough checks
// have passed, the bridge has its topology, no registered light is still coming online and the
// capture program has sent its screens; given up at the last check.
class KivAppReadinessCheck
{
public:
    static constexpr int ChecksNeeded = 3;
    // When the window starts shown, the splash stays a little longer.
    static constexpr int ChecksNeededShown = 5;
    // Offline lights hold readiness back until this check...
    static constexpr int OfflineWaitChecks = 30;
    // ...unless some light has been online in more consecutive checks than this.
    static constexpr int OnlineStreakLimit = 5;
    static constexpr int GiveUpChecks = 128;

    enum class Outcome
    {
        // The wait has ended before this check.
        Idle,
        Waiting,
        Ready,
        // Code 1200: the bridge is ready, something else (in practice the screens) is missing.
        GaveUpWithBridge,
        // Code 1101.
        GaveUpWithoutBridge,
    };

    // The connected state of each registered light; asked only when the lights matter.
    using LightStates = std::function<QList<bool>()>;

    // Without mayGiveUp the last check waits instead of giving up, and is made again next time.
    Outcome check(bool windowShown, bool bridgeReady, const LightStates &lightStates, bool hasScreenInfos,
                  bool mayGiveUp = true);

    // Checks made so far, counting this one while waiting; 0 once the wait has ended.
    int waitCount() const { return m_waitCount.load(); }
    bool isIdle() const { return m_waitCount.load() == 0; }

private:
    // Written by the watchdog thread, read by the GUI thread.
    std::atomic<int> m_waitCount{1};
    int m_onlineStreak = 0;
};

} // namespace TavrimelApp
