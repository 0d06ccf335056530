/*
 * Lets a supervision pass sleep or wait for a condition and return early on a stop request;
 * without a sleeper, sleep is a waitUntil whose condition never holds.
 */
#include "processdaemon/kivsupervisionwait.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// Granularity of the early wake.
constexpr int SliceMs = 20;

} // namespace

void KivSupervisionWait::setStopCheck(std::function<bool()> check) { stopCheck = std::move(check); }

bool KivSupervisionWait::stopRequested() const { return stopCheck && stopCheck(); }

void KivSupervisionWait::setSleeper(std::function<bool(int)> sleep) { sleeper = std::move(sleep); }

bool KivSupervisionWait::sleep(int ms) const
{
    if (sleeper)
        return sleeper(qMax(0, ms)) && !stopRequested();
    return !waitUntil([] { return false; }, ms) && !stopRequested();
}

bool KivSupervisionWait::waitUntil(const std::function<bool()> &done, int ms) const
{
    const QDeadlineTimer deadline(qMax(0, ms));
    for (;;) {
        // Looked at before the stop check and the deadline, so a condition that already holds
        // gives true even with ms at 0.
        if (done())
            return true;
        if (stopRequested() || deadline.hasExpired())
            return false;
        QThread::msleep(ulong(qMin<qint64>(SliceMs, qMax<qint64>(1, deadline.remainingTime()))));
    }
}
