#pragma once

// The heartbeat checkers' time for tests: it moves only when the test moves it, so that a test
// steps over a heartbeat limit instead of waiting it out.

#include "sharedmemory/qtsharedmemoryheartbeat.h"

#include <atomic>

namespace KivTest {

class HeartBeatStepClock : public KivQtCommonLib::IHeartBeatClock
{
public:
    qint64 nowMs() const override { return now.load(); }
    void advance(qint64 ms) { now.fetch_add(ms); }

private:
    std::atomic<qint64> now{1000000};
};

} // namespace KivTest
