#include "utility/speedlimitcontroller.h"

#include "utility/asyntimer.h"

#include <QThread>

namespace KivQtCommonLib {

SpeedLimitController::SpeedLimitController(int limit)
    : refill(qint64(limit) * 100)
    , timer(new AsynTimer(this))
{
    // Direct: the refill runs on the timer's thread, while the reader may be blocked.
    connect(timer, &AsynTimer::timeout, this, &SpeedLimitController::SetBucket, Qt::DirectConnection);
}

SpeedLimitController::~SpeedLimitController()
{
    running.store(false);
    timer->stop();
    delete timer;
}

void SpeedLimitController::Start()
{
    running.store(true);
    timer->start(TickMs);
}

void SpeedLimitController::Stop()
{
    running.store(false);
    timer->stop();
}

void SpeedLimitController::SetBucket()
{
    bucket.fetch_add(refill);
}

void SpeedLimitController::Consume(int bytes)
{
    bucket.fetch_sub(bytes);
    while (running.load() && bucket.load() <= 0)
        QThread::msleep(ConsumeSleepMs);
}

} // namespace KivQtCommonLib
