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

bool waitFor(const std::function<bool()> &condition, int timeoutMs = KIV_TRY_TIMEOUT_MS)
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

// A manual clock that notes the last time a thread other than the test's read it: after moving
// the clock, the test waits until the worker has looked at the new time.
class WatchedClock : public ManualRunClock
{
public:
    explicit WatchedClock(qint64 startMs) : ManualRunClock(startMs) {}

    qint64 nowMs() const override
    {
        const qint64 now = ManualRunClock::nowMs();
        if (QThread::currentThread() != tester)
            seenMs.store(now);
        return now;
    }
    bool advanceAndWaitSeen(qint64 ms)
    {
        advance(ms);
        const qint64 now = ManualRunClock::nowMs();
        return waitFor([&] { return seenMs.load() == now; });
    }

private:
    QThread *const tester = QThread::currentThread();
    mutable std::atomic<qint64> seenMs{-1};
};

// A timer on a manual clock that the test has look at the time on demand: once lookAtNow()
// returns, a timeout due by the clock's time has been emitted and no other.
class SteppedTimer : public QtThreadTimer
{
public:
    explicit SteppedTimer(ManualRunClock &clock) : clock(clock) { setRunClock(&clock); }
    // The worker calls our onRunningElapsed: it must be gone before we are.
    ~SteppedTimer() override { stopAndJoin(); }

    // Moves the clock on and waits until the timer has looked at the new time.
    bool advance(qint64 ms)
    {
        clock.advance(ms);
        return lookAtNow();
    }
    bool lookAtNow()
    {
        const qint64 now = clock.nowMs();
        wakeUp();
        return waitFor([&] { return lookedAtMs.load() == now; });
    }

protected:
    void onRunningElapsed(int *sleepMs) override
    {
        // Read before the pass: a pass that began before the clock moved does not count for the
        // new time.
        const qint64 at = runClock()->nowMs();
        QtThreadTimer::onRunningElapsed(sleepMs);
        lookedAtMs.store(at);
    }

private:
    ManualRunClock &clock;
    std::atomic<qint64> lookedAtMs{-1};
};

// Notes each timeout's time on the timer's own clock, read on the timer's thread; stops the timer
// before it goes.
class TickRecorder
{
public:
    explicit TickRecorder(QtThreadTimer &timer) : timer(timer)
    {
        QObject::connect(&timer, &QtThreadTimer::timeout, &timer, [this] {
            QMutexLocker locker(&mutex);
            recorded.append(this->timer.runClock()->nowMs());
        }, Qt::DirectConnection);
    }
    ~TickRecorder() { timer.stop(); }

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
    QList<qint64> recorded;
};

// Steps a timer's clock through `count` intervals: a millisecond before each timeout the timer
// looks at the time and must not fire; the last millisecond wakes it by itself.
void stepThroughIntervals(SteppedTimer &timer, ManualRunClock &clock, const TickRecorder &recorder, int interval,
                          int count)
{
    const int before = recorder.ticks().size();
    for (int tick = 1; tick <= count; ++tick) {
        QVERIFY2(timer.advance(interval - 1), "the timer's pass a millisecond before its timeout");
        const QList<qint64> ticks = recorder.ticks();
        QVERIFY2(ticks.size() == before + tick - 1,
                 qPrintable(QStringLiteral("a timeout came early: %1 by %2").arg(ticks.size()).arg(clock.nowMs())));
        clock.advance(1);
        QVERIFY2(recorder.waitForTicks(before + tick), "the timeout due on the moved clock");
    }
}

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
        // Pass 1 asks for no pause, pass 2 for a long one; pass 3 falls back to the default. The
        // pauses are read on the runner's own clock, which moves only when the test moves it.
        WatchedClock clock(1000);
        RecordingRunner runner;
        runner.setRunClock(&clock);
        QList<qint64> passStarts;
        QMutex mutex;
        std::atomic<bool> defaultSleepEveryPass{true};
        runner.step = [&](RecordingRunner *self, int *sleepMs) {
            QMutexLocker locker(&mutex);
            if (*sleepMs != QtThreadRunMgr::DefaultSleepMs)
                defaultSleepEveryPass = false;
            passStarts.append(self->runClock()->nowMs());
            if (passStarts.size() == 1)
                *sleepMs = 0;
            else if (passStarts.size() == 2)
                *sleepMs = 200;
        };
        const auto passCount = [&] {
            QMutexLocker locker(&mutex);
            return passStarts.size();
        };
        runner.start();
        QVERIFY2(waitFor([&] { return passCount() == 2; }), "the pass after one that asked for no pause");
        for (const int pause : {200, QtThreadRunMgr::DefaultSleepMs}) {
            const int before = passCount();
            QVERIFY2(clock.advanceAndWaitSeen(pause - 1), "the runner looking at the time before its pause ends");
            QCOMPARE(passCount(), before);
            clock.advance(1);
            QVERIFY2(waitFor([&] { return passCount() == before + 1; }), "the pass at the end of its pause");
        }
        runner.stop();
        QVERIFY(defaultSleepEveryPass);
        QMutexLocker locker(&mutex);
        QCOMPARE(passStarts, QList<qint64>({1000, 1000, 1200, 1250}));
    }

    void stopWakesALongPause()
    {
        RecordingRunner runner;
        runner.step = [](RecordingRunner *, int *sleepMs) { *sleepMs = 60 * 60 * 1000; };
        LogCapture logs;
        QVERIFY(logs.start());
        runner.start();
        QVERIFY(waitFor([&] { return runner.passes >= 1; }));
        runner.stop();
        // The worker ended within the stop's wait: the hour's pause was cut short, not waited out.
        QVERIFY(!runner.QThread::isRunning());
        QCOMPARE(logs.count(QStringLiteral("did not end"), QtLog::LevelWarn), 0);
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

    // The timer's schedule on the clock it goes by: each timeout comes when an interval has passed
    // on that clock, not a millisecond before. A test moves the clock instead of waiting, so a late
    // thread changes nothing it reads, and a long interval passes at once.
    void timerFollowsItsRunClock_data()
    {
        QTest::addColumn<int>("interval");
        QTest::newRow("shortest") << QtThreadTimer::MinIntervalMs;
        QTest::newRow("100 ms") << 100;
        QTest::newRow("a minute") << 60000;
    }

    void timerFollowsItsRunClock()
    {
        QFETCH(int, interval);
        ManualRunClock clock(1000);
        SteppedTimer timer(clock);
        TickRecorder recorder(timer);
        QVERIFY(timer.start(interval));
        stepThroughIntervals(timer, clock, recorder, interval, 4);
        if (QTest::currentTestFailed())
            return;
        timer.stop();
        QCOMPARE(recorder.ticks(),
                 QList<qint64>({1000 + interval, 1000 + 2 * interval, 1000 + 3 * interval, 1000 + 4 * interval}));
    }

    void shorterIntervalReachesASleepingTimer()
    {
        ManualRunClock clock(1000);
        SteppedTimer timer(clock);
        TickRecorder recorder(timer);
        QVERIFY(timer.start(60000));
        QVERIFY(timer.advance(100));
        QVERIFY(recorder.ticks().isEmpty());
        // Now already due: the sleeping timer wakes for its new interval.
        timer.setInterval(50);
        QVERIFY2(recorder.waitForTicks(1), "the timeout of the new interval");
        timer.stop();
        QCOMPARE(recorder.ticks(), QList<qint64>({1100}));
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
        ManualRunClock clock(1000);
        RecordingRunner runner;
        runner.setRunClock(&clock);
        QSemaphore entered;
        QSemaphore release;
        runner.blockEachPass(entered, release);
        runner.start();
        entered.acquire();
        QCOMPARE(runner.elapsedTimeLength(), qint64(0));
        clock.advance(120);
        QCOMPARE(runner.elapsedTimeLength(), qint64(120));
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

    // A restart between two timeouts counts the new interval from the restart.
    void timerRestartTakesNewInterval()
    {
        ManualRunClock clock(1000);
        SteppedTimer timer(clock);
        TickRecorder recorder(timer);
        QVERIFY(timer.start(100));
        stepThroughIntervals(timer, clock, recorder, 100, 1);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(timer.advance(30));
        QVERIFY(timer.start(500));
        QCOMPARE(timer.getInterval(), 500);
        stepThroughIntervals(timer, clock, recorder, 500, 2);
        if (QTest::currentTestFailed())
            return;
        timer.stop();
        QCOMPARE(recorder.ticks(), QList<qint64>({1100, 1630, 2130}));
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
