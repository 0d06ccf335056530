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
        QElapsedTimer clock;
        clock.start();
        timer.stop();
        QVERIFY(clock.elapsed() < 5000);
        timer.stop();
        QTest::qWait(50);
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(stops.count(), 0);
    }

    void stoppedControllerNeverBlocks()
    {
        SpeedLimitController controller(1);
        QElapsedTimer clock;
        clock.start();
        controller.Consume(10 * 1000 * 1000);
        controller.Start();
        controller.Stop();
        controller.Consume(10 * 1000 * 1000);
        QVERIFY(clock.elapsed() < 5000);
    }

    void limitHoldsOverAboutASecond_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("chunk");
        QTest::newRow("50 kB/s, 4 KiB chunks") << 50 << 4096;
        QTest::newRow("200 kB/s, 16 KiB chunks") << 200 << 16384;
    }

    void limitHoldsOverAboutASecond()
    {
        QFETCH(int, limit);
        QFETCH(int, chunk);
        const qint64 perSecond = qint64(limit) * 1000;
        const qint64 total = perSecond + perSecond / 10;

        SpeedLimitController controller(limit);
        std::atomic<qint64> passed{0};
        QElapsedTimer clock;
        QThread *reader = QThread::create([&] {
            while (passed < total) {
                controller.Consume(chunk);
                passed += chunk;
            }
        });
        controller.Start();
        clock.start();
        reader->start();
        QVERIFY(reader->wait(20000));
        const qint64 elapsed = clock.elapsed();
        controller.Stop();
        delete reader;

        // The first tick fills one refill at once; then a tenth of the limit per tick.
        const double seconds = elapsed / 1000.0;
        const double allowed = perSecond / 10.0 + perSecond * seconds;
        QVERIFY2(double(passed) <= allowed + chunk, qPrintable(QString("%1 bytes in %2 s").arg(passed).arg(seconds)));
        QVERIFY2(seconds >= 0.8, qPrintable(QString::number(seconds)));
        QVERIFY2(seconds < 3.0, qPrintable(QString::number(seconds)));
    }
};

QTEST_GUILESS_MAIN(TstSpeedLimit)
#include "tst_speedlimit.moc"
