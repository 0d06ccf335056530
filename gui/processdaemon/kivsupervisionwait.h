#pragma once

#include <QtGlobal>

#include <functional>

// The periods of supervision. The program keeps the defaults; tests shorten the long ones.
struct KivSupervisionTimings
{
    // A child whose heartbeat is older than this is restarted.
    quint16 childHeartBeatLimitSec = 10;
    // A service whose heartbeat is older than this is stopped (and started again later).
    quint16 serviceHeartBeatLimitSec = 30;
    // A started child must be seen running within this budget, looked at once and then every step.
    int startWaitBudgetMs = 20000;
    int startWaitStepMs = 5001;
    // How long an ended process may take to go.
    int killWaitMs = 10000;
    int serviceKillWaitMs = 20000;
    // How long a service gets between the request to end and the kill.
    int serviceStopWaitHintMs = 3000;
    // A service removal waits at most this long for the service to stop.
    int serviceRemovalLimitMs = 60000;
};

// Sleeps of a supervision pass that end early once supervision is asked to stop, so that the
// pass returns and frees its list for the stop step.
class KivSupervisionWait
{
public:
    void setStopCheck(std::function<bool()> check);
    // What sleeps for `sleep`, woken by a stop request itself (false then); without one the
    // sleep looks at the stop check in slices.
    void setSleeper(std::function<bool(int)> sleeper);
    bool stopRequested() const;
    // False when woken early by a stop request.
    bool sleep(int ms) const;
    // Looks at `done` until it holds (true), the time is up or a stop is requested (false).
    bool waitUntil(const std::function<bool()> &done, int ms) const;

private:
    std::function<bool()> stopCheck;
    std::function<bool(int)> sleeper;
};
