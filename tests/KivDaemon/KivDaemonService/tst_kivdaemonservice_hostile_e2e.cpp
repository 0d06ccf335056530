// The daemon host in the test LAN against what a hostile peer on the LAN or a misbehaving local
// client sends. While each attack goes on, the host answers another client, its memory stays
// within a bound, and it ends on SIGTERM in its normal time. The floods and the forged replies
// come from kiv_flood_helper, on the lights' side.

#include "daemonhost.h"
#include "lightsimulator.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "stranger.h"

#include <QDir>
#include <QDirIterator>
#include <QUdpSocket>
#include <QUuid>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>

using KivTest::DaemonClient;
using KivTest::DaemonHost;

namespace {

// Longest wait for a single answer while an attack is running.
constexpr int AnswerMs = 10000;
constexpr int StopMs = 10000;
// Growth allowed over the memory measured just before the attack, not a limit on the total: 65536
// kB.
constexpr qint64 MemoryBoundKb = 64 * 1024;
constexpr quint16 SearchPort = 1982;
// A light's session port is this base plus its id in the published topology, so id 1 gives 38001.
constexpr quint16 UdpSessionPortBase = 38000;
constexpr int MaxDiscoveredLights = 1024;
// What the host may hold for each discovered light, with its socket, in the sanitizer build
// (about 55 kB measured): replies with ever new ids fill the table of discovered lights first.
constexpr qint64 DiscoveredLightKb = 64;

// Passed through the data table as int. attacks() uses the value to choose the setup before the
// host starts, the attack itself and the extra checks after it.
enum Attack { Flood, Pipeline, ForgedMoves, ManyIds, BadReplies, LineBreaks, Nul, PortTakeover };

// What another user's process may set before binding one of the host's ports more specifically.
constexpr std::array<std::array<int, 2>, 3> TakeoverOptions{
    {{SO_REUSEADDR, SO_REUSEADDR}, {SO_REUSEPORT, SO_REUSEPORT}, {SO_REUSEADDR, SO_REUSEPORT}}};
// Longest silence before the stranger gives up by itself. Each datagram that arrives starts the
// time anew.
constexpr int TakeoverHoldMs = 60000;

// Run as the stranger: binds each port on the LAN address with each set of options, holds what
// it got until the test writes to or closes `control`, and counts what those sockets receive.
// Exit code: the binds that succeeded, plus 32 when a datagram came in.
int takeOverPorts(int control, in_addr_t lanAddress, const std::array<quint16, 2> &ports)
{
    // Slot 0 is for the control socket, the others for two ports with three sets of options each,
    // 7 in all. A third port would need a larger array.
    std::array<pollfd, 1 + 2 * TakeoverOptions.size()> watched{};
    nfds_t bound = 1;
    for (const quint16 port : ports) {
        for (const std::array<int, 2> &options : TakeoverOptions) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            const int on = 1;
            // A set that names one option twice just sets it again, which lets single options and
            // pairs share one table.
            for (const int option : options)
                ::setsockopt(fd, SOL_SOCKET, option, &on, sizeof on);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            // Already in network byte order, unlike the port, which is converted here.
            address.sin_addr.s_addr = lanAddress;
            if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
                watched[bound++] = pollfd{fd, POLLIN, 0};
            else
                ::close(fd);
        }
    }
    // Sent after the last bind attempt, so the test knows that whatever could be taken is now
    // held.
    const char ready = 'r';
    if (::write(control, &ready, 1) != 1)
        return 64;
    watched[0] = pollfd{control, POLLIN, 0};
    int received = 0;
    // Ends on any event at the control socket, a hangup included, or after the hold time without
    // any event.
    while (::poll(watched.data(), bound, TakeoverHoldMs) > 0 && watched[0].revents == 0) {
        for (nfds_t i = 1; i < bound; ++i) {
            char byte = 0;
            // One byte is enough: the rest of a datagram is dropped with it, so the socket does
            // not stay readable. An empty datagram returns 0 and counts too.
            if (watched[i].revents != 0 && ::recv(watched[i].fd, &byte, 1, MSG_DONTWAIT) >= 0)
                received = 32;
        }
    }
    // At most 6 binds, so the count and the 32 cannot mix: two binds and a datagram give 34. The
    // test expects 0.
    return int(bound - 1) + received;
}

// A number of /proc/PID/status: VmRSS and VmHWM in kB, Threads.
qint64 statusField(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon keeps a name from matching a longer one. "VmRSS:   5120 kB" is cut to "5120
        // kB", and its first word gives 5120. A process that has gone or a field that is absent
        // gives -1.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The descriptors a process has open.
int descriptorCount(qint64 pid)
{
    // Sockets and pipes appear here as links without a real target, which QDir lists only with the
    // System filter.
    return QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

// Compact JSON has no raw line breaks, and one inside a string is written as an escape, so the
// only line end is the one added here.
QByteArray line(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact) + "\r\n"; }

// A discovery reply; "{from}" is the helper's sender address.
QByteArray reply(const QString &did, const QString &location = QStringLiteral("tavrimel://{from}:55443"),
                 const QString &extra = QString())
{
    // The three values go in with one arg() call, so a percent sign in one of them is not taken
    // for a placeholder. Marks such as "{from}" stay in the text for the helper.
    return QStringLiteral("HTTP/1.1 200 OK\r\nLocation: %1\r\nid: %2\r\nmodel: color\r\n"
                          "support: get_prop set_power set_bright udp_sess_new chroma\r\nname: n%3\r\n")
        .arg(location, did, extra)
        .toUtf8();
}

QString helperProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/kiv_flood_helper"); }

} // namespace

// Each row of attacks() gets a new host, home and client, while the simulated lights and the
// window block are shared by all rows. cleanup() puts the shared window back to closed between
// rows.
class TestKivDaemonServiceHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void attacks_data();
    void attacks();

private:
    bool registerLight(int n);
    void setWindow(bool open);
    bool startHelper(QProcess &helper, const QStringList &args, bool lightsSide = true);
    bool sendFromLights(const QString &from, const QByteArray &text);
    bool waitForPublished(const std::function<bool(const QMap<QString, QJsonObject> &)> &done, int timeoutMs = 30000);
    QStringList logLinesWith(const QString &token);

    KivTest::LightSimulator lights;
    // Runs parallel to ips: the same index is the same light.
    QStringList dids;
    QStringList ips;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> window;
    std::unique_ptr<QTemporaryDir> home;
    DaemonHost host;
    std::unique_ptr<DaemonClient> client;
};

// The sanitizer options are set before any host starts, because a child process takes its
// environment when it is launched.
void TestKivDaemonServiceHostile::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    // The sanitizer's quarantine would hide what the host really keeps.
    qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":quarantine_size_mb=8");
    QVERIFY2(lights.start({QStringLiteral("--lights"), QStringLiteral("2")}), qPrintable(lights.lastError()));
    for (int i = 0; i < lights.lights(); ++i) {
        dids << lights.describe(i).value("did").toString();
        ips << lights.describe(i).value("address").toString();
    }
    window = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_DISCOVER_STATE"));
    QString error;
    QVERIFY2(window->createSharedMemory(5, error), qPrintable(error));
}

// Runs after failed and skipped rows too, when the host may still be up. After a full run
// attacks() has already stopped it and checked the result, so the result is not checked here.
void TestKivDaemonServiceHostile::cleanup()
{
    client.reset();
    host.stop();
    setWindow(false);
}

void TestKivDaemonServiceHostile::cleanupTestCase()
{
    // Null when initTestCase() ended before creating it, for example because there is no test LAN.
    if (window) {
        QString error;
        window->detachSharedMemory(error);
    }
    QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
}

void TestKivDaemonServiceHostile::setWindow(bool open)
{
    QString error;
    // A failure is recorded and leaves this function only; the caller goes on.
    QVERIFY2(window->setSharedMemory(open ? QStringLiteral("1") : QStringLiteral("0"), error), qPrintable(error));
}

bool TestKivDaemonServiceHostile::waitForPublished(const std::function<bool(const QMap<QString, QJsonObject> &)> &done,
                                                   int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is looked at once at least. qWait() keeps
    // the event loop running between looks.
    while (!done(DaemonHost::publishedTopology())) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

// The light answers while a window is open, is added, and becomes ready.
bool TestKivDaemonServiceHostile::registerLight(int n)
{
    setWindow(true);
    // Registration names a did, so the host must have found the light first. Leaving here keeps
    // the window open until cleanup() shuts it.
    if (!waitForPublished([&](const QMap<QString, QJsonObject> &nodes) { return nodes.contains(dids[n]); }))
        return false;
    const QJsonObject answer =
        client->request({{"method", "set.toplogy"}, {"nodes", QJsonArray{QJsonObject{{"did", dids[n]}, {"registered", true}}}}});
    // Closed before the answer is judged, so the window is shut whether or not the registration
    // succeeded.
    setWindow(false);
    if (answer.value("result").toString() != QLatin1String("ok"))
        return false;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // "ok" only says that the request was taken. The light counts as ready when get.topology
        // lists it.
        for (const QJsonValue &node : client->request({{"method", "get.topology"}}).value("nodes").toArray()) {
            if (node.toObject().value("did").toString() == dids[n])
                return true;
        }
        QTest::qWait(100);
    }
    return false;
}

bool TestKivDaemonServiceHostile::startHelper(QProcess &helper, const QStringList &args, bool lightsSide)
{
    // The helper's errors go straight to the test's output, which leaves only its own messages on
    // the channel searched for "started".
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (lightsSide)
        KivTest::startOnLightsSide(helper, helperProgram(), args);
    else
        helper.start(helperProgram(), args);
    QByteArray output;
    QDeadlineTimer deadline(10000);
    // Output is collected over several reads, as the word may arrive in parts. A helper that ends
    // or stays quiet for 10 s gives false.
    while (!output.contains("started")) {
        if (deadline.hasExpired() || !helper.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            return false;
        output += helper.readAllStandardOutput();
    }
    return true;
}

// One datagram to the host's discovery port, from an address of the lights' side.
bool TestKivDaemonServiceHostile::sendFromLights(const QString &from, const QByteArray &text)
{
    QProcess helper;
    if (!startHelper(helper, {"udp", from, KivTest::daemonIp(), QString::number(SearchPort), "1", "5", QString::fromUtf8(text)}))
        return false;
    // Returns after the helper has ended, so datagrams from successive calls are sent one after
    // the other.
    return helper.waitForFinished(10000) && helper.exitCode() == 0;
}

QStringList TestKivDaemonServiceHostile::logLinesWith(const QString &token)
{
    QStringList found;
    QDirIterator files(QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/Logs/KivDaemonService"),
                       {QStringLiteral("*.log")}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &text : file.readAll().split('\n')) {
            // Takes lines with the token and also any line that begins like the forged entry, so a
            // forged start is found even if the token is not on that line.
            if (text.contains(token.toUtf8()) || text.startsWith("2099-"))
                found << QString::fromUtf8(text);
        }
    }
    return found;
}

void TestKivDaemonServiceHostile::attacks_data()
{
    QTest::addColumn<int>("attack");
    QTest::newRow("a light's address flooded, then the light removed") << int(Flood);
    QTest::newRow("a client pipelines requests and never reads") << int(Pipeline);
    QTest::newRow("forged replies move a registered light") << int(ForgedMoves);
    QTest::newRow("replies with ever new ids") << int(ManyIds);
    QTest::newRow("replies with a bad id, port or location") << int(BadReplies);
    QTest::newRow("line breaks in a request and a datagram") << int(LineBreaks);
    QTest::newRow("a request holding a zero byte") << int(Nul);
    QTest::newRow("another user binds the host's ports on the LAN address") << int(PortTakeover);
}

void TestKivDaemonServiceHostile::attacks()
{
    QFETCH(int, attack);
    // Has to be settled before the host starts, as it reads its environment from there. Other rows
    // unset it, so the setting does not carry over.
    if (attack == LineBreaks)
        qputenv("KIV_HOST_LOG", "1");
    else
        qunsetenv("KIV_HOST_LOG");
    setWindow(false);
    home = std::make_unique<QTemporaryDir>();
    QVERIFY2(host.start(home->path()), qPrintable(host.lastError()));
    const QString endpoint = QString::fromUtf8(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT")));
    client = std::make_unique<DaemonClient>();
    QVERIFY(client->connectTo(endpoint));
    if (attack == PortTakeover && !KivTest::canActAsStranger())
        QSKIP("needs root to bind as another user");
    // These attacks aim at a registered light or need its id. The other rows work with an empty
    // registration.
    if (attack == Flood || attack == Pipeline || attack == ForgedMoves || attack == PortTakeover)
        QVERIFY(registerLight(0));
    const qint64 pid = host.handle().processId();
    // Measured after the registration, so that what the light itself costs is not counted as
    // growth.
    const qint64 baselineKb = statusField(pid, "VmRSS");

    QProcess helper;
    QProcess floods[3];
    KivTest::Stranger stranger;
    // New in each row, so the log search finds this row's texts and not those of earlier runs.
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    const QString forged = QStringLiteral("2099-01-01 00:00:00.000    ERROR    forged(1)    ") + token;
    switch (attack) {
    case Flood: {
        const int id = DaemonHost::publishedTopology().value(dids[0]).value("id").toInt();
        QVERIFY(id > 0);
        // Objects the session reads through before it finds them useless, faster than it can.
        QJsonObject junk;
        // 120 members, k0 to k119, on one line.
        for (int i = 0; i < 120; ++i)
            junk.insert(QStringLiteral("k%1").arg(i), i);
        // Three senders use the light's own address and aim at its session port, 38000 plus its
        // id.
        for (QProcess &flood : floods)
            QVERIFY(startHelper(flood, {"udp", ips[0], KivTest::daemonIp(), QString::number(UdpSessionPortBase + id), "0", "60",
                                        QString::fromUtf8(line(junk))}));
        QTest::qWait(500);
        // Removal is asked for while the flood is still coming in, so the session has to end with
        // input waiting.
        const QJsonObject removed = client->request(
            {{"method", "set.toplogy"}, {"nodes", QJsonArray{QJsonObject{{"did", dids[0]}, {"registered", false}}}}}, AnswerMs);
        QCOMPARE(removed.value("result").toString(), QStringLiteral("ok"));
        break;
    }
    case Pipeline:
        QVERIFY(startHelper(helper, {"tcp", "127.0.0.1", endpoint.section(':', 1), "100000", "60", "{\"method\":\"get.topology\"}\r\n"},
                            false));
        QTest::qWait(1000);
        break;
    case ForgedMoves:
        // All four senders claim the did of the registered light, and "{from}" gives each its own
        // location, so the light seems to move with every reply.
        QVERIFY(startHelper(helper, {"udp", "10.77.0.200,10.77.0.201,10.77.0.202,10.77.0.203", KivTest::daemonIp(),
                                     QString::number(SearchPort), "0", "60", QString::fromUtf8(reply(dids[0]))}));
        QTest::qWait(2000);
        // One quick answer could be luck between two moves; twenty in a row must each come within
        // AnswerMs.
        for (int i = 0; i < 20; ++i)
            QVERIFY(client->request({{"method", "get.topology"}}, AnswerMs).contains("nodes"));
        break;
    case ManyIds: {
        setWindow(true);
        QVERIFY(waitForPublished([&](const QMap<QString, QJsonObject> &nodes) { return nodes.contains(dids[0]); }));
        // Counted after a real light has been found, so its own descriptors are already part of
        // the figure to return to.
        const int before = descriptorCount(pid);
        QVERIFY(startHelper(helper, {"udp", "10.77.0.210", KivTest::daemonIp(), QString::number(SearchPort), "150000", "60",
                                     QString::fromUtf8(reply(QStringLiteral("0xf{n}")))}));
        QVERIFY(helper.waitForFinished(60000));
        QTest::qWait(2000);
        // The limit is 1024 discovered lights plus the 2 simulated ones, 1026.
        QVERIFY2(DaemonHost::publishedTopology().size() <= MaxDiscoveredLights + lights.lights(),
                 qPrintable(QString::number(DaemonHost::publishedTopology().size())));
        // The forged lights are held until the next window, never started: they hold no descriptors.
        const int during = descriptorCount(pid);
        int after = during;
        QDeadlineTimer forgotten(60000);
        // Polls until the count is back to where it was or 60 s have passed. The final count is
        // compared with at most, not equal, as the host may also have closed others.
        while ((after = descriptorCount(pid)) > before && !forgotten.hasExpired())
            QTest::qWait(200);
        qInfo("daemon host descriptors: %d before the forged replies, %d after them, %d once they fell silent "
              "(%lld kB in memory then)",
              before, during, after, statusField(pid, "VmRSS"));
        QVERIFY2(after <= before, qPrintable(QStringLiteral("%1 before, %2 during, %3 after").arg(before).arg(during).arg(after)));
        break;
    }
    case BadReplies: {
        setWindow(true);
        QVERIFY(waitForPublished([&](const QMap<QString, QJsonObject> &nodes) { return nodes.contains(dids[0]); }));
        QUdpSocket local;
        QVERIFY(local.bind(QHostAddress(QHostAddress::LocalHost), 0));
        // The location names the host's own TCP endpoint, so taking it in would make the host
        // connect to itself. The next datagram does the same with its LAN address.
        local.writeDatagram(reply(QStringLiteral("0xloopback"), QStringLiteral("tavrimel://127.0.0.1:%1").arg(endpoint.section(':', 1))),
                            QHostAddress::LocalHost, SearchPort);
        QUdpSocket own;
        QVERIFY(own.bind(QHostAddress(KivTest::daemonIp()), 0));
        own.writeDatagram(reply(QStringLiteral("0xown"), QStringLiteral("tavrimel://%1:55443").arg(KivTest::daemonIp())),
                          QHostAddress(KivTest::daemonIp()), SearchPort);
        // Four replies that must not be listed: an empty id, an id with a comma, a location
        // without a port, and port 70000, above the highest, 65535.
        QVERIFY(sendFromLights("10.77.0.220", reply(QString())));
        QVERIFY(sendFromLights("10.77.0.220", reply(QStringLiteral("0x1,0x2"))));
        QVERIFY(sendFromLights("10.77.0.220", reply(QStringLiteral("0xport0"), QStringLiteral("tavrimel://{from}"))));
        QVERIFY(sendFromLights("10.77.0.220", reply(QStringLiteral("0xport7"), QStringLiteral("tavrimel://{from}:70000"))));
        // Taken in after the ones above.
        QVERIFY(sendFromLights("10.77.0.221", reply(QStringLiteral("0xgood"))));
        QVERIFY(waitForPublished([](const QMap<QString, QJsonObject> &nodes) { return nodes.contains("0xgood"); }));
        QStringList listed{"0xgood", dids[0], dids[1]};
        // The published map yields its keys in order, so the expected list is sorted as well.
        // Joined into one string, a mismatch shows both full lists.
        listed.sort();
        QCOMPARE(DaemonHost::publishedTopology().keys().join(' '), listed.join(' '));
        break;
    }
    case LineBreaks:
        setWindow(true);
        QVERIFY(waitForPublished([&](const QMap<QString, QJsonObject> &nodes) { return nodes.contains(dids[0]); }));
        // The line break travels as a JSON escape and becomes real only when the host decodes the
        // did. The datagram below carries it raw in the name.
        client->send(line({{"method", "set.light"}, {"nodes", QJsonArray{QJsonObject{{"did", "0x1\n" + forged}, {"toggle", QJsonObject{{"p", 1}}}}}}}));
        QVERIFY(sendFromLights("10.77.0.222", "HTTP/1.1 200 OK\r\nname: a\n" + forged.toUtf8() + "\r\nid: 0xlog\r\n"));
        QVERIFY(sendFromLights("10.77.0.223", reply(QStringLiteral("0xgood"))));
        // Once this later light is published, the datagram before it has been handled too, so the
        // log can be judged after the stop.
        QVERIFY(waitForPublished([](const QMap<QString, QJsonObject> &nodes) { return nodes.contains("0xgood"); }));
        break;
    case Nul: {
        // The part before the zero byte is a valid request. Reading the line only up to there
        // would give a topology with id 5, where the whole line must be refused without an id.
        client->send(QByteArray("{\"id\":5,\"method\":\"get.topology\"}") + '\0' + "junk\r\n");
        QList<QByteArray> answers;
        QTRY_VERIFY_WITH_TIMEOUT((answers += client->takeLines(100), !answers.isEmpty()), AnswerMs);
        QCOMPARE(answers.first(), QByteArray("{\"result\":\"invalid format\"}"));
        break;
    }
    case PortTakeover: {
        const int id = DaemonHost::publishedTopology().value(dids[0]).value("id").toInt();
        QVERIFY(id > 0);
        const std::array<quint16, 2> ports{SearchPort, quint16(UdpSessionPortBase + id)};
        // toIPv4Address() gives host byte order, while takeOverPorts() puts the value into the
        // socket address as it is.
        const in_addr_t lanAddress = htonl(QHostAddress(KivTest::daemonIp()).toIPv4Address());
        int control[2];
        // Close-on-exec keeps programs started meanwhile from holding an end, which would hide the
        // hangup that tells the stranger to finish.
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control), 0);
        // The stranger first closes its copy of the test's end. Otherwise closing that end in the
        // test would not reach it as a hangup.
        QVERIFY(stranger.start([&control, lanAddress, ports] {
            ::close(control[0]);
            return takeOverPorts(control[1], lanAddress, ports);
        }));
        ::close(control[1]);
        pollfd ready{control[0], POLLIN, 0};
        QVERIFY2(::poll(&ready, 1, 10000) == 1, "the stranger's binds");
        // A new light's reply to the discovery port reaches the host while the stranger holds what it got.
        setWindow(true);
        QVERIFY(sendFromLights("10.77.0.224", reply(QStringLiteral("0xnewlight"))));
        QVERIFY2(waitForPublished([](const QMap<QString, QJsonObject> &nodes) { return nodes.contains("0xnewlight"); }),
                 "the new light found");
        ::close(control[0]);
        // 0 means that no bind succeeded with any set of options and no datagram was diverted.
        QCOMPARE(stranger.waitForExit(20000), 0);
        break;
    }
    }

    // Another client is answered while the attack goes on.
    DaemonClient other;
    QVERIFY(other.connectTo(endpoint));
    const QJsonObject answer = other.request({{"method", "get.topology"}}, AnswerMs);
    QVERIFY(answer.contains("nodes"));
    // The flooded light, the only one registered, is gone.
    if (attack == Flood)
        QCOMPARE(answer.value("nodes").toArray(), QJsonArray());
    // The peak is kept by the kernel, so a short rise during the attack counts as well. It has to
    // be read while the process still exists.
    const qint64 peakKb = statusField(pid, "VmHWM");
    qInfo("daemon host memory: %lld kB before the attack, %lld kB at its peak, %lld threads", baselineKb, peakKb,
          statusField(pid, "Threads"));
    // 65536 kB for most rows. Many ids may also fill the table, 1024 times 64 kB, which makes
    // 131072 kB.
    const qint64 boundKb = MemoryBoundKb + (attack == ManyIds ? MaxDiscoveredLights * DiscoveredLightKb : 0);
    QVERIFY2(peakKb <= baselineKb + boundKb, qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(baselineKb).arg(peakKb)));
    // Comes before the helpers are killed, so the host has to end in time with the attack still
    // going on.
    QVERIFY2(host.stop(StopMs), qPrintable(host.lastError()));
    for (QProcess *process : {&helper, &floods[0], &floods[1], &floods[2]}) {
        // Does nothing for a helper this row did not start.
        process->kill();
        process->waitForFinished(10000);
    }

    if (attack == LineBreaks) {
        // Both texts reached the log, each on its own line.
        const QStringList logged = logLinesWith(token);
        // One line from the request and one from the datagram at least. Fewer would mean a text
        // was not logged, and the check below would prove nothing.
        QVERIFY2(logged.size() >= 2, qPrintable(logged.join('\n')));
        for (const QString &text : logged)
            QVERIFY2(!text.startsWith(QLatin1String("2099-")), qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(TestKivDaemonServiceHostile)
#include "tst_kivdaemonservice_hostile_e2e.moc"
