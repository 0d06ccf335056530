#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

namespace TavrimelApp {

// The time source of the action editor's holds and throttle. The program uses the monotonic
// clock and Qt's single-shot timers; a test drives its own clock.
class KivDeviceEditClock
{
public:
    virtual ~KivDeviceEditClock() = default;

    virtual qint64 nowMs() const = 0;
    // Runs `action` once `ms` have passed, unless `context` is gone by then.
    virtual void callLater(int ms, QObject *context, std::function<void()> action) = 0;

    static KivDeviceEditClock *system();
};

// Time since the last restart on a clock; started at construction.
class KivDeviceStopwatch
{
public:
    explicit KivDeviceStopwatch(const KivDeviceEditClock *clock) : clock(clock), startMs(clock->nowMs()) {}

    void setClock(const KivDeviceEditClock *value)
    {
        clock = value;
        restart();
    }
    void restart() { startMs = clock->nowMs(); }
    qint64 elapsed() const { return clock->nowMs() - startMs; }

private:
    const KivDeviceEditClock *clock;
    qint64 startMs;
};

} // namespace TavrimelApp
