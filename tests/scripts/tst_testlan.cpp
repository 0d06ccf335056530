/*
 * Checks the test network from both of its ends: which interfaces the test's side sees, and
 * whether a multicast datagram crosses to the lights' side. For the crossing, the test starts its
 * own executable there as a receiver, waits for its "ready" line, sends one datagram and compares
 * the sender address and payload that the receiver prints. Standard output and the exit code are
 * the only ways the receiver reports back.
 */
#include "testlan.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

// The same executable is the receiver on the lights' side when started with this argument.
static const char *const kReceiverArg = "--multicast-receiver";
static const QHostAddress kGroup(QStringLiteral("239.255.255.250"));
static constexpr quint16 kPort = 1982;

// Each failing step has its own exit code (3 bind, 4 join, 5 nothing received within 10 s), so the
// code the test compares with 0 names the step.
static int runReceiver()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, kPort, QUdpSocket::ShareAddress))
        return 3;
    const QNetworkInterface lightsSide = QNetworkInterface::interfaceFromName(QStringLiteral("kivl0"));
    if (!socket.joinMulticastGroup(kGroup, lightsSide))
        return 4;
    // Printed only after the join, because a datagram sent earlier would not be delivered to this
    // socket.
    QTextStream(stdout) << "ready" << Qt::endl;
    if (!socket.waitForReadyRead(10000))
        return 5;
    const QNetworkDatagram datagram = socket.receiveDatagram();
    QTextStream(stdout) << datagram.senderAddress().toString() << ' ' << datagram.data() << Qt::endl;
    return 0;
}

class TestLanTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheTestLinkExists()
    {
        KIV_REQUIRE_TESTLAN();
        QStringList names;
        for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces())
            names << iface.name();
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("kivd0"), QStringLiteral("lo")}));
    }

    void multicastCrossesToTheLightsSide()
    {
        KIV_REQUIRE_TESTLAN();
        QProcess receiver;
        KivTest::startOnLightsSide(receiver, QCoreApplication::applicationFilePath(),
                                   {QString::fromLatin1(kReceiverArg)});
        QVERIFY(receiver.waitForStarted());
        QVERIFY(receiver.waitForReadyRead(5000));
        QCOMPARE(receiver.readLine().trimmed(), QByteArray("ready"));

        QUdpSocket sender;
        // Binding to this address fixes the source address that the receiver is expected to print.
        QVERIFY(sender.bind(QHostAddress(KivTest::daemonIp()), 0));
        sender.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("kivd0")));
        // "hello lights" is 12 bytes, so the whole payload went out.
        QCOMPARE(sender.writeDatagram("hello lights", kGroup, kPort), qint64(12));

        QVERIFY(receiver.waitForFinished(10000));
        QCOMPARE(receiver.exitCode(), 0);
        QCOMPARE(receiver.readAll().trimmed(),
                 QByteArray(KivTest::daemonIp().toLatin1() + " hello lights"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kReceiverArg) == 0)
        return runReceiver();
    TestLanTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_testlan.moc"
