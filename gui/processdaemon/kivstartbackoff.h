#pragma once

#include <QtGlobal>

struct KivSupervisionTimings;

// When a program that keeps failing at start is tried again. A failure is a start that did not
// succeed, or a program that ended by itself before it had run for the settle time. The first
// failure is retried at once; after that the pause doubles with every failure in a row, up to
// its cap. A program that ran past the settle time starts afresh.
class KivStartBackOff
{
public:
    bool mayStart(qint64 nowMs) const { return nowMs >= nextStartMs; }
    void started(qint64 nowMs) { startedMs = nowMs; }
    void startFailed(qint64 nowMs, const KivSupervisionTimings &timings);
    // The program was found no longer running, without supervision having ended it.
    void endedByItself(qint64 nowMs, const KivSupervisionTimings &timings);
    int failuresInARow() const { return failures; }
    qint64 nextStartAtMs() const { return nextStartMs; }

private:
    void reset();
    void fail(qint64 nowMs, const KivSupervisionTimings &timings);

    int failures = 0;
    qint64 startedMs = 0;
    qint64 nextStartMs = 0;
};
