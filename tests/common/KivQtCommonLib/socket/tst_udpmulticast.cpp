/*
 * Checks that UDP receivers bound to a multicast group exchange datagrams across a test network,
 * with the far end running as a child process of this same executable. main picks the role from
 * the arguments: either the far-side script, whose return value becomes the exit code, or the Qt
 * tests. Parent and child keep in step through the child's standard output, where "ready" means
 * the group may be sent to and "got" reports what arrived. Collectors are filled through queued
 * connections, so datagrams show up in them while the event loop runs.
 */
#include "datagramcollector.h"
#include "socket/udpdatareceiver.h"
#include "testlan.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

using KivQtCommonLib::UdpDataReceiver;

// The same executable is the receiver on the lights' side when started with this argument.
static const char *const kLightsSideArg = "--lights-side-receiver";
static const QString kGroup = QStringLiteral("239.255.255.250");
static constexpr quint16 kPort = 1982;

// Returns 3 when the receiver is not initialised within 5 s, 4 when "from daemon" does not arrive
// within 10 s, and 0 after answering; the parent accepts only 0.
static int runLightsSide(const QString &localIp)
{
    UdpDataReceiver receiver(kGroup, kPort, localIp);
    DatagramCollector collector;
    QObject::connect(&receiver, &UdpDataReceiver::dataReceived, &collector, &DatagramCollector::collect,
                     Qt::QueuedConnection);
    receiver.startSocket();
    if (!QTest::qWaitFor([&] { return receiver.getInitStatus(); }, 5000))
        return 3;
    QTextStream out(stdout);
    // Qt::endl also flushes; the parent waits on this line through a pipe and would not see
    // buffered text.
    out << "ready " << receiver.localIP() << Qt::endl;
    const auto fromDaemon = [&] {
        for (const DatagramCollector::Datagram &datagram : qAsConst(collector.received)) {
            if (datagram.data == "from daemon")
                return true;
        }
        return false;
    };
    if (!QTest::qWaitFor(fromDaemon, 10000))
        return 4;
    // Reports the first datagram collected, not the one matched above, so the parent's comparison
    // also requires that nothing else came before it.
    const DatagramCollector::Datagram &first = collector.received.first();
    out << "got " << first.sender.toString() << ' ' << first.data << Qt::endl;
    receiver.sendUdpData(QStringLiteral("SSDP"), "from lights", kGroup, kPort);
    // The receiver is destroyed on return, so the pause gives the answer time to leave.
    QTest::qWait(500);
    return 0;
}

class UdpMulticastTest : public QObject
{
    Q_OBJECT

private slots:
    void receiversOnTwoSidesExchangeGroupDatagrams()
    {
        KIV_REQUIRE_TESTLAN();
        UdpDataReceiver daemonSide(kGroup, kPort, KivTest::daemonIp());
        DatagramCollector collector;
        connect(&daemonSide, &UdpDataReceiver::dataReceived, &collector, &DatagramCollector::collect,
                Qt::QueuedConnection);
        daemonSide.startSocket();
        QTRY_VERIFY(daemonSide.getInitStatus());
        QCOMPARE(daemonSide.localIP(), KivTest::daemonIp());
        QCOMPARE(daemonSide.localPort(), kPort);

        // Not the first address of its adapter: the group datagram must leave from exactly this one.
        QProcess lightsSide;
        KivTest::startOnLightsSide(lightsSide, QCoreApplication::applicationFilePath(),
                                   {QString::fromLatin1(kLightsSideArg), KivTest::lightIp(4)});
        QVERIFY(lightsSide.waitForStarted());
        // Multicast is not kept for late joiners, so nothing may be sent before the child says it
        // is ready.
        QVERIFY(lightsSide.waitForReadyRead(10000));
        QCOMPARE(lightsSide.readLine().trimmed(), QByteArray("ready " + KivTest::lightIp(4).toLatin1()));

        daemonSide.sendUdpData(QStringLiteral("SSDP"), "from daemon", kGroup, kPort);
        // Longer than the child's own 10 s wait plus its 500 ms pause, so its exit code gets
        // through.
        QVERIFY(lightsSide.waitForFinished(15000));
        QCOMPARE(lightsSide.exitCode(), 0);
        QCOMPARE(lightsSide.readAll().trimmed(), QByteArray("got " + KivTest::daemonIp().toLatin1() + " from daemon"));

        const auto fromLights = [&] {
            for (const DatagramCollector::Datagram &datagram : qAsConst(collector.received)) {
                // Other datagrams are skipped; the first with this text decides, and its source
                // must be the light's address and port 1982.
                if (datagram.data == "from lights")
                    return datagram.sender == QHostAddress(KivTest::lightIp(4)) && datagram.senderPort == kPort;
            }
            return false;
        };
        QTRY_VERIFY(fromLights());
    }

    void groupWithoutInterfaceBindsAnyAddress()
    {
        KIV_REQUIRE_TESTLAN();
        UdpDataReceiver receiver(kGroup, kPort);
        QCOMPARE(receiver.localIP(), QString());
        receiver.startSocket();
        QTRY_VERIFY(receiver.getInitStatus());
        QCOMPARE(receiver.localIP(), QStringLiteral("0.0.0.0"));
    }

    void joinOnForeignAddressFails()
    {
        KIV_REQUIRE_TESTLAN();
        // A light's address lives on the other side of the link, not on this side's adapter.
        UdpDataReceiver receiver(kGroup, kPort, KivTest::lightIp(3));
        receiver.startSocket();
        // A failure gives nothing to wait for, so a fixed pause leaves time for a wrong success to
        // appear.
        QTest::qWait(300);
        QVERIFY(!receiver.getInitStatus());
        QVERIFY(!receiver.isConnectState());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Needs the address too: with the side argument alone, argc is 2 and the tests run instead.
    if (argc > 2 && qstrcmp(argv[1], kLightsSideArg) == 0)
        return runLightsSide(QString::fromLatin1(argv[2]));
    UdpMulticastTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_udpmulticast.moc"
