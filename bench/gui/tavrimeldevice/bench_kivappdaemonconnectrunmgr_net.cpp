// The daemon bridge in the test LAN with 10, 50 and 250 registered simulated lights: how long one
// refresh of the light models takes, and how long it holds the list's mutex (the time a page
// waits at most for the light list).
//   scripts/testlan.sh BUILD/bin/bench_kivappdaemonconnectrunmgr_net [--small]

#include "daemonhost.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "kivdaemonconnectlib.h"
#include "lightpeer.h"
#include "lightsimulator.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using KivTest::DaemonClient;
using KivTest::DaemonHost;
using namespace TavrimelApp;

namespace {

QTextStream out(stdout);

QString spread(std::vector<double> values, const QString &unit)
{
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) { return values[std::min(values.size() - 1, size_t(q * double(values.size())))]; };
    return QStringLiteral("median %1 %5, p99 %2 %5, spread %3 .. %4 %5 over %6 samples")
        .arg(at(0.5), 0, 'f', 3)
        .arg(at(0.99), 0, 'f', 3)
        .arg(values.front(), 0, 'f', 3)
        .arg(values.back(), 0, 'f', 3)
        .arg(unit)
        .arg(values.size());
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

int connectedLights()
{
    int connected = 0;
    const auto nodes = DaemonHost::publishedTopology();
    for (const QJsonObject &node : nodes)
        connected += node.value("registered").toBool() && node.value("connected").toBool() ? 1 : 0;
    return connected;
}

// A fleet of registered, connected lights behind a host of its own.
class Fleet
{
public:
    ~Fleet()
    {
        host.stop();
        lights.stop();
    }

    bool start(int count, QString &error)
    {
        // Past the 240 addresses the test LAN gives the lights, the rest of its /24 is taken.
        const QString first = count > 240 ? QStringLiteral("10.77.0.2") : QStringLiteral("10.77.0.11");
        if (!LightPeer::addLightAddresses(LightPeer::addressRange(first, count))) {
            error = QStringLiteral("cannot add the light addresses");
            return false;
        }
        if (!lights.start({QStringLiteral("--lights"), QString::number(count), QStringLiteral("--first"), first,
                           QStringLiteral("--strip-length"), QStringLiteral("60")},
                          QString(), 120000)) {
            error = lights.lastError();
            return false;
        }
        if (!host.start(home.path())) {
            error = host.lastError();
            return false;
        }
        KivQtCommonLib::QtSharedMemoryHelper window(QStringLiteral("KIV_DISCOVER_STATE"));
        if (!window.createSharedMemory(5, error) || !window.setSharedMemory(QStringLiteral("1"), error))
            return false;
        if (!waitUntil([count] { return DaemonHost::publishedTopology().size() >= count; }, 180000)) {
            error = QStringLiteral("%1 of %2 lights discovered").arg(DaemonHost::publishedTopology().size()).arg(count);
            return false;
        }
        QJsonArray nodes;
        for (const QString &did : DaemonHost::publishedTopology().keys())
            nodes.append(QJsonObject{{"did", did}, {"registered", true}});
        DaemonClient client;
        if (!client.connectTo(QString::fromUtf8(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT"))))) {
            error = QStringLiteral("cannot connect to the host");
            return false;
        }
        client.request({{"method", "set.toplogy"}, {"nodes", nodes}});
        window.setSharedMemory(QStringLiteral("0"), error);
        if (!waitUntil([count] { return connectedLights() == count; }, 240000)) {
            error = QStringLiteral("%1 of %2 lights connected").arg(connectedLights()).arg(count);
            return false;
        }
        return true;
    }

private:
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    DaemonHost host;
};

// Times refreshes on the process's bridge with its own thread stopped, so each sample is one
// refresh and nothing else contends for the list.
bool benchBridge(int count, int samples, QString &error)
{
    Fleet fleet;
    if (!fleet.start(count, error))
        return false;
    InitTavrimelConnectRunMgr();
    const auto listed = [] {
        QList<TavrimelDeviceAppInfo *> models;
        GetTavrimelDeviceAppInfoList(models, true);
        return models.size();
    };
    if (!waitUntil([&] { return IsTavrimelConnectRunMgrReady() && listed() == count; }, 120000)) {
        error = QStringLiteral("the bridge shows %1 of %2 lights").arg(listed()).arg(count);
        DisposeTavrimelConnectRunMgr();
        return false;
    }
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    bridge->stop();
    // A refresh cut short (no connection, no topology) would time nothing.
    const auto topologyRead = [] {
        std::list<Tavrimel::TavrimelInfo> lights;
        return KivDaemonConnectLib::Check_DaemonConnectState() && KivDaemonConnectLib::isKivDaemonConnecting()
               && KivDaemonConnectLib::GetTavrimelTopology(lights);
    };
    if (!topologyRead()) {
        error = QStringLiteral("the library has no topology to refresh from");
        DisposeTavrimelConnectRunMgr();
        return false;
    }

    std::vector<double> refresh;
    std::vector<double> hold;
    for (int i = 0; i < samples; ++i) {
        QElapsedTimer clock;
        clock.start();
        bridge->refreshTopology();
        refresh.push_back(clock.nsecsElapsed() / 1e6);

        std::list<Tavrimel::TavrimelInfo> topology;
        KivDaemonConnectLib::GetTavrimelTopology(topology);
        clock.restart();
        bridge->applyTopology(std::move(topology));
        hold.push_back(clock.nsecsElapsed() / 1e6);
    }
    const bool readThroughout = topologyRead();
    DisposeTavrimelConnectRunMgr();
    if (!readThroughout) {
        error = QStringLiteral("the library lost its topology while the refreshes were timed");
        return false;
    }
    out << count << " lights:" << Qt::endl
        << "  refresh:             " << spread(refresh, QStringLiteral("ms")) << Qt::endl
        << "  deviceMutex held:    " << spread(hold, QStringLiteral("ms")) << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Key files of System V blocks live in the temporary folder that every IPC namespace shares.
    QTemporaryDir tempDir;
    if (!tempDir.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return 1;
    QCoreApplication app(argc, argv);
    if (!KivTest::insideTestLan()) {
        QTextStream(stderr) << "bench_kivappdaemonconnectrunmgr_net: run it inside the test LAN (scripts/testlan.sh)"
                            << Qt::endl;
        return 1;
    }
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    out << "hardware threads: " << QThread::idealThreadCount() << "; one refresh per sample on the test's thread"
        << Qt::endl;
    const std::vector<int> sizes = small ? std::vector<int>{10, 50} : std::vector<int>{10, 50, 250};
    for (const int count : sizes) {
        QString error;
        if (!benchBridge(count, small ? 20 : 200, error)) {
            QTextStream(stderr) << "bench_kivappdaemonconnectrunmgr_net: " << error << Qt::endl;
            return 1;
        }
    }
    return 0;
}
