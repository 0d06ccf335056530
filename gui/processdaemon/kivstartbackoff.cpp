/*
 * Counts failures in a row and derives from them the earliest time of the next start.
 */
#include "processdaemon/kivstartbackoff.h"

#include "processdaemon/kivsupervisionwait.h"

void KivStartBackOff::startFailed(qint64 nowMs, const KivSupervisionTimings &timings) { fail(nowMs, timings); }

void KivStartBackOff::endedByItself(qint64 nowMs, const KivSupervisionTimings &timings)
{
    if (nowMs - startedMs >= timings.startSettleMs) {
        reset();
        return;
    }
    fail(nowMs, timings);
}

void KivStartBackOff::reset()
{
    failures = 0;
    nextStartMs = 0;
}

void KivStartBackOff::fail(qint64 nowMs, const KivSupervisionTimings &timings)
{
    ++failures;
    qint64 pause = 0;
    // With a first pause of 1000 and a cap of 5000, failures 1 to 5 pause 0, 1000, 2000, 4000 and
    // 5000.
    if (failures > 1) {
        pause = timings.startBackOffFirstMs;
        for (int i = 2; i < failures && pause < timings.startBackOffMaxMs; ++i)
            pause *= 2;
    }
    nextStartMs = nowMs + qMin(pause, timings.startBackOffMaxMs);
}
