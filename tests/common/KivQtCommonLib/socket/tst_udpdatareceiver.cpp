/*
 * Tests the UDP receiver on loopback: exchange, queueing, refused datagrams, binding, wake-ups and
 * stopping. The receivers work on their own threads, so a test starts one, polls getInitStatus()
 * until its socket is bound, and only then uses localPort() as a target. Payloads come back
 * through a queued signal into a collector on the test's thread, or are counted by a subclass with
 * atomics.
 */
#include "datagramcollector.h"
#include "logcapture.h"
#include "socket/udpdatareceiver.h"

#include <QMutex>
#include <QUdpSocket>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

using KivQtCommonLib::UdpDataReceiver;

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");

// Records what the system made of each datagram the send pass handed over.
class RecordingReceiver : public UdpDataReceiver
{
public:
    using UdpDataReceiver::UdpDataReceiver;
    // Stops the thread before the mutex and the list that sendSocketData() uses are destroyed.
    ~RecordingReceiver() override { stopSocket(); }

    QList<bool> results() const
    {
        QMutexLocker locker(&mutex);
        return outcomes;
    }

protected:
    // Runs on the receiver's thread. It passes the base result on unchanged, so the queue behaves
    // as it would without the recording.
    bool sendSocketData(const sendDataCache &item) override
    {
        const bool sent = UdpDataReceiver::sendSocketData(item);
        QMutexLocker locker(&mutex);
        outcomes << sent;
        return sent;
    }

private:
    mutable QMutex mutex;
    QList<bool> outcomes;
};

// Counts its passes and the datagrams it reads, on its own thread.
class CountingReceiver : public UdpDataReceiver
{
public:
    using UdpDataReceiver::UdpDataReceiver;
    // Ends the passes while the counters still exist.
    ~CountingReceiver() override { stopSocket(); }

    std::atomic<int> passes{0};
    std::atomic<int> datagrams{0};

protected:
    void socketRun() override
    {
        // Counted on entry, so a pass is included even if it finds nothing to read.
        ++passes;
        UdpDataReceiver::socketRun();
    }
    void onDataRecived(QByteArray, QHostAddress, quint16) override { ++datagrams; }
};

// About the size of a light's discovery reply.
QByteArray lightSizedDatagram(int n)
{
    QByteArray data = QByteArray("HTTP/1.1 200 OK\r\nLocation: tavrimel://10.77.0.2:55443\r\nid: ")
        + QByteArray::number(n) + "\r\n";
    // Fills the text up to 400 bytes: for n = 7 it takes 62 bytes, so 338 fill characters follow.
    data.append(QByteArray(400 - data.size(), 'x'));
    return data;
}

// A receiver on loopback whose datagrams reach the collector on the test's thread.
void listen(UdpDataReceiver &receiver, DatagramCollector &collector)
{
    // Connected before the start, so a datagram that comes right after the bind is not missed.
    QObject::connect(&receiver, &UdpDataReceiver::dataReceived, &collector, &DatagramCollector::collect,
                     Qt::QueuedConnection);
    receiver.startSocket();
}
} // namespace

class UdpDataReceiverTest : public QObject
{
    Q_OBJECT

private slots:
    void exchangeOnLoopback()
    {
        UdpDataReceiver a(kLoopback, 0);
        UdpDataReceiver b(kLoopback, 0);
        DatagramCollector atA;
        DatagramCollector atB;
        listen(a, atA);
        listen(b, atB);
        // The system chooses both ports at bind time, so localPort() is of no use as a target
        // before this.
        QTRY_VERIFY(a.getInitStatus() && b.getInitStatus());
        QVERIFY(a.localPort() != 0);
        QCOMPARE(a.localIP(), kLoopback);

        a.sendUdpData(QString(), "one\r\n", kLoopback, b.localPort());
        // The second send takes the address as a QHostAddress, the first one as text; both must go
        // through the same queue in order.
        a.sendUdpData(QString(), "two\r\n", QHostAddress(kLoopback), b.localPort());
        QTRY_COMPARE(atB.payloads(), (QList<QByteArray>{"one\r\n", "two\r\n"}));
        QCOMPARE(atB.received.first().sender, QHostAddress(kLoopback));
        QCOMPARE(atB.received.first().senderPort, a.localPort());

        // Answers to the address and port that came with the datagram, which works because a sends
        // from the same socket it receives on.
        b.sendUdpData(QString(), "back", atB.received.first().sender, atB.received.first().senderPort);
        QTRY_COMPARE(atA.payloads(), QList<QByteArray>{"back"});
    }

    void keyedDatagramsAreDeduplicated()
    {
        UdpDataReceiver target(kLoopback, 0);
        DatagramCollector collector;
        listen(target, collector);
        QTRY_VERIFY(target.getInitStatus());

        UdpDataReceiver sender(kLoopback, 0);
        // Will be replaced by the later item with the same key. "power on" then stands behind
        // "bright 10", and the two plain items without a key both stay.
        sender.sendUdpData(QStringLiteral("set_power"), "power off", kLoopback, target.localPort());
        sender.sendUdpData(QStringLiteral("set_bright"), "bright 10", kLoopback, target.localPort());
        sender.sendUdpData(QStringLiteral("set_power"), "power on", kLoopback, target.localPort());
        sender.sendUdpData(QString(), "plain", kLoopback, target.localPort());
        sender.sendUdpData(QString(), "plain", kLoopback, target.localPort());
        // Started only after everything is queued; otherwise "power off" could go out before it is
        // replaced.
        sender.startSocket();
        QTRY_COMPARE(collector.payloads(), (QList<QByteArray>{"bright 10", "power on", "plain", "plain"}));
    }

    void refusedDatagramCountsAsSent_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<quint16>("port");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("port 0") << kLoopback << quint16(0) << QByteArray("refused");
        QTest::newRow("not an address") << QStringLiteral("light.invalid") << quint16(9) << QByteArray("refused");
        // IPv4 leaves at most 65507 bytes for a UDP payload (65535 less 20 and 8 for the headers),
        // so 70000 cannot be sent.
        QTest::newRow("too large for a datagram") << kLoopback << quint16(9) << QByteArray(70000, 'x');
    }

    // A refused datagram does not hold back the queue, and one streak of refusals is one line.
    void refusedDatagramCountsAsSent()
    {
        QFETCH(QString, address);
        QFETCH(quint16, port);
        QFETCH(QByteArray, data);
        LogCapture logs;
        QVERIFY(logs.start());
        UdpDataReceiver target(kLoopback, 0);
        DatagramCollector collector;
        listen(target, collector);
        QTRY_VERIFY(target.getInitStatus());

        RecordingReceiver sender(kLoopback, 0);
        // Kept until sent: a refused datagram that stayed first would hold "after" back for good.
        sender.setData_timeout_limit(0);
        for (int n = 0; n < 3; ++n)
            sender.sendUdpData(QString(), data, address, port);
        sender.sendUdpData(QString(), "after", kLoopback, target.localPort());
        sender.startSocket();
        QTRY_COMPARE_WITH_TIMEOUT(collector.payloads(), QList<QByteArray>{"after"}, 10000);
        // Three refusals and "after": the refused ones report true as well, which takes them off
        // the queue.
        QCOMPARE(sender.results(), (QList<bool>{true, true, true, true}));
        // Three refusals in a row give one warning. The search text has to match the spelling in
        // the log message.
        QCOMPARE(logs.count(QStringLiteral("faild"), QtLog::LevelWarn), 1);

        // A datagram went out in between: the next refusal starts a new streak.
        sender.sendUdpData(QString(), data, address, port);
        sender.sendUdpData(QString(), "again", kLoopback, target.localPort());
        QTRY_COMPARE_WITH_TIMEOUT(collector.payloads(), (QList<QByteArray>{"after", "again"}), 10000);
        // One line for the first three refusals and one for the refusal that followed "after".
        QCOMPARE(logs.count(QStringLiteral("faild"), QtLog::LevelWarn), 2);
        QCOMPARE(logs.count(QStringLiteral("sendSocketData"), QtLog::LevelError), 0);
    }

    void anyAddressWithSystemPort()
    {
        UdpDataReceiver receiver;
        // Before the start there is no socket, so the port reads 0 and the state is not connected.
        QCOMPARE(receiver.localPort(), quint16(0));
        QVERIFY(!receiver.isConnectState());
        receiver.startSocket();
        QTRY_VERIFY(receiver.getInitStatus());
        QVERIFY(receiver.isConnectState());
        QVERIFY(receiver.localPort() != 0);
        QCOMPARE(receiver.localIP(), QString());
    }

    void twoReceiversShareOnePort()
    {
        UdpDataReceiver first(kLoopback, 0);
        first.startSocket();
        QTRY_VERIFY(first.getInitStatus());
        // Asks for the very port that the first receiver still holds; the bind succeeds only if
        // both sockets allow sharing.
        UdpDataReceiver second(kLoopback, first.localPort());
        second.startSocket();
        QTRY_VERIFY(second.getInitStatus());
        QCOMPARE(second.localPort(), first.localPort());
    }

    void bindFailureKeepsRetrying()
    {
        // An address that no adapter carries; nothing is sent there.
        UdpDataReceiver receiver(QStringLiteral("203.0.113.77"), 0);
        // Gives the thread something to send as well, though it has no bound socket.
        receiver.sendUdpData(QString(), "never", kLoopback, 9);
        receiver.startSocket();
        // Leaves time for failed binds, so that the checks do not merely see the state before the
        // first one.
        QTest::qWait(300);
        QVERIFY(!receiver.getInitStatus());
        QVERIFY(!receiver.isConnectState());
        QCOMPARE(receiver.localPort(), quint16(0));
    }

    void datagramWakesAnIdleReceiver()
    {
        CountingReceiver receiver(kLoopback, 0);
        receiver.startSocket();
        QTRY_VERIFY(receiver.getInitStatus());
        QUdpSocket sender;
        // Each datagram is awaited before the next is sent, so the receiver can go idle in
        // between. By the count given below, three of them need at most 1 + 3 + 3 = 7 passes,
        // within the limit of 8.
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(sender.writeDatagram("ping", QHostAddress(kLoopback), receiver.localPort()), qint64(4));
            QTRY_COMPARE(receiver.datagrams.load(), n);
        }
        // An idle receiver does not pass on its own: the bind, one pass per datagram and at most
        // one more each for a datagram that came while a pass ran.
        QVERIFY2(receiver.passes.load() <= 8, qPrintable(QString::number(receiver.passes.load())));
    }

    void burstIsDeliveredWhole()
    {
        // Sent without a pause, this makes 1000 × 400 = 400000 bytes that the socket's buffer and
        // the reading thread have to cope with together.
        constexpr int burst = 1000;
        CountingReceiver receiver(kLoopback, 0);
        receiver.startSocket();
        QTRY_VERIFY(receiver.getInitStatus());
        QUdpSocket sender;
        for (int n = 0; n < burst; ++n) {
            const QByteArray data = lightSizedDatagram(n);
            // Checks that the system took the whole datagram, so a shortfall below lies on the
            // receiving side.
            QCOMPARE(sender.writeDatagram(data, QHostAddress(kLoopback), receiver.localPort()), qint64(data.size()));
        }
        // UDP does not send anything again: a single lost datagram would keep the count under 1000
        // until the timeout.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.datagrams.load(), burst, 30000);
    }

    void stoppedSignalOncePerStop()
    {
        UdpDataReceiver receiver(kLoopback, 0);
        QSignalSpy stopped(&receiver, &UdpDataReceiver::receiverStopped);
        receiver.startSocket();
        QTRY_VERIFY(receiver.getInitStatus());
        receiver.stopSocket();
        // Read without polling, so the signal must have been emitted by the time stopSocket()
        // returns.
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!receiver.getInitStatus());
        // The port does not outlive the run; the next start binds anew.
        QCOMPARE(receiver.localPort(), quint16(0));
        receiver.startSocket();
        QTRY_VERIFY(receiver.getInitStatus());
        receiver.stopSocket();
        // A stop with no thread running must not emit again, so two runs and three stops give 2
        // signals.
        receiver.stopSocket();
        QCOMPARE(stopped.count(), 2);
    }
};

QTEST_GUILESS_MAIN(UdpDataReceiverTest)
#include "tst_udpdatareceiver.moc"
