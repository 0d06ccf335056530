/*
 * Exposes one process-wide run manager as plain functions. Init builds and starts it, and Dispose
 * takes it out of the gate and deletes it. In between, each export opens a use of the gate,
 * converts its standard C++ arguments to Qt types and forwards the call. Without a run manager the
 * control calls do nothing and the queries return false. The lifecycle mutex and the disposing
 * flag order Init and Dispose among themselves, while the gate alone protects the other exports.
 */
#include "kivdaemonconnectlib.h"

#include "kivdaemonconnectrunmgr.h"
#include "kivqtlogger.h"
#include "utility/qtusegate.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

namespace KivDaemonConnectLib {

using namespace Tavrimel;

namespace {

// A pass that took or has lasted this long counts as stalled: 1999 ms still reports a working
// connection, 2000 ms does not.
constexpr qint64 kStalledPassMs = 2000;

// The process's run manager. Exports hold a use while they touch it; Dispose takes it away
// and waits for the uses under way, so no export ever meets a deleted run manager.
struct RunMgrSlot
{
    // Init and Dispose, one at a time; never held while a run manager ends (a join and a flush).
    QMutex lifecycleMutex;
    QWaitCondition disposed;    // disposing went false
    bool disposing = false;     // guarded by lifecycleMutex
    KivQtCommonLib::QtUseGate<KivDaemonConnectRunMgr> gate;
    KivDaemonConnectSettings settings; // guarded by lifecycleMutex
};


// The local static is built on first use, and C++ makes that construction thread-safe, so exports
// may race to be the first caller.
RunMgrSlot &slot()
{
    static RunMgrSlot instance;
    return instance;
}

// Caller holds lifecycleMutex.
void waitUntilDisposed()
{
    // The wait releases lifecycleMutex while it sleeps, which lets Dispose lock it again and
    // finish. The loop is needed because wakeAll wakes every waiter: if two Dispose calls wait,
    // the first to wake sets the flag again and the second has to go on waiting.
    while (slot().disposing)
        slot().disposed.wait(&slot().lifecycleMutex);
}

// Holds a use of the run manager for as long as the object lives. Test it before dereferencing, as
// it is false when none is installed.
class RunMgrUse : public KivQtCommonLib::QtUseGate<KivDaemonConnectRunMgr>::Use
{
public:
    RunMgrUse() : Use(slot().gate) {}
    KivDaemonConnectRunMgr &operator*() const { return *operator->(); }
};

// Runs the call at once on the caller's thread, so the lambdas can capture arguments by reference.
// The use lasts until the call returns, which makes a concurrent Dispose wait for it. Without a
// run manager the call is skipped, and so are the conversions inside the lambda.
void withRunMgr(const std::function<void(KivDaemonConnectRunMgr &)> &call)
{
    RunMgrUse runMgr;
    if (runMgr)
        call(*runMgr);
}

QString did(const std::string &text) { return QString::fromStdString(text); }

// A null pointer becomes an empty string, so callers may pass null for a name or an address.
QString utf8(const char *text) { return text ? QString::fromUtf8(text) : QString(); }

QList<unsigned int> colorList(const unsigned int *colors, int count)
{
    QList<unsigned int> list;
    // A null array or a count of zero or less gives an empty list instead of a read out of bounds.
    if (!colors || count <= 0)
        return list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(colors[i]);
    return list;
}

// Keeps the first occurrence of each id in its original order: a, b, a becomes a, b. The search is
// linear, which suits short device lists.
QStringList uniqueDids(const std::list<std::string> &dids)
{
    QStringList list;
    for (const std::string &text : dids) {
        const QString id = QString::fromStdString(text);
        if (!list.contains(id))
            list.append(id);
    }
    return list;
}

} // namespace

bool Init_KivDaemonConnect(bool writeDiscoverState)
{
    QMutexLocker lifecycle(&slot().lifecycleMutex);
    KIV_LOG_INFO(QStringLiteral("Init_KivDaemonConnect"));
    waitUntilDisposed();
    // A repeated Init keeps the running manager and ignores the new writeDiscoverState; only a
    // Dispose in between makes it count.
    if (slot().gate.current())
        return true;
    auto *runMgr = new KivDaemonConnectRunMgr(writeDiscoverState, slot().settings);
    runMgr->start(QThread::InheritPriority);
    // Installed only after start, so an export never gets hold of a run manager that has not been
    // started.
    slot().gate.install(runMgr);
    return true;
}

// Stores the settings for the next run manager that Init builds, so call it before Init.
void setInitSettings(const KivDaemonConnectSettings &settings)
{
    QMutexLocker lifecycle(&slot().lifecycleMutex);
    slot().settings = settings;
}

void Dispose_KivDaemonConnect()
{
    QMutexLocker lifecycle(&slot().lifecycleMutex);
    waitUntilDisposed();
    // From here the flag, not the mutex, keeps Init and a second Dispose out. The mutex can then
    // be released for the slow deletion, and setInitSettings is not blocked meanwhile.
    slot().disposing = true;
    lifecycle.unlock();
    if (KivDaemonConnectRunMgr *runMgr = slot().gate.take()) {
        // Reached only if this call took a run manager; a Dispose without an Init skips to
        // clearing the flag.
        delete runMgr;
        slot().gate.endTake();
    }
    lifecycle.relock();
    slot().disposing = false;
    // Wakes the Init and Dispose calls held in waitUntilDisposed; they go on once this function
    // releases the mutex.
    slot().disposed.wakeAll();
    KIV_LOG_INFO(QStringLiteral("Dispose_KivDaemonConnect"));
}

bool Check_DaemonConnectState()
{
    RunMgrUse runMgr;
    return runMgr && runMgr->elapsedTimeLength() < kStalledPassMs;
}

bool isKivDaemonConnecting()
{
    RunMgrUse runMgr;
    return runMgr && runMgr->isConnecting();
}

bool BeginTavrimelDiscover(int seconds)
{
    RunMgrUse runMgr;
    return runMgr && runMgr->openDiscoverWindow(seconds);
}

bool GetTavrimelTopology(std::list<TavrimelInfo> &lights)
{
    RunMgrUse runMgr;
    QList<TavrimelInfo> topology;
    if (!runMgr || !runMgr->getTavrimelTopology(topology))
        return false;
    // Entries already in the caller's list stay, and on failure the list is not touched.
    lights.insert(lights.end(), topology.cbegin(), topology.cend());
    return true;
}

bool GetUnsavedLightCache(std::string &file)
{
    RunMgrUse runMgr;
    const QString unsaved = runMgr ? runMgr->unsavedLightCache() : QString();
    // Overwritten in every case: the caller's string ends up empty when nothing is unsaved or no
    // run manager exists.
    file = unsaved.toStdString();
    return !unsaved.isEmpty();
}

void SetPower(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType, bool on, ETAVRIMEL_EFFECT effect, int duration)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setPower(did(id), lightType, on, effect, duration); });
}

void SetBright(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType, unsigned char bright, ETAVRIMEL_EFFECT effect,
               int duration)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setBright(did(id), lightType, bright, effect, duration); });
}

void SetColorTemprature(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                        ETAVRIMEL_EFFECT effect, int duration)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setColorTemprature(did(id), lightType, ct, effect, duration); });
}

void SetRgbColor(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb, ETAVRIMEL_EFFECT effect,
                 int duration)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setRgbColor(did(id), lightType, rgb, effect, duration); });
}

void SetSceneRgbColor(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb, unsigned char bright,
                      ETAVRIMEL_EFFECT effect, int duration)
{
    withRunMgr(
        [&](KivDaemonConnectRunMgr &c) { c.setSceneRgbColor(did(id), lightType, rgb, bright, effect, duration); });
}

void SetSceneColorTemprature(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                             unsigned char bright, ETAVRIMEL_EFFECT effect, int duration)
{
    withRunMgr(
        [&](KivDaemonConnectRunMgr &c) { c.setSceneColorTemprature(did(id), lightType, ct, bright, effect, duration); });
}

void SetSceneColorFlow(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType, TavrimelCfInfo flow)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setSceneColorFlow(did(id), lightType, flow); });
}

void StartColorFlow(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType, TavrimelCfInfo flow)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.startColorFlow(did(id), lightType, flow); });
}

void StopColorFlow(const std::string &id, ETAVRIMEL_LIGHTTYPE lightType)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.stopColorFlow(did(id), lightType); });
}

void SetName(const std::string &id, const char *name)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setName(did(id), utf8(name)); });
}

void SetIP(const std::string &id, const char *address)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setIP(did(id), utf8(address)); });
}

void SetAllowCtrlFlag(const std::string &id, int flags)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setAllowCtrlFlag(did(id), flags); });
}

void SetRegisteredFlag(const std::string &id, bool registered)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setRegisteredFlag(did(id), registered); });
}

void DiscoverDeviceByIP(const char *address)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.discoverDeviceByIP(utf8(address)); });
}

void setSegmentRgbColor(const std::string &id, unsigned int *colors, int count)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.setSegmentRgbColor(did(id), colorList(colors, count)); });
}

void setSegmentRgbColorEX(const std::string &id, const std::list<std::pair<unsigned int, int>> &runs)
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) {
        QList<LedRun> list;
        for (const auto &run : runs)
            list.append(LedRun(run.first, run.second));
        c.setSegmentRgbColorEX(did(id), list);
    });
}

void setSegmentRgbColorEX(const std::string &id, unsigned int *colors, int count, int ledsPerColor)
{
    withRunMgr(
        [&](KivDaemonConnectRunMgr &c) { c.setSegmentRgbColorEX(did(id), colorList(colors, count), ledsPerColor); });
}

void setMusicData(const std::list<std::string> &dids, int syncTick, int level, unsigned char *spectrum, int count)
{
    if (dids.empty())
        return;
    withRunMgr([&](KivDaemonConnectRunMgr &c) {
        QList<unsigned char> bytes;
        // Without usable spectrum data the call still goes out, with the level and an empty list.
        if (spectrum && count > 0) {
            bytes.reserve(count);
            for (int i = 0; i < count; ++i)
                bytes.append(spectrum[i]);
        }
        c.setMusicData(uniqueDids(dids), syncTick, level, bytes);
    });
}

void activeFxMode(const std::map<std::string, std::list<st_kivFxModeParam>> &modes)
{
    // Nothing to address, so no request is made; the same holds for the empty lists in
    // setMusicData and deactiveFxMode.
    if (modes.empty())
        return;
    withRunMgr([&](KivDaemonConnectRunMgr &c) {
        QMap<QString, QList<st_kivFxModeParam>> map;
        for (const auto &entry : modes)
            map.insert(did(entry.first), QList<st_kivFxModeParam>(entry.second.cbegin(), entry.second.cend()));
        c.activeFxMode(map);
    });
}

void deactiveFxMode(const std::list<std::string> &dids)
{
    if (dids.empty())
        return;
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.deactiveFxMode(uniqueDids(dids)); });
}

void SendKivRequest_JsonValue(IKivDaemonRequestClient *client, const char *request, char (&key)[32])
{
    withRunMgr([&](KivDaemonConnectRunMgr &c) { c.sendKivRequest_JsonValue(client, request, key); });
}

void SendKivRequest_JsonValue(IKivDaemonRequestClient *client, const char *request)
{
    // The key is discarded here. A caller that must pair replies with its calls needs the overload
    // that returns it.
    char key[32];
    SendKivRequest_JsonValue(client, request, key);
}

} // namespace KivDaemonConnectLib
