// The My Lights panel over the daemon bridge in the test LAN with 250 registered simulated lights
// (20 with --small): the first fill of a new panel until it is shown, a refresh that finds nothing
// new, and a refresh after one light changed (its model's signal delivered and its tile redrawn).
//   scripts/testlan.sh BUILD/bin/bench_kivappdevicerunmgrpage_net [--small]

#include "kivdaemonconnectlib.h"
#include "lightfleet.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QApplication>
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

QList<TavrimelDeviceAppInfo *> listed()
{
    QList<TavrimelDeviceAppInfo *> models;
    GetTavrimelDeviceAppInfoList(models, true);
    return models;
}

// The bridge of this process once it shows every light of the fleet on-line, with its thread
// stopped: from there the benchmark's thread alone changes the models.
bool startBridge(int count, QString &error)
{
    InitTavrimelConnectRunMgr();
    const auto ready = [count] {
        const QList<TavrimelDeviceAppInfo *> models = listed();
        return IsTavrimelConnectRunMgrReady() && models.size() == count
               && std::all_of(models.cbegin(), models.cend(), [](const TavrimelDeviceAppInfo *m) { return m->isConnected(); });
    };
    if (!waitUntil(ready, 240000)) {
        error = QStringLiteral("the bridge shows %1 of %2 lights").arg(listed().size()).arg(count);
        return false;
    }
    GetTavrimelConnectRunMgr()->stop();
    return true;
}

// Ends the bridge before the fleet's host goes.
struct BridgeGuard
{
    ~BridgeGuard() { DisposeTavrimelConnectRunMgr(); }
};

std::unique_ptr<KivAppDeviceRunMgrPage> newPanel()
{
    auto panel = std::make_unique<KivAppDeviceRunMgrPage>();
    panel->resize(430, 900);
    return panel;
}

bool benchPanel(int count, int samples, QString &error)
{
    Fleet fleet;
    if (!fleet.start(count, error))
        return false;
    BridgeGuard bridgeGuard;
    if (!startBridge(count, error))
        return false;

    std::vector<double> built;
    std::vector<double> firstFill;
    for (int i = 0; i < std::max(3, samples / 20); ++i) {
        std::unique_ptr<KivAppDeviceRunMgrPage> panel = newPanel();
        QElapsedTimer clock;
        clock.start();
        panel->initUI();
        built.push_back(clock.nsecsElapsed() / 1e6);
        panel->show();
        QCoreApplication::processEvents();
        firstFill.push_back(clock.nsecsElapsed() / 1e6);
        if (panel->tiles().size() != count) {
            error = QStringLiteral("the panel shows %1 of %2 lights").arg(panel->tiles().size()).arg(count);
            return false;
        }
    }

    std::unique_ptr<KivAppDeviceRunMgrPage> panel = newPanel();
    panel->initUI();
    panel->show();
    QCoreApplication::processEvents();
    // The names are fitted once the tiles have their width.
    panel->updateTavrimelInfos();
    std::vector<double> steady;
    for (int i = 0; i < samples; ++i) {
        QElapsedTimer clock;
        clock.start();
        panel->updateTavrimelInfos();
        steady.push_back(clock.nsecsElapsed() / 1e6);
    }

    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    std::vector<double> oneChanged;
    for (int i = 0; i < samples; ++i) {
        std::list<Tavrimel::TavrimelInfo> topology;
        KivDaemonConnectLib::GetTavrimelTopology(topology);
        auto changed = std::next(topology.begin(), i % static_cast<int>(topology.size()));
        changed->getActionInfo(0)->setBright(static_cast<uint8_t>(i % 2 ? 30 : 70));
        bridge->applyTopology(std::move(topology));
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::sendPostedEvents();
        panel->updateTavrimelInfos();
        oneChanged.push_back(clock.nsecsElapsed() / 1e6);
    }

    out << count << " registered lights:" << Qt::endl
        << "  first fill, built:   " << spread(built, QStringLiteral("ms")) << Qt::endl
        << "  first fill, shown:   " << spread(firstFill, QStringLiteral("ms")) << Qt::endl
        << "  steady refresh:      " << spread(steady, QStringLiteral("ms")) << Qt::endl
        << "  one light changed:   " << spread(oneChanged, QStringLiteral("ms")) << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Key files of System V blocks live in the temporary folder that every IPC namespace shares.
    QTemporaryDir tempDir;
    if (!tempDir.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return 1;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!KivTest::insideTestLan()) {
        QTextStream(stderr) << "bench_kivappdevicerunmgrpage_net: run it inside the test LAN (scripts/testlan.sh)" << Qt::endl;
        return 1;
    }
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const int count = small ? 20 : 250;
    out << "hardware threads: " << QThread::idealThreadCount() << "; panel work on the GUI thread, bridge thread stopped"
        << Qt::endl;
    QString error;
    if (!benchPanel(count, small ? 20 : 200, error)) {
        QTextStream(stderr) << "bench_kivappdevicerunmgrpage_net: " << error << Qt::endl;
        return 1;
    }
    return 0;
}
