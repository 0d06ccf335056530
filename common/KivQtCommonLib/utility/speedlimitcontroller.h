#pragma once

#include <QObject>

#include <atomic>

class AsynTimer;

namespace KivQtCommonLib {

// A byte bucket refilled ten times a second on a timer thread and drained by a
// reading thread, which sleeps while the bucket is empty. The limit is in
// units of 1000 bytes per second. Tests tick the refills themselves (SetBucket)
// instead of waiting for the timer.
class SpeedLimitController : public QObject
{
    Q_OBJECT

public:
    enum class Refills { OnTimer, ByCaller };

    explicit SpeedLimitController(int limit, Refills refills = Refills::OnTimer);
    ~SpeedLimitController() override;

    void Start();
    void Stop();
    // Charges the bucket and blocks the caller while it is empty and the controller runs.
    void Consume(int bytes);

    static constexpr int TickMs = 100;
    static constexpr int ConsumeSleepMs = 10;

public slots:
    void SetBucket();

private:
    // 64-bit so that a long time without consumption cannot overflow it.
    std::atomic<qint64> bucket{0};
    const qint64 refill;
    // Null when the caller refills.
    AsynTimer *timer;
    std::atomic<bool> running{false};
};

} // namespace KivQtCommonLib
