#include "utility/asyntimer.h"
#include "utility/speedlimitcontroller.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

using KivQtCommonLib::SpeedLimitController;

namespace {

// Records when each tick came and on which thread.
struct TickLog
{
    QMutex mutex;
    QList<qint64> at;
    QThread *thread = nullptr;
    QElapsedTimer clock;

    void attach(AsynTimer &timer)
    {
        clock.start();
        QObject::connect(&timer, &AsynTimer::timeout, &timer, [this] {
            QMutexLocker locker(&mutex);
            at.append(clock.elapsed());
            thread = QThread::currentThread();
        }, Qt::DirectConnection);
    }
    int count()
    {
        QMutexLocker locker(&mutex);
        return at.size();
    }
};

} // namespace

class TstSpeedLimit : public QObject
{
    Q_OBJECT

private slots:
    void firstTickAtOnceThenEveryInterval()
    {
        AsynTimer timer;
        TickLog ticks;
        ticks.attach(timer);
        timer.start(100);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 4, 5000);
        timer.stop();
        QMutexLocker locker(&ticks.mutex);
        QVERIFY(ticks.thread != QThread::currentThread());
        for (int i = 1; i < ticks.at.size(); ++i)
            QVERIFY2(ticks.at[i] - ticks.at[i - 1] >= 99, qPrintable(QString::number(ticks.at[i] - ticks.at[i - 1])));
    }

    void restartTicksAtOnce()
    {
        // With an hour's interval, any second tick can only come from the restart.
        AsynTimer timer;
        TickLog ticks;
        ticks.attach(timer);
        timer.start(3600 * 1000);
        QTRY_COMPARE_WITH_TIMEOUT(ticks.count(), 1, 5000);
        timer.start(3600 * 1000);
        QTRY_COMPARE_WITH_TIMEOUT(ticks.count(), 2, 5000);
    }

    void stopEndsTicksWithoutTimestop()
    {
        AsynTimer timer;
        TickLog ticks;
        ticks.attach(timer);
        QSignalSpy stops(&timer, &AsynTimer::timestop);
        timer.start(3600 * 1000);
        QTRY_COMPARE_WITH_TIMEOUT(ticks.count(), 1, 5000);
        // The stop waits for the worker without limit: that it returns at all shows the hour's
        // wait was cut short.
        timer.stop();
        timer.stop();
        QTest::qWait(50);
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(stops.count(), 0);
    }

    // A stopped controller lets every charge through: the bucket's debt would hold a blocked
    // reader for hours at this limit.
    void stoppedControllerNeverBlocks()
    {
        SpeedLimitController controller(1);
        QThread *reader = QThread::create([&controller] {
            controller.Consume(10 * 1000 * 1000);
            controller.Start();
            controller.Stop();
            controller.Consume(10 * 1000 * 1000);
        });
        reader->start();
        QVERIFY2(reader->wait(30000), "a stopped controller held the reader for 30 s");
        delete reader;
    }

    void eachRefillLetsItsBytesThrough_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("chunk");
        QTest::newRow("50 kB/s, 4 KiB chunks") << 50 << 4096;
        QTest::newRow("200 kB/s, 16 KiB chunks") << 200 << 16384;
        QTest::newRow("chunk of one refill") << 40 << 4000;
        QTest::newRow("chunk over two refills") << 10 << 2500;
    }

    // The test ticks the refills: after each, the reader passes the chunks the bucket pays for
    // and stops at the first one it cannot, whatever the machine's speed.
    void eachRefillLetsItsBytesThrough()
    {
        QFETCH(int, limit);
        QFETCH(int, chunk);
        const qint64 refill = qint64(limit) * 1000 / 10;

        SpeedLimitController controller(limit, SpeedLimitController::Refills::ByCaller);
        std::atomic<qint64> passed{0};
        std::atomic<bool> done{false};
        controller.Start();
        QThread *reader = QThread::create([&] {
            while (!done.load()) {
                controller.Consume(chunk);
                passed += chunk;
            }
        });
        reader->start();
        QCOMPARE(passed.load(), qint64(0));
        for (int refills = 1; refills <= 11; ++refills) {
            controller.SetBucket();
            // A charge that empties the bucket blocks: the chunks before it passed.
            const qint64 paidFor = (refill * refills + chunk - 1) / chunk - 1;
            QTRY_VERIFY2_WITH_TIMEOUT(passed.load() == paidFor * chunk,
                                      qPrintable(QStringLiteral("after %1 refills of %2 bytes: %3 bytes passed, not %4")
                                                     .arg(refills).arg(refill).arg(passed.load()).arg(paidFor * chunk)),
                                      30000);
        }
        done.store(true);
        controller.Stop();
        QVERIFY2(reader->wait(30000), "the reader did not end after the stop");
        delete reader;
    }

    // On its own the controller refills from its timer thread.
    void timerRefills()
    {
        const int limit = 50;
        const int chunk = 1000;
        SpeedLimitController controller(limit);
        std::atomic<qint64> passed{0};
        std::atomic<bool> done{false};
        QThread *reader = QThread::create([&] {
            while (!done.load()) {
                controller.Consume(chunk);
                passed += chunk;
            }
        });
        controller.Start();
        reader->start();
        const qint64 threeRefills = 3 * qint64(limit) * 100;
        QTRY_VERIFY2_WITH_TIMEOUT(passed.load() >= threeRefills,
                                  qPrintable(QStringLiteral("%1 bytes passed").arg(passed.load())), 30000);
        done.store(true);
        controller.Stop();
        QVERIFY2(reader->wait(30000), "the reader did not end after the stop");
        delete reader;
    }
};

QTEST_GUILESS_MAIN(TstSpeedLimit)
#include "tst_speedlimit.moc"
