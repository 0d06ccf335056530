#pragma once

#include "kivcommonlib_export.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace KivQtCommonLib {

// Watches one named task for a time limit on a thread of its own. Both the finish
// and the time-out arrive through taskFinished (timedOut true for a time-out).
class KIVCOMMONLIB_EXPORT QtTaskWatcher : public QThread
{
    Q_OBJECT

public:
    explicit QtTaskWatcher(QObject *parent = nullptr);
    ~QtTaskWatcher() override;

    qint64 getTaskWatchTime() const;
    bool isTaskFinished() const;
    bool isTaskTimeout() const;

    static constexpr int MaxSleepMs = 100;

public slots:
    // A limit of 0 or less never times out.
    void startWatch(const QString &name, qint64 limitMs);
    void finishTask();

signals:
    void taskFinished(const QString &name, bool timedOut, qint64 elapsedMs);

protected:
    void run() override;

private:
    void watch();
    // Brings watchTime up to date; the caller holds the mutex.
    void accumulate();
    bool timedOutLocked() const;
    void finishAndReport();

    mutable QMutex mutex;
    QWaitCondition wakeUp;
    QString taskName;
    QElapsedTimer watchClock;
    qint64 watchTime = 0;
    qint64 timeLimit = 0;
    std::atomic<bool> finished{false};
    int sleepMs = MaxSleepMs;
    // A new startWatch during a time-out report keeps the loop going.
    quint64 generation = 0;
    bool loopActive = false;
};

} // namespace KivQtCommonLib
