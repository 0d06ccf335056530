#include "utility/qttaskwatcher.h"

#include "kivqtlogger.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace KivQtCommonLib {

QtTaskWatcher::QtTaskWatcher(QObject *parent)
    : QThread(parent)
{
    watchClock.start();
}

QtTaskWatcher::~QtTaskWatcher()
{
    finishAndReport();
    wait();
}

qint64 QtTaskWatcher::getTaskWatchTime() const
{
    QMutexLocker locker(&mutex);
    // A watch without limit rests until it ends, so its time so far is read here.
    if (loopActive && !finished.load() && timeLimit <= 0)
        return watchClock.elapsed();
    return watchTime;
}

bool QtTaskWatcher::isTaskFinished() const
{
    return finished.load();
}

bool QtTaskWatcher::isTaskTimeout() const
{
    QMutexLocker locker(&mutex);
    return timedOutLocked();
}

void QtTaskWatcher::startWatch(const QString &name, qint64 limitMs)
{
    bool startThread = false;
    {
        QMutexLocker locker(&mutex);
        taskName = name;
        finished.store(false);
        watchTime = 0;
        timeLimit = limitMs;
        sleepMs = int(qBound<qint64>(0, limitMs / 2, MaxSleepMs));
        watchClock.restart();
        ++generation;
        startThread = !loopActive;
        loopActive = true;
        wakeUp.wakeAll();
    }
    if (startThread) {
        // A loop that has just left may still be returning from run().
        wait();
        start(QThread::InheritPriority);
    }
}

void QtTaskWatcher::finishTask()
{
    finishAndReport();
}

void QtTaskWatcher::finishAndReport()
{
    QString name;
    qint64 elapsed = 0;
    {
        QMutexLocker locker(&mutex);
        finished.store(true);
        accumulate();
        name = taskName;
        elapsed = watchTime;
        wakeUp.wakeAll();
    }
    emit taskFinished(name, false, elapsed);
}

void QtTaskWatcher::run()
{
    try {
        watch();
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("QtTaskWatcher::run error"));
        QMutexLocker locker(&mutex);
        loopActive = false;
    }
}

void QtTaskWatcher::watch()
{
    QMutexLocker locker(&mutex);
    for (;;) {
        if (finished.load()) {
            loopActive = false;
            return;
        }
        if (timedOutLocked()) {
            const quint64 reportedGeneration = generation;
            const QString name = taskName;
            const qint64 elapsed = watchTime;
            locker.unlock();
            emit taskFinished(name, true, elapsed);
            locker.relock();
            if (generation == reportedGeneration) {
                loopActive = false;
                return;
            }
            continue;
        }
        accumulate();
        // Without a limit there is nothing to check until the task is finished or restarted.
        const QDeadlineTimer deadline = timeLimit > 0 ? QDeadlineTimer(qMax(1, sleepMs)) : QDeadlineTimer(QDeadlineTimer::Forever);
        const quint64 watchedGeneration = generation;
        while (!finished.load() && generation == watchedGeneration && !deadline.hasExpired())
            wakeUp.wait(&mutex, deadline);
    }
}

void QtTaskWatcher::accumulate()
{
    // Read from the watch's start, so the sub-millisecond parts of each check do not get lost.
    watchTime = watchClock.elapsed();
}

bool QtTaskWatcher::timedOutLocked() const
{
    return timeLimit > 0 && watchTime > timeLimit;
}

} // namespace KivQtCommonLib
