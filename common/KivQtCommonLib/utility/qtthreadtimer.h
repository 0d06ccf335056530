#pragma once

#include "kivcommonlib_export.h"
#include "utility/qtthreadrunmgr.h"

#include <atomic>

namespace KivQtCommonLib {

// A timer whose timeout() is emitted from its own thread, so it keeps ticking
// while the owner's thread is busy. Its thread sleeps until the next timeout is due.
class KIVCOMMONLIB_EXPORT QtThreadTimer : public QtThreadRunMgr
{
    Q_OBJECT

public:
    explicit QtThreadTimer(QObject *parent = nullptr);
    ~QtThreadTimer() override;

    static constexpr int MinIntervalMs = 50;

    int getInterval() const;
    void setInterval(int ms);

public slots:
    bool start(int ms = 0);

signals:
    void timeout();

protected:
    void onRunningElapsed(int *sleepMs) override;

private:
    std::atomic<int> interval{100};
    // Start of the current interval on the runner's clock, in ms.
    std::atomic<qint64> intervalStartMs{0};
};

} // namespace KivQtCommonLib
