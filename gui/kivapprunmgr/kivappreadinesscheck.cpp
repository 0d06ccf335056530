/*
 * Each call makes one step of the start-up wait: it weighs lights, bridge and screens against a
 * running count, then either moves the count on or ends the wait by storing 0. After that, further
 * calls return Idle.
 */
#include "kivappreadinesscheck.h"

#include <algorithm>

namespace TavrimelApp {

KivAppReadinessCheck::Outcome KivAppReadinessCheck::check(bool windowShown, bool bridgeReady,
                                                          const LightStates &lightStates, bool hasScreenInfos,
                                                          bool mayGiveUp)
{
    const int count = m_waitCount.load();
    if (count == 0)
        return Outcome::Idle;

    bool heldBack = false;
    // At a streak of 6 the lights are no longer asked; an empty list holds nothing back.
    if (bridgeReady && m_onlineStreak <= OnlineStreakLimit) {
        const QList<bool> connected = lightStates();
        const bool anyOnline = std::any_of(connected.begin(), connected.end(), [](bool on) { return on; });
        const bool anyOffline = std::any_of(connected.begin(), connected.end(), [](bool on) { return !on; });
        m_onlineStreak = anyOnline ? m_onlineStreak + 1 : 0;
        heldBack = anyOffline && count < OfflineWaitChecks;
    }

    // The count starts at 1, so readiness is possible from the third check, or the fifth with a
    // shown window.
    const int needed = windowShown ? ChecksNeededShown : ChecksNeeded;
    if (!heldBack && bridgeReady && count >= needed && hasScreenInfos) {
        m_waitCount.store(0);
        return Outcome::Ready;
    }
    if (count < GiveUpChecks) {
        m_waitCount.store(count + 1);
        return Outcome::Waiting;
    }
    if (!mayGiveUp)
        return Outcome::Waiting;
    m_waitCount.store(0);
    return bridgeReady ? Outcome::GaveUpWithBridge : Outcome::GaveUpWithoutBridge;
}

} // namespace TavrimelApp
