/*
 * Exercises the send queue of the socket thread, its waits between passes, and its start and stop,
 * with no real socket involved. The test queues items and starts the thread; each pass calls
 * writeData(), which offers the items to sendSocketData(), where the subclass records or refuses
 * them. Atomic switches let the test make passes throw, block, refuse or report timed work while
 * the thread runs, and a mutex guards the recorded lists.
 */
#include "logcapture.h"
#include "socket/threadsocketbase.h"

#include <QMutex>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <numeric>
#include <stdexcept>

using KivQtCommonLib::ThreadSocketBase;

// A socket thread without a socket: it records what its send passes hand to it.
class RecordingSocket : public ThreadSocketBase
{
public:
    // Ends the thread while the lists, semaphores and overrides that its passes use are still
    // there.
    ~RecordingSocket() override { stopSocket(); }

    using ThreadSocketBase::appendData;

    bool isConnectState() const override { return connected.load(); }
    quint16 localPort() const override { return 4242; }

    // Returns a copy made under the lock, as the thread may append at the same moment.
    QList<QByteArray> sent() const
    {
        QMutexLocker locker(&recordMutex);
        return sentData;
    }
    QList<int> passCounts() const
    {
        QMutexLocker locker(&recordMutex);
        return counts;
    }

    std::atomic<bool> connected{true};
    std::atomic<bool> refuse{false};
    // How many of the coming passes fail; each failing pass takes one off.
    std::atomic<int> throwsLeft{0};
    std::atomic<int> passes{0};
    std::atomic<int> inits{0};
    std::atomic<int> disposals{0};
    // The subclass's next timed work; -1: none.
    std::atomic<int> dueMs{-1};
    // Neither atomic nor locked, so it has to be set before startSocket().
    QByteArray followUp; // queued from inside sendSocketData when this item goes out
    // While `hold` is set, every pass signals `held` and waits for `resume`.
    std::atomic<bool> hold{false};
    QSemaphore held;
    QSemaphore resume;

protected:
    int nextPassDueMs() const override { return dueMs.load(); }
    void init() override { ++inits; }
    void disposeSocket() override { ++disposals; }
    void socketRun() override
    {
        // Counted on entry, so passes that block or throw below are included.
        ++passes;
        if (hold.load()) {
            held.release();
            resume.acquire();
        }
        // Throws before writeData(), so a failing pass leaves the queue alone and adds no entry to
        // counts.
        if (throwsLeft.load() > 0) {
            --throwsLeft;
            throw std::runtime_error("pass failed");
        }
        // Has to run before recordMutex is taken: it calls sendSocketData() on this same thread,
        // which locks that mutex, and a QMutex locked twice by one thread deadlocks.
        const int count = writeData();
        QMutexLocker locker(&recordMutex);
        counts << count;
    }
    bool sendSocketData(const sendDataCache &item) override
    {
        if (refuse.load())
            return false;
        // With followUp "ping" this queues "ping-next", which no longer equals followUp, so the
        // chain ends after one extra item.
        if (!followUp.isEmpty() && item.data == followUp)
            appendDataUnlock(QString(), followUp + "-next", item.address, item.port);
        QMutexLocker locker(&recordMutex);
        sentData << item.data;
        return true;
    }

private:
    mutable QMutex recordMutex;
    QList<QByteArray> sentData;
    QList<int> counts;
};

// Longer than any test runs: a thread that waits this long before its next pass only ever
// passes because something woke it.
constexpr int kHourMs = 3600 * 1000;

class ThreadSocketBaseTest : public QObject
{
    Q_OBJECT

private slots:
    void keyedItemReplacesAndMovesToTheEnd()
    {
        RecordingSocket socket;
        socket.appendData(QStringLiteral("A"), "a1", QString(), 0);
        socket.appendData(QStringLiteral("B"), "b", QString(), 0);
        // Replaces a1 and goes to the end, so b is now ahead of a2. The two items without a key
        // replace nothing and both stay. As all five are queued before the start, no pass can send
        // a1 first.
        socket.appendData(QStringLiteral("A"), "a2", QString(), 0);
        socket.appendData(QString(), "x", QString(), 0);
        socket.appendData(QString(), "x", QString(), 0);
        socket.startSocket();
        QTRY_COMPARE(socket.sent(), (QList<QByteArray>{"b", "a2", "x", "x"}));
    }

    void listFormQueuesInOrderWithReplacement()
    {
        RecordingSocket socket;
        // The second "k" removes "old" and is placed after "1", where it stands in the list; "2"
        // then follows it.
        socket.appendData({{QStringLiteral("k"), "old"}, {QString(), "1"}, {QStringLiteral("k"), "new"}, {QString(), "2"}},
                          QStringLiteral("10.0.0.1"), 9);
        socket.startSocket();
        QTRY_COMPARE(socket.sent(), (QList<QByteArray>{"1", "new", "2"}));
    }

    void itemsWaitWhileNotConnected_data()
    {
        QTest::addColumn<int>("limitSeconds");
        QTest::addColumn<bool>("delivered");
        // A limit of 0 seconds switches the ageing off.
        QTest::newRow("no limit keeps items") << 0 << true;
        QTest::newRow("old items are dropped") << 1 << false;
    }

    void itemsWaitWhileNotConnected()
    {
        QFETCH(int, limitSeconds);
        QFETCH(bool, delivered);
        RecordingSocket socket;
        socket.setData_timeout_limit(limitSeconds);
        socket.connected = false;
        socket.appendData(QString(), "waiting", QString(), 0);
        socket.startSocket();
        // With an item waiting the thread goes on passing, though it is not connected.
        QTRY_VERIFY(socket.passes.load() > 3);
        // Longer than the 1 second limit of the second row, so there "waiting" is too old by now.
        QTest::qWait(1300);
        QVERIFY(socket.sent().isEmpty());
        socket.connected = true;
        // A fresh item, delivered in both rows. It stands behind "waiting" in the queue, so once
        // it is out, "waiting" has either been sent before it or been dropped.
        socket.appendData(QString(), "marker", QString(), 0);
        QTRY_VERIFY(socket.sent().contains("marker"));
        QCOMPARE(socket.sent().contains("waiting"), delivered);
    }

    void refusedItemHoldsBackTheQueue()
    {
        RecordingSocket socket;
        // Without a limit the refused items cannot expire, so they must both still be there when
        // refuse is cleared.
        socket.setData_timeout_limit(0);
        socket.refuse = true;
        socket.appendData(QString(), "first", QString(), 0);
        socket.appendData(QString(), "second", QString(), 0);
        socket.startSocket();
        QTRY_VERIFY(socket.passCounts().size() > 3);
        QVERIFY(socket.sent().isEmpty());
        // A refused item must not be counted as sent, even though the pass offered it.
        QVERIFY(!socket.passCounts().contains(1));
        socket.refuse = false;
        QTRY_COMPARE(socket.sent(), (QList<QByteArray>{"first", "second"}));
        const QList<int> counts = socket.passCounts();
        QCOMPARE(std::accumulate(counts.begin(), counts.end(), 0), 2);
    }

    void sendSocketDataMayQueueMore()
    {
        RecordingSocket socket;
        socket.followUp = "ping";
        socket.appendData(QString(), "ping", QString(), 0);
        socket.startSocket();
        QTRY_COMPARE(socket.sent(), (QList<QByteArray>{"ping", "ping-next"}));
    }

    void writeDataOffTheSocketThreadSendsNothing()
    {
        RecordingSocket socket;
        socket.appendData(QString(), "queued", QString(), 0);
        // Called from the test's thread it returns 0 and leaves the item queued, both before the
        // start and while the thread runs; the item then goes out once, through the thread's own
        // pass.
        QCOMPARE(socket.writeData(), 0);
        socket.startSocket();
        QCOMPARE(socket.writeData(), 0);
        QTRY_COMPARE(socket.sent(), QList<QByteArray>{"queued"});
    }

    void startAndStopAreIdempotent()
    {
        RecordingSocket socket;
        // Stopping a thread that was never started must do nothing.
        socket.stopSocket();
        QCOMPARE(socket.inits.load(), 0);
        QVERIFY(socket.startSocket());
        // A second start reports success but must not set up a second time.
        QVERIFY(socket.startSocket());
        // Polled, because init() runs on the new thread and may come after startSocket() has
        // returned.
        QTRY_COMPARE(socket.inits.load(), 1);
        socket.stopSocket();
        socket.stopSocket();
        // No polling needed: stopSocket() has waited for the thread, and the second stop adds no
        // disposal.
        QCOMPARE(socket.disposals.load(), 1);
        QVERIFY(socket.startSocket());
        // Even when the stop follows at once, this run's init and disposal both take place, which
        // brings each count to 2.
        socket.stopSocket();
        QCOMPARE(socket.inits.load(), 2);
        QCOMPARE(socket.disposals.load(), 2);
    }

    void throwingPassIsRunAgain()
    {
        RecordingSocket socket;
        socket.throwsLeft = 2;
        socket.appendData(QString(), "after", QString(), 0);
        socket.startSocket();
        QTRY_COMPARE(socket.sent(), QList<QByteArray>{"after"});
        // Two passes throw and a third one sends, so the item survived both failures and the
        // thread did not end.
        QVERIFY(socket.passes.load() >= 3);
    }

    void queuedSendWakesAnIdleThread_data()
    {
        QTest::addColumn<int>("dueMs");
        // -1 leaves the thread without any timed pass; the other row gives it a wait that must be
        // cut short.
        QTest::newRow("no timed work") << -1;
        QTest::newRow("timed work an hour away") << kHourMs;
    }

    void queuedSendWakesAnIdleThread()
    {
        QFETCH(int, dueMs);
        RecordingSocket socket;
        socket.dueMs = dueMs;
        socket.startSocket();
        QTRY_VERIFY2(socket.passes.load() >= 1, "the first pass");
        socket.appendData(QString(), "now", QString(), 0);
        QTRY_COMPARE(socket.sent(), QList<QByteArray>{"now"});
        // This is the second wake, so the limit checked at the end is 1 first pass + 2 wakes + 2
        // possible extras = 5.
        socket.appendData(QString(), "again", QString(), 0);
        QTRY_COMPARE(socket.sent(), (QList<QByteArray>{"now", "again"}));
        // An idle thread does not pass on its own: the first pass and one per wake, at most
        // one more for a wake that came while a pass ran.
        QVERIFY2(socket.passes.load() <= 5, qPrintable(QString::number(socket.passes.load())));
    }

    void stopEndsAThreadBlockedInItsWait()
    {
        RecordingSocket socket;
        // Makes the wait after the first pass an hour long, so the thread ends in time only if the
        // stop wakes it.
        socket.dueMs = kHourMs;
        socket.startSocket();
        QTRY_VERIFY2(socket.passes.load() >= 1, "the first pass");
        socket.stopSocket();
        QVERIFY2(socket.isFinished(), "the thread ended within the stop's bounded wait");
        QCOMPARE(socket.disposals.load(), 1);
    }

    // A thread that overran its stop is waited for a bounded time by the next start, which
    // then fails and logs it; once the thread has ended, a start works again.
    void startAfterAnOverrunningStopIsBounded()
    {
        LogCapture logs;
        QVERIFY(logs.start());
        RecordingSocket socket;
        socket.hold = true;
        QVERIFY(socket.startSocket());
        // Returns once the thread is inside its pass, where it then blocks on resume; the stop
        // below is therefore sure to be overrun.
        socket.held.acquire();
        socket.stopSocket();
        // Runs on another thread, so that a start that did not return would show as a timeout here
        // instead of blocking the test for good.
        auto started = std::async(std::launch::async, [&socket] { return socket.startSocket(); });
        const bool returned = started.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        // Cleared before the release, so that no later pass blocks again. Both lines come before
        // the checks: a failed check leaves the function, and the future's destructor would then
        // wait for a start that may itself wait for the held pass.
        socket.hold = false;
        socket.resume.release();
        QVERIFY2(returned, "startSocket returned while the earlier thread was still in its pass");
        QVERIFY(!started.get());
        QCOMPARE(logs.count(QStringLiteral("did not end"), QtLog::LevelError), 1);
        QVERIFY2(socket.wait(30000), "the earlier thread ended once its pass returned");
        // The failed start launched nothing, so init() ran only for the first thread.
        QCOMPARE(socket.inits.load(), 1);
        QVERIFY(socket.startSocket());
        QTRY_COMPARE(socket.inits.load(), 2);
    }

    void idleClockRestartsOnSend()
    {
        RecordingSocket socket;
        socket.startSocket();
        // The idle clock starts when the thread does, which a busy machine may delay.
        QTRY_VERIFY(socket.getLastConnectTimeLength() >= 600);
        // At least 600 ms by now. Without a restart the value could only grow, so a smaller one
        // after the send proves that the clock was set back.
        const qint64 idleBefore = socket.getLastConnectTimeLength();
        socket.appendData(QString(), "traffic", QString(), 0);
        QTRY_COMPARE(socket.sent().size(), 1);
        QVERIFY(socket.getLastConnectTimeLength() < idleBefore);
    }
};

QTEST_GUILESS_MAIN(ThreadSocketBaseTest)
#include "tst_threadsocketbase.moc"
