// The daemon host with simulated lights, in the test LAN: request-to-light latency, sustained
// command rate, registration (its reply, and requests answered while it goes on), start-to-ready
// and SIGTERM-to-exit times, idle CPU, requests answered under attack (a client that pipelines
// and never reads, a flooded light address), and the cost of the topology reply.
//   scripts/testlan.sh BUILD/bin/bench_kivdaemonservice_net [--small] [--lights N]

#include "benchfigures.h"
#include "capturebench.h"
#include "daemonhost.h"
#include "kivdaemonlightbackend.h"
#include "kivdaemonrequestprotocol.h"
#include "lightpeer.h"
#include "lightsimulator.h"
#include "qtcommonlib.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using KivTest::DaemonClient;
using KivTest::DaemonHost;

namespace {

// Shared by every function here; inside TopologyBackend::getLights and getCachedLights the
// parameter of the same name hides it.
QTextStream out(stdout);

using KivBench::percentile;

QString spread(const std::vector<double> &values)
{
    // Without values minmax_element returns the end, which must not be dereferenced.
    if (values.empty())
        return QStringLiteral("-");
    const auto range = std::minmax_element(values.begin(), values.end());
    return QStringLiteral("median %1, min %2, max %3 (n=%4)")
        .arg(percentile(values, 0.5), 0, 'f', 2)
        .arg(*range.first, 0, 'f', 2)
        .arg(*range.second, 0, 'f', 2)
        .arg(values.size());
}

// Checks `done` before the time limit, so a condition that becomes true during the last sleep
// still counts. A `pollMs` of 0 suits conditions that do the waiting themselves.
bool waitUntil(const std::function<bool()> &done, int timeoutMs, int pollMs = 50)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(pollMs);
    }
    return true;
}

// A backend that only serves a fixed topology.
class TopologyBackend : public KivDaemonLib::IKivDaemonLightBackend
{
public:
    // Builds a mixed fleet that is the same in every run: one light in five is a tessel model and
    // every second one has a background light, so reply sizes can be compared between runs.
    explicit TopologyBackend(int count)
    {
        for (int i = 0; i < count; ++i) {
            Tavrimel::TavrimelInfo info;
            info.setId(quint16(i + 1));
            // Eight fixed hex digits and the index as eight more: light 10 becomes
            // 0x4b4956000000000a.
            info.setDid("0x4b495600" + QByteArray::number(i, 16).rightJustified(8, '0').toStdString());
            info.setName("Light " + std::to_string(i));
            info.setModel(i % 5 == 0 ? "tessel1" : "strip1");
            // Addresses repeat after 240 lights, light 240 having that of light 0; the did is what
            // keeps the lights apart.
            info.setIp("10.77.0." + std::to_string(11 + i % 240));
            info.setSupport("get_prop set_default set_power toggle set_bright set_rgb set_ct_abx start_cf bg_set_power");
            info.setDeviceType(i % 5 == 0 ? Tavrimel::DEVICE_TYPE_TESSEL : Tavrimel::DEVICE_TYPE_UPDATE_LEDS);
            info.setLightType(i % 2 == 0 ? Tavrimel::LIGHT_TYPE_BG : 0);
            info.setTesselTopology({1, 3, 2, 2});
            info.setRegistered(true);
            info.setConnected(true);
            lights.append(info);
        }
    }
    // The sending and setting calls only satisfy the interface and report failure; the topology
    // comes from getLights.
    QString getDeviceIdByInternalId(int) override { return QString(); }
    bool sendMsg_setCommand(const QString &, const QString &, const QJsonArray &) override { return false; }
    bool sendMsg_getCommandByInternalID(int, const KivDaemonLib::TAVRIMELREQUESTINFO &, const QJsonArray &) override { return false; }
    bool sendMsg_getCommandByDeviceID(const QString &, const KivDaemonLib::TAVRIMELREQUESTINFO &, const QJsonArray &) override { return false; }
    bool setDeviceIP(const QString &, const QString &) override { return false; }
    bool setAllowCtrlFlag(const QString &, int) override { return false; }
    bool setRegisteredFlag(const QString &, bool) override { return false; }
    void getLights(QList<Tavrimel::TavrimelInfo> &out, bool) override { out = lights; }
    void getCachedLights(QList<Tavrimel::TavrimelInfo> &out) override { out.clear(); }
    void sendDiscoverMsgByIP(const QString &) override {}

private:
    QList<Tavrimel::TavrimelInfo> lights;
};

void benchTopologyReply(int lights, int repeats)
{
    TopologyBackend backend(lights);
    KivDaemonLib::KivDaemonRequestProtocol protocol(backend);
    std::vector<double> ms;
    int bytes = 0;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        QJsonObject reply;
        // The sample covers building the JSON object and turning it into bytes, on this thread and
        // without a socket.
        protocol.getTopologyJson(reply, false);
        bytes = KivQtCommonLib::serilizeJsonObjectToByteArray(reply).size();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    out << "topology reply, " << lights << " lights (" << bytes << " bytes), ms: " << spread(ms) << Qt::endl;
}

// One request line for one light, ended by CR LF. The id comes back with the reply, which is how
// the callers find the answer to their own request.
QByteArray brightRequest(int id, const QString &did, int bright)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"method\":\"set_bright\",\"nodes\":[{\"did\":\"" + did.toUtf8()
           + "\",\"params\":[" + QByteArray::number(bright) + ",\"sudden\",0]}]}\r\n";
}

// One command to a light, sent to its reply, in ms; negative when no reply came.
double timedCommand(DaemonClient &client, int id, const QString &did)
{
    QElapsedTimer one;
    one.start();
    // Gives 1 to 100, and successive ids never ask for the same brightness: id 1099 sends 100, id
    // 1100 sends 1.
    client.send(brightRequest(id, did, 1 + id % 100));
    if (client.reply(id, 60000).isEmpty())
        return -1;
    return double(one.nsecsElapsed()) / 1e6;
}

// What registering every light at once cost.
struct Registration
{
    double replyMs = 0;              // "set.toplogy" sent to its reply
    double readyMs = 0;              // "set.toplogy" sent to every light ready
    std::vector<double> requestMs;   // another client's requests meanwhile
};

// One simulated fleet and one host, with every light registered.
class Lan
{
public:
    // Brings the fleet up in the order it depends on: addresses, simulator, host, discovery
    // window, registration. On false, `error` says which step failed and the object is good only
    // for destruction.
    bool start(int lightCount, QString &error)
    {
        // Past the 240 addresses the test LAN gives the lights, the rest of its /24 is taken.
        const QString first = lightCount > 240 ? QStringLiteral("10.77.0.2") : QStringLiteral("10.77.0.11");
        // Added once for the whole run: adding an address twice fails.
        static bool extraAddresses = false;
        if (lightCount > 240 && !extraAddresses) {
            if (!LightPeer::addLightAddresses(LightPeer::addressRange(first, lightCount))) {
                error = QStringLiteral("cannot add the light addresses");
                return false;
            }
            extraAddresses = true;
        }
        if (!simulator.start({QStringLiteral("--lights"), QString::number(lightCount), QStringLiteral("--first"), first},
                             home.filePath(QStringLiteral("records")), 120000)) {
            error = simulator.lastError();
            return false;
        }
        // Keeps the simulator's order, so dids[i] and simulator.describe(i) mean the same light;
        // the flood of the first light's address relies on it.
        for (int i = 0; i < lightCount; ++i)
            dids << simulator.describe(i).value("did").toString();
        if (!startHost(error))
            return false;
        // The block holds "1" from here until all lights are registered, then "0". It is made once
        // the host runs and belongs to this object, so it stays for as long as the fleet does.
        window = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_DISCOVER_STATE"));
        if (!window->createSharedMemory(5, error) || !window->setSharedMemory(QStringLiteral("1"), error))
            return false;
        // Waits for the whole fleet, since registering names every light by its did.
        if (!waitUntil([this] { return DaemonHost::publishedTopology().size() >= dids.size(); }, 120000)) {
            error = QStringLiteral("%1 of %2 lights discovered").arg(DaemonHost::publishedTopology().size()).arg(dids.size());
            return false;
        }
        if (!registerAll(error))
            return false;
        window->setSharedMemory(QStringLiteral("0"), error);
        return true;
    }

    // "set.toplogy" for every light on one connection; another client sends a command to the
    // first light, one after the other, until every light is ready.
    bool registerAll(QString &error)
    {
        QJsonArray nodes;
        for (const QString &did : qAsConst(dids))
            nodes.append(QJsonObject{{"did", did}, {"registered", true}});
        // A connection of its own: the first client's is busy with the registration, and the
        // question is how others are served meanwhile.
        DaemonClient other;
        if (!other.connectTo(QStringLiteral("127.0.0.1:25255"))) {
            error = QStringLiteral("cannot connect a second client");
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        // Sent without waiting for the answer; the loop below looks for it between the other
        // client's commands.
        client->send(QJsonDocument(QJsonObject{{"id", 1}, {"method", "set.toplogy"}, {"nodes", nodes}}).toJson(QJsonDocument::Compact)
                     + "\r\n");
        registration = Registration();
        QElapsedTimer readyCheck;
        readyCheck.start();
        // Each turn sends one command, looks for the registration reply, then checks whether the
        // lights are ready. At least one command is therefore always measured, however fast the
        // registration is.
        for (int id = 1000;; ++id) {
            const double ms = timedCommand(other, id, dids.first());
            if (ms < 0) {
                error = QStringLiteral("a request during the registration was not answered");
                return false;
            }
            registration.requestMs.push_back(ms);
            // Zero means that the reply has not been seen yet. It is noticed only after the
            // command of the same turn, so the figure can be late by one command and the 5 ms
            // sleep.
            if (registration.replyMs == 0) {
                const QList<QByteArray> lines = client->takeLines(0);
                if (!lines.isEmpty())
                    registration.replyMs = double(clock.nsecsElapsed()) / 1e6;
            }
            // Asks only after the "set.toplogy" reply is in, because readyCount() uses the same
            // connection and its request must not mix with the awaited line. The gap of 100 ms
            // keeps these topology requests from loading the host being measured, and it is also
            // the resolution of readyMs.
            if (registration.replyMs > 0 && readyCheck.elapsed() >= 100) {
                if (readyCount() == dids.size())
                    break;
                readyCheck.restart();
            }
            // Checked once per turn, and a single command may take up to 60 s, so the loop can run
            // past this limit by that much.
            if (clock.elapsed() > 180000) {
                error = QStringLiteral("not every light became ready");
                return false;
            }
            QThread::msleep(5);
        }
        registration.readyMs = double(clock.nsecsElapsed()) / 1e6;
        return true;
    }
    bool startHost(QString &error)
    {
        // Uses the same home folder at each start. startToReady() registers nothing again, so it
        // depends on the host finding the registrations of the earlier run there.
        if (!host.start(home.path())) {
            error = host.lastError();
            return false;
        }
        // A new client for each start, as the old connection ended with the old host.
        client = std::make_unique<DaemonClient>();
        if (!client->connectTo(QStringLiteral("127.0.0.1:25255"))) {
            error = QStringLiteral("cannot connect to the host");
            return false;
        }
        return true;
    }

    // SIGTERM until the host has ended, in ms.
    double stopHost()
    {
        // Disconnects before the clock starts, so closing the connection is not part of the
        // measured time. startHost() makes the next client.
        client.reset();
        QElapsedTimer timer;
        timer.start();
        // A failed stop is reported, but its time is still returned and goes into the figures.
        if (!host.stop(60000))
            out << "stop: " << host.lastError() << Qt::endl;
        return double(timer.elapsed());
    }

    // Host start until every registered light is ready again, in ms; negative on time-out.
    double startToReady()
    {
        // Runs from before the process starts, so the figure includes starting it and connecting
        // the client.
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!startHost(error)) {
            out << "restart failed: " << error << Qt::endl;
            return -1;
        }
        // The lights are asked for every 20 ms, plus the time of one request, which limits how
        // exact the result is.
        if (!waitUntil([this] { return readyCount() == dids.size(); }, 180000, 20)) {
            out << "restart: " << readyCount() << " of " << dids.size() << " lights ready in time" << Qt::endl;
            return -1;
        }
        return double(timer.elapsed());
    }

    // The host's CPU while every light is ready and no client asks anything, % of one core.
    double idleCpu(int seconds)
    {
        const qint64 pid = host.handle().processId();
        const double before = KivBench::cpuSeconds(pid);
        QElapsedTimer timer;
        timer.start();
        // Blocks this thread, so the bench itself sends nothing to the host meanwhile.
        QThread::sleep(ulong(seconds));
        // CPU seconds over elapsed milliseconds, in per cent: 0.05 s used in 10000 ms are 0.5 %.
        return (KivBench::cpuSeconds(pid) - before) * 1000.0 / double(timer.elapsed()) * 100.0;
    }

    // Takes each node of the topology reply as a ready light. A reply that does not come has no
    // nodes and counts as 0, so the callers simply ask again until their own limit.
    int readyCount() { return client->request({{"method", "get.topology"}}, 30000).value("nodes").toArray().size(); }

    // Members are destroyed from the last to the first: the client goes before the host, the host
    // before the simulator, and the home folder last, when nothing uses it any more.
    QTemporaryDir home;
    KivTest::LightSimulator simulator;
    DaemonHost host;
    std::unique_ptr<DaemonClient> client;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> window;
    QStringList dids;
    Registration registration;
};

// Request written to the host's socket until the light records the datagram.
void benchLatency(Lan &lan, int samples)
{
    std::vector<double> ms;
    const QString did = lan.dids.first();
    for (int i = 0; i < samples; ++i) {
        const int bright = 1 + i % 100;
        // Taken before sending. The brightness repeats every 100 samples, so without this start
        // point sample 100 would match the record of sample 0.
        const int from = lan.simulator.recordCount(did);
        // UTC here and whatever offset the record carries are compared as instants, so the time
        // zone does not change the result.
        const QDateTime sent = QDateTime::currentDateTimeUtc();
        lan.client->send(brightRequest(1000 + i, did, bright));
        // The comma at the end matters: the search for brightness 1 would otherwise also match 10
        // and 100.
        const QByteArray needle = "\"set_bright\",\"params\":[" + QByteArray::number(bright) + ",";
        const QJsonObject record = lan.simulator.waitForRecord(
            did, [&needle](const QJsonObject &r) { return r.value("message").toString().toUtf8().contains(needle); }, from,
            10000);
        // Takes the reply off the connection, so replies do not pile up for the benchmarks that
        // use this client later.
        lan.client->reply(1000 + i, 5000);
        // A lost command adds no time but shows in the last figure, such as 198/200 arrived.
        if (record.isEmpty())
            continue;
        const QDateTime arrived = QDateTime::fromString(record.value("time").toString(), Qt::ISODateWithMs);
        ms.push_back(double(sent.msecsTo(arrived)));
        // Commands to one light are paced by its session; leave a gap so each goes out alone.
        QThread::msleep(20);
    }
    out << "latency request -> light, ms (clock resolution 1 ms): median " << percentile(ms, 0.5) << ", p99 "
        << percentile(ms, 0.99) << ", " << ms.size() << "/" << samples << " arrived" << Qt::endl;
}

QString latencyText(const std::vector<double> &ms)
{
    return QStringLiteral("p50 %1, p99 %2, max %3 (n=%4)")
        .arg(percentile(ms, 0.5), 0, 'f', 2)
        .arg(percentile(ms, 0.99), 0, 'f', 2)
        .arg(percentile(ms, 1.0), 0, 'f', 2)
        .arg(ms.size());
}

// A well-behaved client's commands, one after the other, while `attack` runs.
void benchUnderAttack(Lan &lan, const QString &name, const std::vector<QStringList> &attack, bool lightsSide, int samples)
{
    // An empty `attack` starts no helper and gives the baseline for the other cases.
    std::vector<std::unique_ptr<QProcess>> helpers;
    for (const QStringList &args : attack) {
        helpers.push_back(std::make_unique<QProcess>());
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/kiv_flood_helper");
        // Chooses the end of the test LAN that the load comes from: the lights' side for the
        // flooded address, the bench's own side for another client.
        if (lightsSide)
            KivTest::startOnLightsSide(*helpers.back(), program, args);
        else
            helpers.back()->start(program, args);
        // The first output of the helper is taken as the sign that it is running. On an early
        // return the QProcess destructors kill the helpers already started.
        if (!helpers.back()->waitForReadyRead(10000)) {
            out << name << ": the attack did not start" << Qt::endl;
            return;
        }
    }
    // Gives the load a second to build up, so the first samples are taken under it too.
    QThread::msleep(1000);
    DaemonClient client;
    if (!client.connectTo(QStringLiteral("127.0.0.1:25255"))) {
        out << name << ": cannot connect" << Qt::endl;
        return;
    }
    std::vector<double> ms;
    for (int id = 1; id <= samples; ++id) {
        const double one = timedCommand(client, id, lan.dids.first());
        // Stops at the first command without a reply; the n in the printed line is then below the
        // number of samples asked for.
        if (one < 0)
            break;
        ms.push_back(one);
        QThread::msleep(5);
    }
    out << "command latency, " << name << ", ms: " << latencyText(ms) << Qt::endl;
    for (const auto &helper : helpers) {
        // Ended before returning, so the next case does not run under this one's load.
        helper->kill();
        helper->waitForFinished(10000);
    }
}

void benchAttacks(Lan &lan, int samples)
{
    // The baseline comes first and with the same number of samples, so the two lines after it can
    // be compared with it directly.
    benchUnderAttack(lan, QStringLiteral("no attack"), {}, false, samples);
    benchUnderAttack(lan, QStringLiteral("another client pipelining 100000 requests without reading"),
                     {{"tcp", "127.0.0.1", "25255", "100000", "600", "{\"method\":\"get.topology\"}\r\n"}}, false, samples);
    // The number the host gave the light, needed for the port of the flood: id 3 gives 38003. Only
    // the first node is used, which is enough with the single light this is run with.
    const int id = lan.client->request({{"method", "get.topology"}}).value("nodes").toArray().at(0).toObject().value("id").toInt();
    // Valid JSON with 120 members, k0 to k119, and none of the names a light's message uses, so it
    // costs work to parse and answers nothing.
    QJsonObject junk;
    for (int i = 0; i < 120; ++i)
        junk.insert(QStringLiteral("k%1").arg(i), i);
    const QStringList flood{"udp",
                            lan.simulator.describe(0).value("address").toString(),
                            KivTest::daemonIp(),
                            QString::number(38000 + id),
                            "0",
                            "600",
                            QString::fromUtf8(QJsonDocument(junk).toJson(QJsonDocument::Compact))};
    // The same arguments three times start three separate helper processes.
    benchUnderAttack(lan, QStringLiteral("the light's address flooded by 3 senders"), {flood, flood, flood}, true, samples);
}

int countRecords(const Lan &lan, const QString &did, const QByteArray &method)
{
    QFile file(lan.simulator.recordFile(did));
    // A record file that cannot be opened counts as no records.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    // The light's message is stored as a string inside the record's own JSON, so its quotes appear
    // with a backslash in the file and the search text needs them too.
    const QByteArray needle = "\\\"method\\\":\\\"" + method + "\\\"";
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.contains("\"via\":\"udp\"") && line.contains(needle))
            ++count;
    }
    return count;
}

// A burst of commands round-robin over the lights: how fast the host takes them and how many
// datagrams reach the lights (the session keeps only the newest unsent command per method).
void benchRate(Lan &lan, int commands, int rounds)
{
    const int lights = lan.dids.size();
    std::vector<double> accepted;
    std::vector<double> delivered;
    std::vector<double> cpu;
    int arrivedTotal = 0;
    int finalCorrect = 0;
    for (int round = 0; round < rounds; ++round) {
        // The record files keep growing over the rounds, so the datagrams of one round are the
        // difference of two counts.
        std::vector<int> before(lights);
        for (int l = 0; l < lights; ++l)
            before[l] = countRecords(lan, lan.dids[l], "set_bright");
        // The newest brightness sent to each light, which is the state it must end in.
        std::vector<int> last(lights, 0);
        const double cpuBefore = KivBench::cpuSeconds(lan.host.handle().processId());
        QElapsedTimer timer;
        timer.start();
        QByteArray burst;
        for (int i = 0; i < commands; ++i) {
            const int l = i % lights;
            // The step of 7 changes the value from one command to the next: with 10 lights, light
            // 0 gets 1, 71, 41 in round 0. Adding the round makes its last value differ from that
            // of the round before, so a light cannot look finished before it has received
            // anything.
            last[l] = 1 + (i * 7 + round) % 100;
            burst += brightRequest(i, lan.dids[l], last[l]);
        }
        // The requests are collected first and sent in one go, so building them does not slow the
        // burst.
        lan.client->send(burst);
        int replies = 0;
        // The replies are counted, not matched to their ids. takeLines does the waiting here,
        // hence the poll time of 0.
        waitUntil([&] { replies += lan.client->takeLines(20).size(); return replies >= commands; }, 60000, 0);
        const double acceptMs = double(timer.elapsed());
        int correct = 0;
        // Waits for the final state and not for a number of datagrams, because superseded commands
        // are never sent and the number is not known beforehand.
        waitUntil(
            [&] {
                // Counted anew at each poll. After a time-out it keeps the last count, which goes
                // into the "ending on their last command" figure.
                correct = 0;
                for (int l = 0; l < lights; ++l)
                    correct += lan.simulator.state(lan.dids[l]).value("main").toObject().value("bright").toInt() == last[l];
                return correct == lights;
            },
            30000, 20);
        // Measured from the start of the burst, so it includes the time in which the host accepted
        // the commands.
        const double doneMs = double(timer.elapsed());
        const double cpuUsed = KivBench::cpuSeconds(lan.host.handle().processId()) - cpuBefore;
        int arrived = 0;
        for (int l = 0; l < lights; ++l)
            arrived += countRecords(lan, lan.dids[l], "set_bright") - before[l];
        // 5000 commands accepted in 250 ms are 20000 per second. The lower bound of 1 ms prevents
        // a division by zero on a very short round.
        accepted.push_back(commands * 1000.0 / std::max(acceptMs, 1.0));
        delivered.push_back(arrived * 1000.0 / std::max(doneMs, 1.0));
        cpu.push_back(cpuUsed * 1000.0 / std::max(doneMs, 1.0) * 100.0);
        arrivedTotal += arrived;
        finalCorrect += correct;
        // A short rest, so that work left from this round does not count in the next one.
        QThread::msleep(200);
    }
    out << "rate, " << lights << " light(s), " << commands << " commands x " << rounds << " rounds:" << Qt::endl
        << "  accepted commands/s: " << spread(accepted) << Qt::endl
        << "  datagrams to lights/s: " << spread(delivered) << " (" << arrivedTotal << " datagrams for "
        << commands * rounds << " commands)" << Qt::endl
        << "  lights ending on their last command: " << finalCorrect << "/" << lights * rounds << Qt::endl
        << "  host CPU, % of one thread: " << spread(cpu) << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    out << "hardware threads: " << QThread::idealThreadCount() << (small ? ", small size" : ", full size") << Qt::endl;

    // Needs no network, so it runs, and is reported, outside the test LAN too.
    benchTopologyReply(250, small ? 20 : 200);

    if (!KivTest::insideTestLan()) {
        out << "the network figures need the test LAN: scripts/testlan.sh " << app.arguments().first() << Qt::endl;
        // Being outside the test LAN is not a failure: the figure above has been printed and the
        // exit code is 0.
        return 0;
    }

    // "--lights N" measures that fleet size alone.
    const int only = app.arguments().indexOf(QStringLiteral("--lights"));
    // Without the option `only` is -1 and this reads the program's own name as a number; the value
    // is used only when `only` is above 0.
    const std::vector<int> chosen{app.arguments().value(only + 1).toInt()};
    const std::vector<int> readySizes = only > 0 ? chosen : small ? std::vector<int>{10} : std::vector<int>{10, 50, 250};
    for (const int size : readySizes) {
        // A new fleet, host and home folder for each size, all gone at the end of the turn, so no
        // size inherits registrations from the one before.
        Lan lan;
        QString error;
        QElapsedTimer registration;
        registration.start();
        if (!lan.start(size, error)) {
            out << size << " lights: setup failed: " << error << Qt::endl;
            return 1;
        }
        out << size << " lights: discovery window to all registered and ready, ms: " << registration.elapsed() << Qt::endl
            << size << " lights: \"set.toplogy\" of all, reply ms: " << lan.registration.replyMs
            << ", all ready ms: " << lan.registration.readyMs << Qt::endl
            << size << " lights: another client's command during the registration, ms: p50 "
            << percentile(lan.registration.requestMs, 0.5) << ", p99 " << percentile(lan.registration.requestMs, 0.99)
            << ", max " << percentile(lan.registration.requestMs, 1.0) << " (n=" << lan.registration.requestMs.size() << ")"
            << Qt::endl;
        // Measured before the restarts below, while the host is still the one that registered the
        // lights and all of them are ready.
        const double idle = lan.idleCpu(small ? 2 : 10);
        out << size << " lights: idle host CPU, % of one core: " << idle << " (" << idle / size << " per light)" << Qt::endl;
        std::vector<double> ready;
        std::vector<double> exit;
        // Each turn stops the running host and starts it again, so one is running for the next
        // stop and at the end of the loop.
        for (int i = 0; i < (small ? 1 : 3); ++i) {
            exit.push_back(lan.stopHost());
            ready.push_back(lan.startToReady());
        }
        out << size << " lights: SIGTERM to exit, ms: " << spread(exit) << Qt::endl;
        out << size << " lights: host start to all ready, ms: " << spread(ready) << Qt::endl;
    }

    const std::vector<int> rateSizes = only > 0 ? chosen : small ? std::vector<int>{1, 10} : std::vector<int>{1, 10, 50};
    for (const int size : rateSizes) {
        Lan lan;
        QString error;
        if (!lan.start(size, error)) {
            out << size << " lights: setup failed: " << error << Qt::endl;
            return 1;
        }
        // Latency and attacks are measured with a single light only, so "--lights N" with another
        // number leaves them out.
        if (size == 1) {
            benchLatency(lan, small ? 20 : 200);
            benchAttacks(lan, small ? 20 : 500);
        }
        benchRate(lan, small ? 500 : 5000, small ? 2 : 5);
    }
    return 0;
}
