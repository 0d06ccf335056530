#pragma once

#include <QtGlobal>

#include <atomic>

namespace KivQtCommonLib {
namespace Platform {

// Lets a thread without an event loop sleep until a descriptor has data, another thread wakes
// it, or a time-out ends. A wake that comes while the thread is busy is kept for its next wait.
// Its descriptor is made at the first wake or wait, so one never used holds none.
class ThreadWaker
{
public:
    struct Outcome
    {
        bool readable = false;
        bool woken = false;
    };

    ThreadWaker();
    ~ThreadWaker();
    ThreadWaker(const ThreadWaker &) = delete;
    ThreadWaker &operator=(const ThreadWaker &) = delete;

    // Any thread.
    void wake();
    // The waiting thread: waits for `descriptor` (negative: none) to be readable, for a wake, or
    // for `timeoutMs` (negative: no limit). A wake is used up by the wait that reports it.
    Outcome wait(qintptr descriptor, int timeoutMs);

private:
    int ensureDescriptor();

    std::atomic<int> wakeDescriptor{-1};
    std::atomic<bool> descriptorFailed{false};
};

} // namespace Platform
} // namespace KivQtCommonLib
