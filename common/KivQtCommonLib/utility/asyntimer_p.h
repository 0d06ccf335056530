/*
 * Declares the thread that does the ticking for AsynTimer: run() emits resultReady per tick, and
 * requestStop() raises the flag and wakes its wait.
 */
#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class AsynTimerPrivate : public QThread
{
    Q_OBJECT

public:
    AsynTimerPrivate(int interval, QObject *parent);
    ~AsynTimerPrivate() override;

    void requestStop();

signals:
    void resultReady();
    void resultEnd();

protected:
    void run() override;

private:
    std::atomic<bool> stopRequested{false};
    const int interval;
    QMutex mutex;
    QWaitCondition wakeUp;
};
