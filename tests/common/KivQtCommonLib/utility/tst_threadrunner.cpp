#include "logcapture.h"
#include "utility/qtthreadrunmgr.h"
#include "utility/qtthreadtimer.h"
#include "utility/runclock.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>

using KivQtCommonLib::ManualRunClock;
using KivQtCommonLib::QtThreadRunMgr;
using KivQtCommonLib::QtThreadTimer;

namespace {

// A runner that records which step ran on which thread, in order.
class RecordingRunner : public QtThreadRunMgr
{
public:
    struct Event
    {
        QString step;
        QThread *thread;
    };

    std::function<void(RecordingRunner *, int *)> step = [](RecordingRunner *, int *) {};
    std::atomic<int> passes{0};

    using QtThreadRunMgr::restInStep;

    ~RecordingRunner() override { stop(); }

    QList<Event> events() const
    {
        QMutexLocker locker(&mutex);
        return recorded;
    }
    QStringList steps() const
    {
        QStringList names;
        for (const Event &event : events())
            names << event.step;
        return names;
    }
    // Every pass signals `entered`, then waits for `release`.
    void blockEachPass(QSemaphore &entered, QSemaphore &release)
    {
        step = [&entered, &release](RecordingRunner *, int *) {
            entered.release();
            release.acquire();
        };
    }
    QThread *threadOf(const QString &name) const
    {
        for (const Event &event : events())
            if (event.step == name)
                return event.thread;
        return nullptr;
    }

protected:
    void onStart() override { record(QStringLiteral("start")); }
    void onStop() override { record(QStringLiteral("stop")); }
    void onRunningBegin() override { record(QStringLiteral("begin")); }
    void onRunningEnd() override { record(QStringLiteral("end")); }
    void onRunningElapsed(int *sleepMs) override
    {
        ++passes;
        step(this, sleepMs);
    }

private:
    void record(const QString &name)
    {
        QMutexLocker locker(&mutex);
        recorded.append({name, QThread::currentThread()});
    }

    mutable QMutex mutex;
    QList<Event> recorded;
};

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Notes when each timeout came, on the timer's own thread; stops the timer before it goes.
class TickRecorder
{
public:
    explicit TickRecorder(QtThreadTimer &timer) : timer(timer)
    {
        clock.start();
        QObject::connect(&timer, &QtThreadTimer::timeout, &timer, [this] {
            QMutexLocker locker(&mutex);
            recorded.append(clock.elapsed());
        }, Qt::DirectConnection);
    }
    ~TickRecorder() { timer.stop(); }

    // Forgets the ticks so far and measures from now.
    void restart()
    {
        QMutexLocker locker(&mutex);
        recorded.clear();
        clock.restart();
    }
    QList<qint64> ticks() const
    {
        QMutexLocker locker(&mutex);
        return recorded;
    }
    bool waitForTicks(int count) const
    {
        return waitFor([&] { return ticks().size() >= count; });
    }

private:
    QtThreadTimer &timer;
    mutable QMutex mutex;
    QElapsedTimer clock;
    QList<qint64> recorded;
};

} // namespace

class TstThreadRunner : public QObject
{
    Q_OBJECT

private slots:
    void newRunnerIsStopped()
    {
        RecordingRunner runner;
        QVERIFY(!runner.isRunning());
        QCOMPARE(runner.elapsedTimeLength(), qint64(0));
        runner.stop();
        QVERIFY(runner.events().isEmpty());
    }

    void stepsArePairedAndOnTheirThreads()
    {
        RecordingRunner runner;
        runner.start();
        runner.start();
        QVERIFY(runner.isRunning());
        QVERIFY(waitFor([&] { return runner.passes >= 2; }));
        runner.stop();
        runner.stop();
        QVERIFY(!runner.isRunning());
        QCOMPARE(runner.elapsedTimeLength(), qint64(0));
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "end", "stop"}));
        QCOMPARE(runner.threadOf("start"), QThread::currentThread());
        QCOMPARE(runner.threadOf("stop"), QThread::currentThread());
        QCOMPARE(runner.threadOf("begin"), static_cast<QThread *>(&runner));
        QCOMPARE(runner.threadOf("end"), static_cast<QThread *>(&runner));
    }

    void restartRunsStepsAgain()
    {
        RecordingRunner runner;
        runner.start();
        QVERIFY(waitFor([&] { return runner.passes >= 1; }));
        runner.stop();
        runner.start();
        QVERIFY(waitFor([&] { return runner.passes >= 2; }));
        runner.stop();
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "end", "stop", "start", "begin", "end", "stop"}));
    }

    void stepSleepAppliesToItsPassOnly()
    {
        // Pass 1 asks for no pause, pass 2 for a long one; pass 3 falls back to the default.
        RecordingRunner runner;
        QList<qint64> passStarts;
        QMutex mutex;
        std::atomic<bool> defaultSleepEveryPass{true};
        QElapsedTimer clock;
        clock.start();
        runner.step = [&](RecordingRunner *, int *sleepMs) {
            QMutexLocker locker(&mutex);
            if (*sleepMs != QtThreadRunMgr::DefaultSleepMs)
                defaultSleepEveryPass = false;
            passStarts.append(clock.elapsed());
            if (passStarts.size() == 1)
                *sleepMs = 0;
            else if (passStarts.size() == 2)
                *sleepMs = 200;
        };
        runner.start();
        QVERIFY(waitFor([&] { return runner.passes >= 4; }));
        runner.stop();
        QVERIFY(defaultSleepEveryPass);
        QMutexLocker locker(&mutex);
        // Pass starts are whole milliseconds, so a pause may read one short.
        QVERIFY(passStarts[2] - passStarts[1] >= 200 - 1);
        QVERIFY(passStarts[3] - passStarts[2] >= QtThreadRunMgr::DefaultSleepMs - 1);
        QVERIFY(passStarts[3] - passStarts[2] < 200);
    }

    void stopWakesALongPause()
    {
        RecordingRunner runner;
        runner.step = [](RecordingRunner *, int *sleepMs) { *sleepMs = 60 * 60 * 1000; };
        runner.start();
        QVERIFY(waitFor([&] { return runner.passes >= 1; }));
        QElapsedTimer clock;
        clock.start();
        runner.stop();
        // Well below the stop bound: the pause was cut short, not waited out.
        QVERIFY(clock.elapsed() < qint64(QtThreadRunMgr::StopWaitMs));
        QVERIFY(!runner.QThread::isRunning());
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "end", "stop"}));
    }

    void stopEndsASleepInsideAStep()
    {
        RecordingRunner runner;
        std::atomic<int> slept{-1};
        QSemaphore entered;
        runner.step = [&](RecordingRunner *self, int *) {
            entered.release();
            slept = self->restInStep(60 * 60 * 1000) ? 1 : 0;
        };
        runner.start();
        QVERIFY(entered.tryAcquire(1, 5000));
        runner.stop();
        // Ended within the stop's bound: the sleep was cut short, not slept out.
        QVERIFY(!runner.QThread::isRunning());
        QCOMPARE(slept.load(), 0);
        // Off the worker it is a plain sleep.
        QVERIFY(runner.restInStep(1));
    }

    void wakeUpEndsALongPause()
    {
        RecordingRunner runner;
        runner.step = [](RecordingRunner *, int *sleepMs) { *sleepMs = 60 * 60 * 1000; };
        runner.start();
        QVERIFY(waitFor([&] { return runner.passes >= 1; }));
        // Pausing until its deadline is no hung step.
        QCOMPARE(runner.elapsedTimeLength(), qint64(0));
        runner.wakeUp();
        QVERIFY(waitFor([&] { return runner.passes >= 2; }));
        runner.stop();
    }

    // The timer sleeps until its next timeout on its clock; a test moves the clock instead of
    // waiting for a long interval.
    void timerFollowsItsRunClock()
    {
        ManualRunClock clock;
        QtThreadTimer timer;
        timer.setRunClock(&clock);
        std::atomic<int> ticks{0};
        connect(&timer, &QtThreadTimer::timeout, &timer, [&] { ++ticks; }, Qt::DirectConnection);
        timer.start(60000);
        for (int tick = 1; tick <= 3; ++tick) {
            clock.advance(59999);
            QCOMPARE(ticks.load(), tick - 1);
            clock.advance(1);
            QVERIFY2(waitFor([&] { return ticks.load() == tick; }), "the timeout due on the moved clock");
        }
        timer.stop();
    }

    void shorterIntervalReachesASleepingTimer()
    {
        ManualRunClock clock;
        QtThreadTimer timer;
        timer.setRunClock(&clock);
        std::atomic<int> ticks{0};
        connect(&timer, &QtThreadTimer::timeout, &timer, [&] { ++ticks; }, Qt::DirectConnection);
        timer.start(60000);
        clock.advance(100);
        QCOMPARE(ticks.load(), 0);
        // Now already due: the sleeping timer wakes for its new interval.
        timer.setInterval(50);
        QVERIFY2(waitFor([&] { return ticks.load() == 1; }), "the timeout of the new interval");
        timer.stop();
    }

    void stopFromAnotherThread()
    {
        RecordingRunner runner;
        runner.start();
        QVERIFY(waitFor([&] { return runner.passes >= 1; }));
        QThread *stopper = QThread::create([&runner] { runner.stop(); });
        stopper->start();
        QVERIFY(stopper->wait(10000));
        QVERIFY(!runner.isRunning());
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "end", "stop"}));
        QCOMPARE(runner.threadOf("stop"), stopper);
        delete stopper;
    }

    void stopFromInsideAStep()
    {
        RecordingRunner runner;
        runner.step = [](RecordingRunner *self, int *) {
            if (self->passes == 2)
                self->stop();
        };
        runner.start();
        QVERIFY(waitFor([&] { return runner.steps().contains("end"); }));
        QVERIFY(runner.wait(5000));
        QVERIFY(!runner.isRunning());
        QCOMPARE(runner.passes.load(), 2);
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "stop", "end"}));
        QCOMPARE(runner.threadOf("stop"), static_cast<QThread *>(&runner));
    }

    void stopWaitsForABusyStep()
    {
        RecordingRunner runner;
        QSemaphore entered;
        runner.step = [&](RecordingRunner *, int *) {
            entered.release();
            QThread::msleep(300);
        };
        runner.start();
        entered.acquire();
        runner.stop();
        QVERIFY(!runner.QThread::isRunning());
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "end", "stop"}));
    }

    void overrunningStepIsLeftToEndByItself()
    {
        RecordingRunner runner;
        QSemaphore entered;
        QSemaphore release;
        runner.blockEachPass(entered, release);
        runner.start();
        entered.acquire();
        QVERIFY(runner.elapsedTimeLength() >= 0);
        runner.stop();
        // The wait ran out: the worker is still inside its step, nothing was cut off.
        QVERIFY(!runner.isRunning());
        QVERIFY(runner.QThread::isRunning());
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "stop"}));
        release.release();
        QVERIFY(runner.wait(5000));
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "stop", "end"}));
        QCOMPARE(runner.threadOf("end"), static_cast<QThread *>(&runner));
    }

    // The next start waits a bounded time for a worker that overran its stop, then fails and
    // logs it; once the worker has ended, a start works again.
    void startAfterAnOverrunningStopIsBounded()
    {
        LogCapture logs;
        QVERIFY(logs.start());
        RecordingRunner runner;
        QSemaphore entered;
        QSemaphore release;
        runner.blockEachPass(entered, release);
        QVERIFY(runner.start());
        entered.acquire();
        runner.stop();
        auto started = std::async(std::launch::async, [&runner] { return runner.start(); });
        const bool returned = started.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        // Enough for any pass that follows, so that no worker stays blocked whatever happened.
        release.release(1000);
        QVERIFY2(returned, "start returned while the earlier worker was still in its step");
        QVERIFY(!started.get());
        QVERIFY(!runner.isRunning());
        QCOMPARE(logs.count(QStringLiteral("did not end"), QtLog::LevelError), 1);
        QVERIFY2(runner.wait(30000), "the earlier worker ended once its step returned");
        QCOMPARE(runner.steps(), QStringList({"start", "begin", "stop", "end"}));
        QVERIFY(runner.start());
        QVERIFY(runner.isRunning());
        runner.stop();
    }

    void elapsedTimeLengthCountsTheCurrentPass()
    {
        RecordingRunner runner;
        QSemaphore entered;
        QSemaphore release;
        runner.blockEachPass(entered, release);
        runner.start();
        entered.acquire();
        QThread::msleep(120);
        QVERIFY(runner.elapsedTimeLength() >= 120);
        release.release(1000);
        runner.stop();
        QCOMPARE(runner.elapsedTimeLength(), qint64(0));
    }

    void timerIntervalBounds_data()
    {
        QTest::addColumn<int>("setFirst");
        QTest::addColumn<int>("startWith");
        QTest::addColumn<int>("expected");
        QTest::newRow("default") << 0 << 0 << 100;
        QTest::newRow("set 49 ignored") << 49 << 0 << 100;
        QTest::newRow("set 50 kept") << 50 << 0 << 50;
        QTest::newRow("start 25 keeps previous") << 300 << 25 << 300;
        QTest::newRow("start 500 stored") << 300 << 500 << 500;
        QTest::newRow("negative ignored") << -10 << -10 << 100;
    }

    void timerIntervalBounds()
    {
        QFETCH(int, setFirst);
        QFETCH(int, startWith);
        QFETCH(int, expected);
        QtThreadTimer timer;
        timer.setInterval(setFirst);
        timer.start(startWith);
        QCOMPARE(timer.getInterval(), expected);
        timer.stop();
    }

    void timerTicksNoEarlierThanItsInterval()
    {
        QtThreadTimer timer;
        TickRecorder recorder(timer);
        timer.start(100);
        QVERIFY(recorder.waitForTicks(4));
        timer.stop();
        const QList<qint64> ticks = recorder.ticks();
        // Both clocks count whole milliseconds, so an interval may read one short.
        constexpr qint64 Least = 100 - 1;
        QVERIFY2(ticks.first() >= Least, qPrintable(QString::number(ticks.first())));
        for (int i = 1; i < ticks.size(); ++i)
            QVERIFY2(ticks[i] - ticks[i - 1] >= Least, qPrintable(QString::number(ticks[i] - ticks[i - 1])));
    }

    void timerTimeoutReachesReceiverQueued()
    {
        QtThreadTimer timer;
        QSignalSpy spy(&timer, &QtThreadTimer::timeout);
        QThread *receivedOn = nullptr;
        connect(&timer, &QtThreadTimer::timeout, this, [&] { receivedOn = QThread::currentThread(); });
        timer.start(50);
        QVERIFY(spy.wait(5000));
        QTRY_VERIFY(receivedOn != nullptr);
        QCOMPARE(receivedOn, QThread::currentThread());
        timer.stop();
    }

    void timerRestartTakesNewInterval()
    {
        QtThreadTimer timer;
        TickRecorder recorder(timer);
        timer.start(100);
        QVERIFY(recorder.waitForTicks(1));
        recorder.restart();
        timer.start(500);
        QCOMPARE(timer.getInterval(), 500);
        QVERIFY(recorder.waitForTicks(2));
        timer.stop();
        const QList<qint64> ticks = recorder.ticks();
        // Both clocks count whole milliseconds, so an interval may read one short.
        constexpr qint64 Least = 500 - 1;
        QVERIFY2(ticks[0] >= Least, qPrintable(QString::number(ticks[0])));
        QVERIFY2(ticks[1] - ticks[0] >= Least, qPrintable(QString::number(ticks[1] - ticks[0])));
    }

    void timerRestartedFromItsOwnTimeout()
    {
        QtThreadTimer timer;
        std::atomic<int> ticks{0};
        connect(&timer, &QtThreadTimer::timeout, &timer, [&] {
            if (++ticks == 1)
                timer.start(200);
        }, Qt::DirectConnection);
        timer.start(50);
        QVERIFY(waitFor([&] { return ticks >= 3; }));
        QVERIFY(timer.isRunning());
        QCOMPARE(timer.getInterval(), 200);
        timer.stop();
        QVERIFY(timer.wait(5000));
    }

    void deletedTimerEmitsNoMore()
    {
        std::atomic<int> ticks{0};
        auto *timer = new QtThreadTimer;
        connect(timer, &QtThreadTimer::timeout, timer, [&] { ++ticks; }, Qt::DirectConnection);
        timer->start(50);
        QVERIFY(waitFor([&] { return ticks >= 1; }));
        delete timer;
        const int atDelete = ticks;
        QThread::msleep(200);
        QCOMPARE(ticks.load(), atDelete);
    }
};

QTEST_GUILESS_MAIN(TstThreadRunner)
#include "tst_threadrunner.moc"
