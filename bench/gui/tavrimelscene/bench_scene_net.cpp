// Scenes in the test LAN: how long applying a scene to every light holds the calling thread and
// how long until the last light has its datagram; how long the scene run manager takes to load.

#include "benchfigures.h"
#include "daemonhost.h"
#include "lightsimulator.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

using namespace TavrimelApp;

namespace {

// The scale of one run. It is filled by position in main, so the order of the fields matters.
struct Size
{
    int lights;
    int applyRuns;
    int scenes;
    int lightsPerScene;
    int loadRuns;
};

using KivBench::quantiles;

int fail(const QString &why)
{
    QTextStream(stderr) << "bench_scene_net: " << why << Qt::endl;
    return 1;
}

// Looks the light up afresh on each call. One the bridge does not know yet counts as not ready, so
// this can be polled from the start.
bool lightReady(const QString &did)
{
    const TavrimelDeviceAppInfo *light = GetTavrimelConnectRunMgr()->findDeviceAppInfo(did);
    return light && light->isRegistered() && light->isConnected();
}

// Needs the bridge to be initialised already. Each wait has its own limit of 60 seconds and runs
// the event loop, so the bridge's events are handled in between.
bool registerLights(const QStringList &dids)
{
    // Discovery is asked for only once the manager reports ready, and asked again until it is
    // accepted.
    if (!QTest::qWaitFor([]() { return IsTavrimelConnectRunMgrReady(); }, 60000)
        || !QTest::qWaitFor([]() { return GetTavrimelConnectRunMgr()->beginDiscover(120); }, 60000))
        return false;
    for (const QString &did : dids) {
        // Lights are awaited in list order, but one found early loses nothing: its turn comes at
        // once when the loop reaches it.
        if (!QTest::qWaitFor([&did]() { return GetTavrimelConnectRunMgr()->findDeviceAppInfo(did) != nullptr; }, 60000))
            return false;
        GetTavrimelConnectRunMgr()->findDeviceAppInfo(did)->setRegistered(true);
    }
    // The connections are awaited together, after every light has been registered, so one limit
    // covers them all rather than one for each light.
    return QTest::qWaitFor([&dids]() { return std::all_of(dids.begin(), dids.end(), lightReady); }, 60000);
}

// Builds a scene with one action per light, all with the same colour at brightness 80. Each action
// is handed over as a raw pointer and not touched here afterwards.
std::unique_ptr<TavrimelSceneInfo> colourScene(const QStringList &dids, uint32_t rgb)
{
    std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
    Tavrimel::TavrimelParamInfo param;
    param.setParam_rgb(rgb, 80);
    for (const QString &did : dids) {
        auto *action = new TavrimelSceneActionInfo;
        action->setParam(0, param);
        action->setDeviceId(did);
        scene->appendActionInfo(action);
    }
    return scene;
}

// CPU time of the calling thread in ms: what the work costs apart from waiting for a core, which
// other processes on a busy machine take turns with.
double threadCpuMs()
{
    // Only the difference of two readings on the same thread means anything. A reading of 1 s and
    // 500,000,000 ns gives 1500 ms.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The time the simulator wrote into the record, as milliseconds since the epoch, so that it can be
// set against the wall clock read before the call.
qint64 recordTimeMs(const QJsonObject &record)
{
    return QDateTime::fromString(record.value("time").toString(), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// Times the call itself and, separately, the arrival at the slowest light. Returns false when a
// light has no matching record within 20 seconds.
bool benchApply(KivTest::LightSimulator &lights, const QStringList &dids, int runs, QTextStream &out)
{
    std::vector<double> holds;
    std::vector<double> cpu;
    std::vector<double> lastDatagrams;
    for (int run = 0; run < runs; ++run) {
        // Each run has a colour of its own, so a late datagram of an earlier run cannot be taken
        // for this one. Run 3 sends 0x100003, which the message shows as 1048579.
        const uint32_t rgb = 0x100000u + uint32_t(run);
        const std::unique_ptr<TavrimelSceneInfo> scene = colourScene(dids, rgb);
        // Record counts are taken before the call, so that the search below starts behind
        // everything a light had received until then.
        std::vector<int> from;
        for (const QString &did : dids)
            from.push_back(lights.recordCount(did));
        // Two clocks: the wall clock can be compared with the times in the records, while the
        // elapsed timer measures the call without being moved by clock changes.
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer hold;
        const double cpuStart = threadCpuMs();
        hold.start();
        getTavrimelSceneRunMgr()->executeTavrimelScene(*scene);
        holds.push_back(hold.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
        // The comma at the end closes the number, so a longer number that begins with the same
        // digits does not match.
        const QString wanted = QStringLiteral("\"color\",%1,").arg(rgb);
        qint64 last = start;
        for (int i = 0; i < dids.size(); ++i) {
            // Waiting for the lights one after another does not stretch the figure, since the
            // arrival time comes from the record and not from the moment this wait ends.
            const QJsonObject record = lights.waitForRecord(
                dids.at(i),
                [&wanted](const QJsonObject &r) { return r.value("message").toString().contains(wanted); },
                from[size_t(i)], 20000);
            if (record.isEmpty())
                return false;
            last = std::max(last, recordTimeMs(record));
        }
        lastDatagrams.push_back(double(last - start));
    }
    out << "executeTavrimelScene, " << dids.size() << " lights: call holds its thread "
        << quantiles(holds, QStringLiteral("ms"), 3) << "; thread CPU " << quantiles(cpu, QStringLiteral("ms"), 3)
        << Qt::endl;
    out << "executeTavrimelScene, " << dids.size() << " lights: last datagram at the lights after "
        << quantiles(lastDatagrams, QStringLiteral("ms"), 0) << Qt::endl;
    return true;
}

// Stores the scenes through the running manager, then times how long a new manager takes to come
// up with them. The manager must be initialised on entry, and one is live again after each round.
bool benchLoad(const QStringList &dids, const Size &size, QTextStream &out)
{
    // With fewer lights than lightsPerScene the list is simply shorter, and the output prints its
    // real length.
    const QStringList sceneLights = dids.mid(0, size.lightsPerScene);
    for (int i = 0; i < size.scenes; ++i) {
        std::unique_ptr<TavrimelSceneInfo> scene = colourScene(sceneLights, 0x200000u + uint32_t(i));
        scene->setName(QStringLiteral("Scene %1").arg(i));
        if (!getTavrimelSceneRunMgr()->appendTavrimelSceneInfo(*scene))
            return false;
    }
    std::vector<double> loads;
    std::vector<double> cpu;
    for (int run = 0; run < size.loadRuns; ++run) {
        // Disposing comes before the clocks start, so only the initialisation is measured.
        disposeTavrimelSceneRunMgr();
        QElapsedTimer clock;
        const double cpuStart = threadCpuMs();
        clock.start();
        initTavrimelSceneRunMgr();
        loads.push_back(clock.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
        // The count must match exactly: scenes lost on the way, or any present before the appends,
        // end the benchmark instead of giving a figure for another amount of work.
        if (getTavrimelSceneRunMgr()->getSceneCount() != size.scenes)
            return false;
    }
    out << "initTavrimelSceneRunMgr, " << size.scenes << " scenes x " << sceneLights.size()
        << " lights (GUI thread): " << quantiles(loads, QStringLiteral("ms"), 1) << "; thread CPU "
        << quantiles(cpu, QStringLiteral("ms"), 1) << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Key files of System V blocks live in the temporary folder that every IPC namespace shares.
    QTemporaryDir tempDir;
    // A data folder of its own gives the run an empty start. Both variables are set before the
    // application object and the managers exist.
    QTemporaryDir dataHome;
    if (!tempDir.isValid() || !dataHome.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit())
        || !qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit()))
        return fail(QStringLiteral("no temporary folder"));
    QCoreApplication app(argc, argv);
    if (!KivTest::insideTestLan())
        return fail(QStringLiteral("run it inside the test LAN (scripts/testlan.sh)"));
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const Size size = small ? Size{10, 5, 20, 10, 3} : Size{50, 50, 200, 30, 15};
    QTextStream out(stdout);
    out << "hardware threads: " << QThread::idealThreadCount() << Qt::endl;

    QTemporaryDir home;
    KivTest::LightSimulator lights;
    // The lights run before the host starts, so they are there to be found when discovery begins.
    if (!lights.start({"--lights", QString::number(size.lights)}))
        return fail(lights.lastError());
    QStringList dids;
    for (int i = 0; i < size.lights; ++i)
        dids << lights.describe(i).value("did").toString();
    KivTest::DaemonHost host;
    if (!host.start(home.path()))
        return fail(host.lastError());
    InitTavrimelConnectRunMgr();
    if (!registerLights(dids))
        return fail(QStringLiteral("the lights did not get ready"));
    initTavrimelSceneRunMgr();

    // A failed apply skips the load benchmark, but the result is kept so that the teardown below
    // runs either way.
    const bool ok = benchApply(lights, dids, size.applyRuns, out) && benchLoad(dids, size, out);
    // Teardown mirrors the setup: scene manager, bridge, host, and the lights last.
    disposeTavrimelSceneRunMgr();
    DisposeTavrimelConnectRunMgr();
    host.stop();
    lights.stop();
    return ok ? 0 : fail(QStringLiteral("a figure could not be taken"));
}
