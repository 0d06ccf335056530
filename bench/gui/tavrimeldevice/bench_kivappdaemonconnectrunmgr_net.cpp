// The daemon bridge in the test LAN with 10, 50 and 250 registered simulated lights: how long one
// refresh of the light models takes, and how long it holds the list's mutex (the time a page
// waits at most for the light list).
//   scripts/testlan.sh BUILD/bin/bench_kivappdaemonconnectrunmgr_net [--small]

#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "kivdaemonconnectlib.h"
#include "lightfleet.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

using namespace KivBench;
using namespace TavrimelApp;

namespace {

QTextStream out(stdout);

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
