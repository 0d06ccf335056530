/*
 * Runs QtTaskWatcher through time-outs, early finishes, restarts and deletion, and checks which
 * reports each one yields. A Recorder connected to the watcher collects every taskFinished signal
 * as a Report. Time-out reports come from the watcher thread and need the test's event loop, so
 * tests poll for them with QTRY macros; those caused by finishTask or deletion on the test thread
 * are there as soon as the call returns.
 */
#include "utility/qttaskwatcher.h"

#include <QTest>

#include <sys/resource.h>

using KivQtCommonLib::QtTaskWatcher;

namespace {

struct Report
{
    QString name;
    bool timedOut;
    qint64 elapsed;
};

// Lives on the test thread, so reports from the watcher thread arrive queued.
class Recorder : public QObject
{
    Q_OBJECT

public:
    explicit Recorder(QtTaskWatcher *watcher)
    {
        connect(watcher, &QtTaskWatcher::taskFinished, this, &Recorder::record);
    }
    QList<Report> reports;

public slots:
    void record(const QString &name, bool timedOut, qint64 elapsed) { reports.append({name, timedOut, elapsed}); }
};

// User plus system CPU time of the whole process, all threads included, in milliseconds: 1 s
// together with 300000 and 250000 µs gives 1000 + 550 = 1550.
qint64 processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

} // namespace

class TstTaskWatcher : public QObject
{
    Q_OBJECT

private slots:
    void timeOutIsReportedOnce_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("300 ms") << qint64(300);
        QTest::newRow("150 ms") << qint64(150);
        QTest::newRow("1 ms") << qint64(1);
    }

    void timeOutIsReportedOnce()
    {
        QFETCH(qint64, limit);
        QtTaskWatcher watcher;
        Recorder recorder(&watcher);
        watcher.startWatch("slow", limit);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.reports.size(), 1, 10000);
        QVERIFY(watcher.wait(5000));
        QCOMPARE(recorder.reports[0].name, QString("slow"));
        QVERIFY(recorder.reports[0].timedOut);
        // Strictly more than the limit: a report at exactly 300 ms for a 300 ms limit would fail.
        QVERIFY(recorder.reports[0].elapsed > limit);
        QVERIFY(watcher.isTaskTimeout());
        QVERIFY(!watcher.isTaskFinished());
        // Keeps the event loop running a while longer, so that a second queued report would be
        // delivered and counted.
        QTest::qWait(200);
        QCOMPARE(recorder.reports.size(), 1);
    }

    void finishBeforeLimit()
    {
        QtTaskWatcher watcher;
        Recorder recorder(&watcher);
        // A limit no loaded machine reaches: the finish comes first however late this thread runs.
        constexpr qint64 Limit = 3600 * 1000;
        watcher.startWatch("quick", Limit);
        QTest::qWait(100);
        watcher.finishTask();
        // No waiting here: finishTask is called on the recorder's own thread, so its report is
        // delivered directly, before the call returns.
        QCOMPARE(recorder.reports.size(), 1);
        QVERIFY(!recorder.reports[0].timedOut);
        // The watch's own time, which began before the wait and ended after it.
        QVERIFY(recorder.reports[0].elapsed >= 100);
        QVERIFY(recorder.reports[0].elapsed < Limit);
        // The finish wakes the watcher; it does not sit out its pause.
        QVERIFY(watcher.wait(5000));
        QVERIFY(watcher.isTaskFinished());
        QVERIFY(!watcher.isTaskTimeout());
        QCOMPARE(watcher.getTaskWatchTime(), recorder.reports[0].elapsed);
    }

    void noLimitWaitsWithoutSpinning()
    {
        QtTaskWatcher watcher;
        Recorder recorder(&watcher);
        const qint64 cpuBefore = processCpuMs();
        watcher.startWatch("open ended", 0);
        QThread::msleep(400);
        const qint64 cpuUsed = processCpuMs() - cpuBefore;
        // A watcher that spun through the 400 ms sleep would use about that much CPU; half of it
        // leaves room for other work in the process.
        QVERIFY2(cpuUsed < 200, qPrintable(QString("%1 ms CPU").arg(cpuUsed)));
        QVERIFY(recorder.reports.isEmpty());
        QVERIFY(watcher.getTaskWatchTime() >= 400);
        watcher.finishTask();
        QCOMPARE(recorder.reports.size(), 1);
        QVERIFY(!recorder.reports[0].timedOut);
        QVERIFY(recorder.reports[0].elapsed >= 400);
        QVERIFY(watcher.wait(5000));
        QVERIFY(!watcher.isTaskTimeout());
    }

    void restartAfterTimeOut()
    {
        QtTaskWatcher watcher;
        Recorder recorder(&watcher);
        watcher.startWatch("first", 100);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.reports.size(), 1, 10000);
        // Finishing a task that has already timed out still reports it, this time as not timed
        // out, so one watch can yield two reports.
        watcher.finishTask();
        QCOMPARE(recorder.reports.size(), 2);
        QVERIFY(!recorder.reports[1].timedOut);

        watcher.startWatch("second", 100);
        // The new watch starts again from zero rather than carrying on the first one's time.
        QCOMPARE(watcher.getTaskWatchTime(), qint64(0));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.reports.size(), 3, 10000);
        QCOMPARE(recorder.reports[2].name, QString("second"));
        QVERIFY(recorder.reports[2].timedOut);
    }

    void restartWhileWatching()
    {
        QtTaskWatcher watcher;
        Recorder recorder(&watcher);
        watcher.startWatch("old", 0);
        // Replaces a watch that has no limit and would never time out. The first report has to be
        // for "new", so the replaced watch sends none of its own.
        watcher.startWatch("new", 100);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.reports.size(), 1, 10000);
        QCOMPARE(recorder.reports[0].name, QString("new"));
        QVERIFY(recorder.reports[0].timedOut);
    }

    void deletionReportsOnceMore()
    {
        auto *watcher = new QtTaskWatcher;
        Recorder recorder(watcher);
        watcher->startWatch("task", 100);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.reports.size(), 1, 10000);
        // Deletion reports the task as finished even though its time-out was reported before. The
        // delete runs on the test thread, so the second report is already recorded on the next
        // line.
        delete watcher;
        QCOMPARE(recorder.reports.size(), 2);
        QCOMPARE(recorder.reports[1].name, QString("task"));
        QVERIFY(!recorder.reports[1].timedOut);

        auto *idle = new QtTaskWatcher;
        Recorder idleRecorder(idle);
        // Even a watcher that never started a watch reports once when deleted, with an empty task
        // name.
        delete idle;
        QCOMPARE(idleRecorder.reports.size(), 1);
        QVERIFY(idleRecorder.reports[0].name.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTaskWatcher)
#include "tst_taskwatcher.moc"
