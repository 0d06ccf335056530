#pragma once

#include "kivcommonlib_export.h"

#include <QObject>

class AsynTimerPrivate;

// An interval timer that ticks on a thread of its own, so its ticks keep coming
// while the owner's thread is blocked. The first tick comes at once.
// start() and stop() wait for the running worker, so they belong on the owner's
// thread, not in a handler connected directly to timeout().
class KIVCOMMONLIB_EXPORT AsynTimer : public QObject
{
    Q_OBJECT

public:
    explicit AsynTimer(QObject *parent = nullptr);
    ~AsynTimer() override;

    void start(int ms);
    void start();
    void stop();

signals:
    // Emitted on the timer's thread.
    void timeout();
    void timestop();

private slots:
    void timerThreadReady();
    void timerThreadStopped();

private:
    void startInternal();
    void stopInternal();

    const int defaultInterval = 1000;
    int interval = 1000;
    AsynTimerPrivate *worker = nullptr;
};

namespace KivQtCommonLib {
// The class is global; callers that qualify the library's classes find it here as well.
using ::AsynTimer;
} // namespace KivQtCommonLib
