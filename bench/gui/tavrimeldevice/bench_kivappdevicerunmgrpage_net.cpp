// The My Lights panel over the daemon bridge in the test LAN with 250 registered simulated lights
// (20 with --small): the first fill of a new panel until it is shown, a refresh that finds nothing
// new, and a refresh after one light changed (its model's signal delivered and its tile redrawn).
//   scripts/testlan.sh BUILD/bin/bench_kivappdevicerunmgrpage_net [--small]

#include "daemonhost.h"
#include "kivdaemonconnectlib.h"
#include "lightpeer.h"
#include "lightsimulator.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace TavrimelApp;

namespace {

QTextStream out(stdout);

QString spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) { return values[std::min(values.size() - 1, size_t(q * double(values.size())))]; };
    return QStringLiteral("median %1 ms, spread %2 .. %3 ms over %4 samples")
        .arg(at(0.5), 0, 'f', 3)
        .arg(values.front(), 0, 'f', 3)
        .arg(values.back(), 0, 'f', 3)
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

QList<TavrimelDeviceAppInfo *> listed(bool onlyRegistered)
{
    QList<TavrimelDeviceAppInfo *> models;
    GetTavrimelDeviceAppInfoList(models, onlyRegistered);
    return models;
}

// Lights, the daemon host and a ready bridge that has registered every light the way the
// discovery dialog does.
class RegisteredFleet
{
public:
    ~RegisteredFleet()
    {
        DisposeTavrimelConnectRunMgr();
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
        if (!lights.start({QStringLiteral("--lights"), QString::number(count), QStringLiteral("--first"), first}, QString(),
                          120000)) {
            error = lights.lastError();
            return false;
        }
        if (!host.start(home.path())) {
            error = host.lastError();
            return false;
        }
        InitTavrimelConnectRunMgr();
        KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
        if (!waitUntil([&] { return bridge->beginDiscover(30) && listed(false).size() == count; }, 240000)) {
            error = QStringLiteral("%1 of %2 lights found").arg(listed(false).size()).arg(count);
            return false;
        }
        for (TavrimelDeviceAppInfo *light : listed(false))
            light->setRegistered(true);
        const auto ready = [count] {
            const QList<TavrimelDeviceAppInfo *> models = listed(true);
            return models.size() == count
                   && std::all_of(models.cbegin(), models.cend(), [](const TavrimelDeviceAppInfo *m) { return m->isConnected(); });
        };
        if (!waitUntil(ready, 240000)) {
            error = QStringLiteral("%1 of %2 lights registered").arg(listed(true).size()).arg(count);
            return false;
        }
        // From here the test's thread alone changes the models.
        bridge->stop();
        return true;
    }

private:
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    KivTest::DaemonHost host;
};

std::unique_ptr<KivAppDeviceRunMgrPage> newPanel()
{
    auto panel = std::make_unique<KivAppDeviceRunMgrPage>();
    panel->resize(430, 900);
    return panel;
}

bool benchPanel(int count, int samples, QString &error)
{
    RegisteredFleet fleet;
    if (!fleet.start(count, error))
        return false;

    std::vector<double> firstFill;
    for (int i = 0; i < std::max(3, samples / 20); ++i) {
        std::unique_ptr<KivAppDeviceRunMgrPage> panel = newPanel();
        QElapsedTimer clock;
        clock.start();
        panel->initUI();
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
        << "  first fill:          " << spread(firstFill) << Qt::endl
        << "  steady refresh:      " << spread(steady) << Qt::endl
        << "  one light changed:   " << spread(oneChanged) << Qt::endl;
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
