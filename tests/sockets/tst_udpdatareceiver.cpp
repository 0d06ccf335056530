/*
 * Exercises UdpDataReceiver over real sockets on this machine: sending and receiving, the queue
 * kept before the start, port choice and sharing, an address that cannot be bound, and stopping.
 * Starting is asynchronous for the caller, so the tests poll getInitStatus() before they read
 * localPort(), which is 0 while nothing is bound. Received datagrams pass through a queued signal
 * into a DatagramCollector, and the QTRY macros run the event loop that delivers them.
 */
#include "datagramcollector.h"
#include "socket/udpdatareceiver.h"

#include <QSignalSpy>
#include <QtTest>

using KivQtCommonLib::UdpDataReceiver;

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");

// A receiver on loopback whose datagrams reach the collector on the test's thread.
void listen(UdpDataReceiver &receiver, DatagramCollector &collector)
{
    // Queued, so collect() runs from the event loop of the collector's thread, whichever thread
    // emits the signal. Connected before the start, so that no early datagram is missed.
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
        QTRY_VERIFY(a.getInitStatus() && b.getInitStatus());
        QVERIFY(a.localPort() != 0);
        QCOMPARE(a.localIP(), kLoopback);

        a.sendUdpData(QString(), "one\r\n", kLoopback, b.localPort());
        // Takes the overload with a QHostAddress, where the line above passes the address as a
        // string.
        a.sendUdpData(QString(), "two\r\n", QHostAddress(kLoopback), b.localPort());
        QTRY_COMPARE(atB.payloads(), (QList<QByteArray>{"one\r\n", "two\r\n"}));
        QCOMPARE(atB.received.first().sender, QHostAddress(kLoopback));
        QCOMPARE(atB.received.first().senderPort, a.localPort());

        // Answers to the address and port the datagram came from, which shows that a sends from
        // the same port it receives on.
        b.sendUdpData(QString(), "back", atB.received.first().sender, atB.received.first().senderPort);
        QTRY_COMPARE(atA.payloads(), QList<QByteArray>{"back"});
    }

    void keyedDatagramsAreDeduplicated()
    {
        UdpDataReceiver target(kLoopback, 0);
        DatagramCollector collector;
        listen(target, collector);
        // The target has to be bound first, since its port is read for each of the sends below.
        QTRY_VERIFY(target.getInitStatus());

        UdpDataReceiver sender(kLoopback, 0);
        sender.sendUdpData(QStringLiteral("set_power"), "power off", kLoopback, target.localPort());
        sender.sendUdpData(QStringLiteral("set_bright"), "bright 10", kLoopback, target.localPort());
        sender.sendUdpData(QStringLiteral("set_power"), "power on", kLoopback, target.localPort());
        sender.sendUdpData(QString(), "plain", kLoopback, target.localPort());
        sender.sendUdpData(QString(), "plain", kLoopback, target.localPort());
        // Started only now, so that all five datagrams wait in the queue together. The second
        // "set_power" drops the first and goes behind "set_bright", which leaves "bright 10",
        // "power on"; the two without a key are both kept.
        sender.startSocket();
        QTRY_COMPARE(collector.payloads(), (QList<QByteArray>{"bright 10", "power on", "plain", "plain"}));
    }

    void anyAddressWithSystemPort()
    {
        UdpDataReceiver receiver;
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
        // Asks for the very port the first one still holds, so this bind succeeds only if both
        // sockets allow sharing.
        UdpDataReceiver second(kLoopback, first.localPort());
        second.startSocket();
        QTRY_VERIFY(second.getInitStatus());
        QCOMPARE(second.localPort(), first.localPort());
    }

    void bindFailureKeepsRetrying()
    {
        // No adapter of this machine carries a documentation address.
        UdpDataReceiver receiver(QStringLiteral("192.0.2.77"), 0);
        receiver.sendUdpData(QString(), "never", kLoopback, 9);
        receiver.startSocket();
        // Leaves time for bind attempts; afterwards the receiver must still report itself as
        // unbound.
        QTest::qWait(300);
        QVERIFY(!receiver.getInitStatus());
        QVERIFY(!receiver.isConnectState());
        QCOMPARE(receiver.localPort(), quint16(0));
    }

    void stoppedSignalOncePerStop()
    {
        UdpDataReceiver receiver(kLoopback, 0);
        QSignalSpy stopped(&receiver, &UdpDataReceiver::receiverStopped);
        receiver.startSocket();
        QTRY_VERIFY(receiver.getInitStatus());
        receiver.stopSocket();
        // Compared without waiting, so the signal has to be emitted before stopSocket() returns.
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!receiver.getInitStatus());
        QCOMPARE(receiver.localPort(), quint16(0));
        receiver.startSocket();
        QTRY_VERIFY(receiver.getInitStatus());
        receiver.stopSocket();
        // Stopping a receiver that is already stopped must not signal again: three calls, but two
        // real stops, give a count of 2.
        receiver.stopSocket();
        QCOMPARE(stopped.count(), 2);
    }
};

QTEST_GUILESS_MAIN(UdpDataReceiverTest)
#include "tst_udpdatareceiver.moc"
