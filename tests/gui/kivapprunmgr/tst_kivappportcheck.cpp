// The ports of the suite that another user holds: which are told, when, and what the user reads.

#include "heldlookup.h"
#include "kivapprunmgr/kivappportcheck.h"
#include "stranger.h"

#include "platform/kivapptestclock.h"
#include "platform/peercredentials.h"

#include <QTcpServer>
#include <QUdpSocket>
#include <QtTest>


using namespace TavrimelApp;
using Port = KivAppPortCheck::Port;
using Use = KivAppPortCheck::Use;

namespace {

QStringList described(const QList<Port> &ports)
{
    QStringList text;
    for (const Port &port : ports)
        text << QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(port.udp ? "udp" : "tcp")).arg(port.number).arg(int(port.use)).arg(port.uid);
    return text;
}

// A TCP listener and a bound UDP socket of the stranger on loopback ports of the system's choice.
int holdPorts(int report)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 ports[2] = {};
    const int types[2] = {SOCK_STREAM, SOCK_DGRAM};
    for (int i = 0; i < 2; ++i) {
        const int fd = ::socket(AF_INET, types[i], 0);
        address.sin_port = 0;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || (types[i] == SOCK_STREAM && ::listen(fd, 4) != 0)
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return 2;
        ports[i] = ntohs(address.sin_port);
    }
    return ::write(report, ports, sizeof ports) == ssize_t(sizeof ports) ? 0 : 3;
}

} // namespace

class TestKivAppPortCheck : public QObject
{
    Q_OBJECT

    // The lookups' bound goes by a stopped clock: only a test that moves it runs one out.
    KivAppTestClock clock;

private slots:
    void initTestCase()
    {
        clock.freeze();
        setAppClock(&clock);
    }

    void cleanupTestCase() { setAppClock(nullptr); }

    // The daemon endpoint and the lights' sessions move to free ports: only discovery is checked.
    void neededPorts()
    {
        QCOMPARE(described(KivAppPortCheck::neededPorts()), QStringList{"udp/1982/1/-1"});
    }

    // Told once while taken; again once it was free and is taken anew. The tables are read once
    // per taking, after a failed bind.
    void toldOncePerTaking()
    {
        QMap<quint16, qint64> holders;
        int lookups = 0;
        KivAppPortCheck check([&](bool, quint16 port) { return ++lookups, holders.value(port, -1); },
                              [&holders](bool, quint16 port) { return !holders.contains(port); });
        const QList<Port> needed{{1982, true, Use::Discovery, -1}, {25255, false, Use::DaemonEndpoint, -1}};
        QVERIFY(check.newlyTaken(needed).isEmpty());
        QCOMPARE(lookups, 0);
        holders.insert(1982, 1001);
        holders.insert(25255, 1002);
        QCOMPARE(described(check.newlyTaken(needed)), (QStringList{"udp/1982/1/1001", "tcp/25255/0/1002"}));
        QCOMPARE(check.takenCount(), 2);
        QVERIFY(check.newlyTaken(needed).isEmpty());
        QCOMPARE(lookups, 2);
        holders.remove(1982);
        QVERIFY(check.newlyTaken(needed).isEmpty());
        QCOMPARE(check.takenCount(), 1);
        holders.insert(1982, 1003);
        QCOMPARE(described(check.newlyTaken(needed)), QStringList{"udp/1982/1/1003"});
        QCOMPARE(lookups, 3);
    }

    // The discovery port cannot move: a failed bind is told though no other user's socket shows
    // (a program of our own user holding it alone).
    void discoveryInUseWithoutHolder()
    {
        QSet<quint16> busy{1982};
        int lookups = 0;
        KivAppPortCheck check([&lookups](bool, quint16) { return ++lookups, qint64(-1); },
                              [&busy](bool, quint16 port) { return !busy.contains(port); });
        const QList<Port> needed = KivAppPortCheck::neededPorts();
        const QList<Port> told = check.newlyTaken(needed);
        QCOMPARE(described(told), QStringList{"udp/1982/1/-1"});
        QCOMPARE(check.takenCount(), 1);
        QVERIFY(check.newlyTaken(needed).isEmpty());
        QCOMPARE(lookups, 1);

        const QString message = KivAppPortCheck::message(told.first());
        QVERIFY2(message.contains(QLatin1String("UDP port 1982")) && message.contains(QLatin1String("in use"))
                     && !message.contains(QLatin1String("uid")),
                 qPrintable(message));
        QCOMPARE(KivAppPortCheck::logText(told.first()),
                 QStringLiteral("UDP port 1982 (light discovery) is in use, no holder in the socket table: the suite "
                                "cannot use it"));

        busy.remove(1982);
        QVERIFY(check.newlyTaken(needed).isEmpty());
        QCOMPARE(check.takenCount(), 0);
    }

    // Thousands of another user's sockets on other ports cost the check nothing: it binds its
    // own ports and reads no table; a port the stranger holds is looked up once.
    void manyForeignSocketsAreNotRead()
    {
        if (!KivTest::canActAsStranger())
            QSKIP("needs root to bind as another user");
        KivTest::StrangerHold stranger;
        quint16 held[2] = {};
        QVERIFY2(stranger.start(
                     [](int report) {
            for (int i = 0; i < 900; ++i) {
                const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
                sockaddr_in address {};
                address.sin_family = AF_INET;
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                    break;
            }
            return holdPorts(report);
                     },
                     held, sizeof held),
                 "the stranger's ports");

        QUdpSocket spare;
        QVERIFY(spare.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const quint16 freePort = spare.localPort();
        spare.close();
        int tableReads = 0;
        KivAppPortCheck check([&tableReads](bool udp, quint16 port) {
            ++tableReads;
            return KivQtCommonLib::Platform::foreignPortHolderUid(udp, port);
        });
        const QList<Port> free{{freePort, true, Use::Discovery, -1}};
        for (int pass = 0; pass < 20; ++pass)
            QVERIFY(check.newlyTaken(free).isEmpty());
        QCOMPARE(tableReads, 0);
        const QList<Port> taken{{held[1], true, Use::Discovery, -1}};
        QCOMPARE(described(check.newlyTaken(taken)), QStringList{QStringLiteral("udp/%1/1/65534").arg(held[1])});
        for (int pass = 0; pass < 20; ++pass)
            QVERIFY(check.newlyTaken(taken).isEmpty());
        QCOMPARE(tableReads, 1);
        QCOMPARE(stranger.release(), 0);
    }

    // A lookup that does not answer within its bound: the port is told at once without its
    // holder. While that lookup still runs, a new taking is told without starting another; once
    // it has ended, the next taking is looked up again.
    void slowLookupIsToldWithoutHolder()
    {
        HeldLookup held;
        std::atomic<bool> runOut{true};
        bool taken = true;
        KivAppPortCheck check(held.lookup(65534,
                                          [this, &runOut] {
                                              if (runOut)
                                                  clock.advance(clock.timings().holderLookupMs);
                                          }),
                              [&taken](bool, quint16) { return !taken; });
        const QList<Port> needed = KivAppPortCheck::neededPorts();
        const QList<Port> told = check.newlyTaken(needed);
        QCOMPARE(described(told), QStringList{"udp/1982/1/-1"});
        QVERIFY(told.first().holderUnknown);
        QVERIFY(!KivAppPortCheck::message(told.first()).contains(QLatin1String("uid")));
        QCOMPARE(KivAppPortCheck::logText(told.first()),
                 QStringLiteral("UDP port 1982 (light discovery) is in use, its holder not found in time: the suite "
                                "cannot use it"));
        QVERIFY(check.newlyTaken(needed).isEmpty());
        QCOMPARE(check.takenCount(), 1);

        const auto takeAgain = [&] {
            taken = false;
            const bool freed = check.newlyTaken(needed).isEmpty() && check.takenCount() == 0;
            taken = true;
            return freed ? described(check.newlyTaken(needed)) : QStringList();
        };
        QCOMPARE(takeAgain(), QStringList{"udp/1982/1/-1"});
        QCOMPARE(held.calls(), 1);

        runOut = false;
        held.release();
        QStringList retaken;
        QVERIFY(QTest::qWaitFor([&] {
            retaken = takeAgain();
            return retaken != QStringList{"udp/1982/1/-1"};
        }, 10000));
        QCOMPARE(retaken, QStringList{"udp/1982/1/65534"});
        QCOMPARE(held.calls(), 2);
    }

    void texts()
    {
        const Port taken{1982, true, Use::Discovery, 65534};
        QCOMPARE(KivAppPortCheck::logText(taken), QStringLiteral("UDP port 1982 (light discovery) is held by uid 65534: "
                                                                 "the suite cannot use it"));
        const QString message = KivAppPortCheck::message(taken);
        QVERIFY2(message.contains(QLatin1String("UDP port 1982")) && message.contains(QLatin1String("finding lights"))
                     && message.contains(QLatin1String("uid 65534")),
                 qPrintable(message));
    }

    // The kernel's tables: another user's listener and UDP socket are found, our own are not.
    void portsOfAnotherUser()
    {
        if (!KivTest::canActAsStranger())
            QSKIP("needs root to bind as another user");
        KivTest::StrangerHold stranger;
        quint16 held[2] = {};
        QVERIFY2(stranger.start(&holdPorts, held, sizeof held), "the stranger's ports");

        QTcpServer ownListener;
        QVERIFY(ownListener.listen(QHostAddress::LocalHost, 0));
        KivAppPortCheck check;
        const QList<Port> needed{{held[0], false, Use::DaemonEndpoint, -1},
                                 {held[1], true, Use::Discovery, -1},
                                 {ownListener.serverPort(), false, Use::DaemonEndpoint, -1}};
        QCOMPARE(described(check.newlyTaken(needed)),
                 (QStringList{QStringLiteral("tcp/%1/0/65534").arg(held[0]), QStringLiteral("udp/%1/1/65534").arg(held[1])}));
        QCOMPARE(stranger.release(), 0);
        QVERIFY(check.newlyTaken(needed).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKivAppPortCheck)
#include "tst_kivappportcheck.moc"
