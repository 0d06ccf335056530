/*
 * Throttles a reader by debt: Consume charges first, then sleeps until refills lift the bucket
 * above zero.
 */
#include "utility/speedlimitcontroller.h"

#include "utility/asyntimer.h"

#include <QThread>

namespace KivQtCommonLib {

SpeedLimitController::SpeedLimitController(int limit, Refills refills)
    : refill(qint64(limit) * 100)
    , timer(refills == Refills::OnTimer ? new AsynTimer(this) : nullptr)
{
    // Direct: the refill runs on the timer's thread, while the reader may be blocked.
    if (timer)
        connect(timer, &AsynTimer::timeout, this, &SpeedLimitController::SetBucket, Qt::DirectConnection);
}

SpeedLimitController::~SpeedLimitController()
{
    // Cleared first, so that a Consume still waiting leaves its loop once no more refills come.
    running.store(false);
    if (timer)
        timer->stop();
    delete timer;
}

void SpeedLimitController::Start()
{
    running.store(true);
    if (timer)
        timer->start(TickMs);
}

void SpeedLimitController::Stop()
{
    running.store(false);
    if (timer)
        timer->stop();
}

void SpeedLimitController::SetBucket()
{
    bucket.fetch_add(refill);
}

void SpeedLimitController::Consume(int bytes)
{
    // With limit 500 a refill is 50000 bytes, so 120000 bytes charged to an empty bucket wait for
    // three refills.
    bucket.fetch_sub(bytes);
    while (running.load() && bucket.load() <= 0)
        QThread::msleep(ConsumeSleepMs);
}

} // namespace KivQtCommonLib
