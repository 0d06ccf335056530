// The connection library in the test LAN: the time from an export call to the datagram at the
// simulated light (through the daemon host), how many export calls a thread can make per
// second, and what a copy of the topology costs for 1, 50 and 250 lights.

#include "benchfigures.h"
#include "daemonhost.h"
#include "kivdaemonconnectlib.h"
#include "lightsimulator.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace KivDaemonConnectLib;
using namespace Tavrimel;
using KivQtCommonLib::QtSharedMemoryHelper;

namespace {

// Sets both the length of the simulated strip and the number of colours in each LED command, so
// the two stay equal.
constexpr int kStripLeds = 300;

using KivBench::quantiles;

// Returns the exit code, so main can report and leave in one statement.
int fail(const QString &why)
{
    QTextStream(stderr) << "bench_connect_net: " << why << Qt::endl;
    return 1;
}

// Tests the condition before looking at the clock, so one that already holds costs no delay.
// Events are processed between tests, which lets queued Qt work on this thread go on while it
// waits.
bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

size_t topologySize()
{
    std::list<TavrimelInfo> lights;
    // A failed export and an empty topology both give 0; the callers wait for at least one light,
    // so they need not tell them apart.
    return GetTavrimelTopology(lights) ? lights.size() : 0;
}

QString topologyText(int count)
{
    QJsonArray nodes;
    for (int i = 0; i < count; ++i) {
        // The did is the index as 16 hex digits: light 49 gets 0x0000000000000031 and the id 50.
        // Each node is therefore distinct, while the other fields are the same for all.
        nodes.append(QJsonObject{{"id", i + 1}, {"did", QStringLiteral("0x%1").arg(i, 16, 16, QLatin1Char('0'))},
                                 {"name", QStringLiteral("Light %1").arg(i)}, {"model", "kivstrip"},
                                 {"ip", "10.77.0.11"}, {"support", "get_prop set_power set_bright set_rgb update_leds"},
                                 {"device_type", 264}, {"light_type", 2}, {"power", "on"}, {"bright", 80},
                                 {"bg_power", "off"}, {"bg_bright", 20}, {"bg_proact", 1}, {"strip_lenth", 300},
                                 {"allowctrl", 7}, {"registered", true}, {"connected", true}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"id", 1}, {"method", "get.topology"}, {"nodes", nodes}}).toJson(QJsonDocument::Compact));
}

// Copies of the topology through the export, with the run manager fed by blocks of our own.
bool benchTopologyCopies(bool small, QTextStream &out)
{
    QTcpServer endpoint;
    // Port 0 lets the system choose a free port, which is then published through the endpoint
    // block.
    if (!endpoint.listen(QHostAddress::LocalHost, 0))
        return false;
    QtSharedMemoryHelper endpointBlock(QStringLiteral("KIVDAEMON_TCP_PORT"));
    QtSharedMemoryHelper topologyBlock(QStringLiteral("KIV_GETTOPOlOGY"));
    QString error;
    // Written before the library is initialised, so the address is already there when it first
    // looks.
    if (!endpointBlock.setSharedMemory(QStringLiteral("127.0.0.1:%1").arg(endpoint.serverPort()), error))
        return false;
    Init_KivDaemonConnect(false);
    const int calls = small ? 50 : 500;
    const int runs = small ? 3 : 9;
    for (const int count : {1, 50, 250}) {
        // The counts differ from one another, so seeing the new count proves that the library has
        // taken over the new topology. Timing before that would measure copies of the previous
        // one.
        if (!topologyBlock.setSharedMemory(topologyText(count), error)
            || !waitFor([count]() { return topologySize() == size_t(count); }, 30000))
            return false;
        std::vector<double> perCopy;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < calls; ++i) {
                // A new list for each call, so the time covers filling it and freeing it again, as
                // a caller would pay for both.
                std::list<TavrimelInfo> lights;
                GetTavrimelTopology(lights);
            }
            // Nanoseconds to microseconds per call: 5,000,000 ns for 500 calls are 10 us.
            perCopy.push_back(clock.nsecsElapsed() / 1e3 / calls);
        }
        out << "GetTavrimelTopology, " << count << " lights: " << quantiles(perCopy, QStringLiteral("us per copy"), 1)
            << " (" << calls << " copies per sample)" << Qt::endl;
    }
    // main initialises the library again for the real host, so this use has to end first.
    Dispose_KivDaemonConnect();
    return true;
}

qint64 recordTimeMs(const QJsonObject &record)
{
    return QDateTime::fromString(record.value("time").toString(), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// Time from the call to the light's record of the datagram, in ms (the records have 1 ms steps).
bool benchLatency(KivTest::LightSimulator &lights, const QString &did, const QString &method, int samples,
                  const std::function<void(int)> &call, std::vector<double> &latencies)
{
    for (int i = 0; i < samples; ++i) {
        // Counted before the call, so the wait looks only at later records and cannot match the
        // datagram of an earlier sample.
        const int from = lights.recordCount(did);
        // Wall-clock time, because the light's record carries a wall-clock time and an elapsed
        // timer could not be compared with it.
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        call(i);
        const QJsonObject record = lights.waitForRecord(
            did,
            [&method](const QJsonObject &r) {
                return r.value("via").toString() == QLatin1String("udp") && r.value("message").toString().contains(method);
            },
            from, 10000);
        if (record.isEmpty())
            return false;
        // Both times are whole milliseconds, so a fast datagram can show as 0.
        latencies.push_back(double(recordTimeMs(record) - start));
    }
    return true;
}

// Measures how fast the export returns to its caller; whether the datagrams arrive is not looked
// at.
double callsPerSecond(int durationMs, const std::function<void(int)> &call)
{
    QElapsedTimer clock;
    clock.start();
    int calls = 0;
    while (clock.elapsed() < durationMs)
        call(calls++);
    // Divides by the time really taken, since the last call may end after the planned duration:
    // 600 calls in 300 ms give 2000 per second.
    return calls * 1000.0 / double(clock.elapsed());
}

// Works in a fixed order: connection, discovery, every wanted light visible, registration, every
// wanted light registered and connected. Each wait has its own limit of 60 s, and the first one
// missed gives false.
bool registerLights(const std::vector<std::string> &dids)
{
    if (!waitFor([]() { return isKivDaemonConnecting(); }, 60000) || !BeginTavrimelDiscover(120))
        return false;
    // Counts the wanted lights in a fresh copy of the topology; lights that are not in `dids` do
    // not matter.
    const auto ready = [&dids](bool registeredOnly) {
        std::list<TavrimelInfo> lights;
        GetTavrimelTopology(lights);
        size_t found = 0;
        for (const TavrimelInfo &light : lights) {
            const bool wanted = std::find(dids.begin(), dids.end(), light.getDid()) != dids.end();
            // The whole && expression is the test of the conditional, so a light adds 1 or
            // nothing.
            found += wanted && (!registeredOnly || (light.isRegistered() && light.isConnected())) ? 1 : 0;
        }
        return found == dids.size();
    };
    if (!waitFor([&ready]() { return ready(false); }, 60000))
        return false;
    // Sent only once all the lights are in the topology, so each flag names a light the library
    // already knows.
    for (const std::string &did : dids)
        SetRegisteredFlag(did, true);
    return waitFor([&ready]() { return ready(true); }, 60000);
}

} // namespace

int main(int argc, char **argv)
{
    // Key files of System V blocks live in the temporary folder that every IPC namespace shares.
    QTemporaryDir tempDir;
    // Set before the application object and the first shared memory block exist, so every later
    // use of the temporary folder sees it.
    if (!tempDir.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return fail(QStringLiteral("no temporary folder"));
    QCoreApplication app(argc, argv);
    if (!KivTest::insideTestLan())
        return fail(QStringLiteral("run it inside the test LAN (scripts/testlan.sh)"));
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const int samples = small ? 10 : 200;
    QTextStream out(stdout);
    out << "client hardware threads: " << QThread::idealThreadCount() << Qt::endl;

    // Runs before the host is started, because it fills the port and topology blocks itself.
    if (!benchTopologyCopies(small, out))
        return fail(QStringLiteral("the topology copies could not be set up"));

    QTemporaryDir home;
    KivTest::LightSimulator lights;
    if (!lights.start({"--lights", "2", "--strip-length", QString::number(kStripLeds)}))
        return fail(lights.lastError());
    // The order of the simulated lights decides the roles: light 0 takes the LED and music
    // commands, light 1 the power commands.
    const QString strip = lights.describe(0).value("did").toString();
    const QString bulb = lights.describe(1).value("did").toString();
    KivTest::DaemonHost host;
    if (!host.start(home.path()))
        return fail(QStringLiteral("the daemon host did not start"));
    Init_KivDaemonConnect(true);
    if (!registerLights({strip.toStdString(), bulb.toStdString()}))
        return fail(QStringLiteral("the lights were not registered in time"));

    std::vector<double> power;
    std::vector<double> leds;
    std::vector<double> music;
    std::vector<unsigned int> colors(kStripLeds);
    unsigned char spectrum[64];
    // The measurements are chained with &&, so the first lost command ends them and lastError()
    // still belongs to it.
    const bool measured =
        benchLatency(lights, bulb, QStringLiteral("set_power"), samples,
                     [&bulb](int i) {
                         // Alternates between on and off, so each command asks for a change.
                         SetPower(bulb.toStdString(), ETAVRIMEL_LIGHTTYPE_MAIN, i % 2 == 0, ETAVRIMEL_EFFECT_SUDDEN, 0);
                     },
                     power)
        && benchLatency(lights, strip, QStringLiteral("update_leds"), samples,
                        [&strip, &colors](int i) {
                            // The pattern moves by one LED per sample, so successive frames
                            // differ. The mask keeps 24 bits: at led + i = 256 the product
                            // 0x01020300 becomes 0x020300.
                            for (int led = 0; led < kStripLeds; ++led)
                                colors[size_t(led)] = 0x010203u * unsigned(led + i) & 0xFFFFFF;
                            setSegmentRgbColorEX(strip.toStdString(), colors.data(), kStripLeds, 1);
                        },
                        leds)
        && benchLatency(lights, strip, QStringLiteral("update_music_data"), samples,
                        [&strip, &spectrum](int i) {
                            // The values wrap at 256: band 63 in sample 10 is 262, stored as 6.
                            for (int b = 0; b < 64; ++b)
                                spectrum[b] = static_cast<unsigned char>(b * 4 + i);
                            setMusicData({strip.toStdString()}, i, 128, spectrum, 64);
                        },
                        music);
    if (!measured)
        return fail(QStringLiteral("a command did not reach its light: ") + lights.lastError());
    out << "export to datagram at the light (1 ms steps):" << Qt::endl;
    out << "  SetPower: " << quantiles(power, QStringLiteral("ms"), 0) << Qt::endl;
    out << "  setSegmentRgbColorEX, " << kStripLeds << " LEDs: " << quantiles(leds, QStringLiteral("ms"), 0) << Qt::endl;
    out << "  setMusicData, 64 bytes: " << quantiles(music, QStringLiteral("ms"), 0) << Qt::endl;

    const int durationMs = small ? 300 : 3000;
    const double powerRate = callsPerSecond(durationMs, [&bulb](int i) {
        SetPower(bulb.toStdString(), ETAVRIMEL_LIGHTTYPE_MAIN, i % 2 == 0, ETAVRIMEL_EFFECT_SUDDEN, 0);
    });
    // The colours stay as the last latency sample left them, so only the export itself is timed,
    // not the filling of the array.
    const double ledRate = callsPerSecond(durationMs, [&strip, &colors](int) {
        setSegmentRgbColorEX(strip.toStdString(), colors.data(), kStripLeds, 1);
    });
    out << "exports per second on one thread, over " << durationMs << " ms: SetPower " << qRound(powerRate)
        << ", setSegmentRgbColorEX (" << kStripLeds << " LEDs) " << qRound(ledRate) << Qt::endl;

    // The client lets go of the connection before the host ends. The exit code then depends on the
    // simulator ending cleanly as well.
    Dispose_KivDaemonConnect();
    host.stop();
    return lights.stop() ? 0 : fail(QStringLiteral("the simulator did not end cleanly"));
}
