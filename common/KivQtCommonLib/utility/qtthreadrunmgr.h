#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace KivQtCommonLib {

// A worker thread that runs one step again and again, pausing after each pass,
// until it is told to stop. Subclasses supply the step.
class QtThreadRunMgr : public QThread
{
    Q_OBJECT

public:
    explicit QtThreadRunMgr(QObject *parent = nullptr);
    ~QtThreadRunMgr() override;

    // What was asked (start until stop), not whether the OS thread is alive.
    bool isRunning() const;
    // Age of the current pass in ms; 0 while stopped.
    qint64 elapsedTimeLength() const;

    // How long stop() waits for the worker before it leaves it to end by itself.
    static constexpr unsigned long StopWaitMs = 5000;
    static constexpr int DefaultSleepMs = 50;

public slots:
    void start(QThread::Priority priority = QThread::InheritPriority);
    void stop();

protected:
    virtual void onStart() {}
    virtual void onStop() {}
    virtual void onRunningBegin() {}
    virtual void onRunningElapsed(int *sleepMs) = 0;
    virtual void onRunningEnd() {}

    void run() override;

    // stop() and then wait without limit for the worker thread; for destructors,
    // which must not free what a late worker still uses.
    void stopAndJoin();

private:
    void pause(int sleepMs);
    void wakePause();
    bool isWorkerThread() const;
    QString workerName() const;

    static constexpr qint64 NoPass = -1;

    std::atomic<bool> stopped{true};
    std::atomic<qint64> passStartMs{NoPass};
    QMutex pauseMutex;
    QWaitCondition pauseWake;
};

} // namespace KivQtCommonLib
