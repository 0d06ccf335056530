#pragma once

// Counts the passes of a thread runner (a QtThreadRunMgr subclass), so that a test waits for a
// number of passes, whatever the machine's load, instead of for a time.

#include <QTest>

#include <atomic>

namespace KivTest {

template<class Runner>
class PassCounting : public Runner
{
public:
    using Runner::Runner;

    int passes() const { return passCounter.load(); }

    // False when the runner stalls.
    bool waitForPasses(int count, int timeoutMs = 30000)
    {
        const int target = passes() + count;
        return QTest::qWaitFor([&] { return passes() >= target; }, timeoutMs);
    }

protected:
    void onRunningElapsed(int *sleepMs) override
    {
        Runner::onRunningElapsed(sleepMs);
        ++passCounter;
    }

private:
    std::atomic<int> passCounter{0};
};

} // namespace KivTest
