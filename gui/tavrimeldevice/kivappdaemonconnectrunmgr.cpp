/*
 * Runs a worker thread that polls the daemon library: a pass checks liveness, reads the topology
 * and merges it into the light models under deviceMutex. Other threads look models up under the
 * same mutex, while control commands go straight to the library without it. The free functions at
 * the end manage the process's single bridge: Init opens the library before starting the thread,
 * and Dispose tells the thread to stop before closing the library. A disposed bridge is parked
 * rather than freed, because readers keep raw model pointers after the lock is released.
 */
#include "kivappdaemonconnectrunmgr.h"

#include "ikivdeviceapphost.h"
#include "kivappcommon/ikivdevicelist.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivdevicelookup.h"
#include "kivdaemonconnectlib.h"
#include "kivqtlogger.h"
#include "tavrimeldeviceappinfo.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <utility>
#include <memory>
#include <unordered_map>
#include <vector>

namespace TavrimelApp {

using namespace Tavrimel;
namespace Connect = KivDaemonConnectLib;

namespace {

constexpr unsigned long kReopenPauseMs = 20;

// The live bridge, and the last disposed one, kept until the next bridge is made.
struct BridgeSlot
{
    // Init and Dispose, one at a time; never held while a bridge or the library ends (joins).
    QMutex lifecycleMutex;
    QWaitCondition disposed;    // disposing went false
    bool disposing = false;     // guarded by lifecycleMutex
    // Atomic, so readers fetch the bridge without taking lifecycleMutex and are not held up by a
    // Dispose under way.
    std::atomic<KivAppDaemonConnectRunMgr *> current{nullptr};
    std::unique_ptr<KivAppDaemonConnectRunMgr> retired;
};

// Caller holds the slot's lifecycleMutex.
void waitUntilDisposed(BridgeSlot &slot)
{
    // The wait gives up lifecycleMutex while it sleeps, which lets the disposing thread relock it
    // and clear the flag. The loop tests again because a wake-up alone does not prove that the
    // flag is false.
    while (slot.disposing)
        slot.disposed.wait(&slot.lifecycleMutex);
}

BridgeSlot &bridgeSlot()
{
    static BridgeSlot slot;
    return slot;
}

std::string lightIdText(const QString &lightId) { return lightId.toStdString(); }

QString number(long long value) { return QString::number(value); }

// "command [light:id] [key:value] ...", at info level.
void logCommand(const char *command, const QString &lightId,
                std::initializer_list<std::pair<const char *, QString>> values)
{
    // Leaves before any text is built when there is no logger.
    if (!GetLoggerInstance())
        return;
    QString text = QStringLiteral("%1 [light:%2]").arg(QLatin1String(command), lightId);
    for (const auto &value : values)
        text += QStringLiteral(" [%1:%2]").arg(QLatin1String(value.first), value.second);
    KIV_LOG_INFO(text);
}

} // namespace

KivAppDaemonConnectRunMgr::KivAppDaemonConnectRunMgr(IKivDeviceAppHost *host_, LivenessCheck livenessCheck_)
    : host(host_),
      livenessCheck(livenessCheck_ ? std::move(livenessCheck_) : LivenessCheck(&Connect::Check_DaemonConnectState))
{
    setObjectName(QStringLiteral("KivAppDaemonConnectRunMgr"));
}

KivAppDaemonConnectRunMgr::~KivAppDaemonConnectRunMgr()
{
    // The refresh uses the models: the worker must have ended before they go.
    shutdown();
    stopAndJoin();
    for (int i = deviceAppInfoList.size() - 1; i >= 0; --i)
        delete deviceAppInfoList.at(i);
}

void KivAppDaemonConnectRunMgr::shutdown()
{
    {
        // Sharing reopenMutex with recoverLiveness() leaves two outcomes: a re-opening finishes
        // before the flag is set, or it sees the flag and is skipped. A Dispose that closes the
        // library after this call is therefore not undone by a late Init on the worker.
        QMutexLocker locker(&reopenMutex);
        shuttingDown = true;
    }
    stop();
}

void KivAppDaemonConnectRunMgr::onRunningElapsed(int *sleepMs)
{
    refreshTopology();
    // A ready bridge sleeps through the passes between its refreshes.
    *sleepMs = ready.load() ? PassMs * PassesPerReadyRefresh : PassMs;
}

void KivAppDaemonConnectRunMgr::refreshTopology()
{
    if (!livenessCheck()) {
        KIV_LOG_ERROR(QStringLiteral("KivAppDaemonConnectRunMgr Check_DaemonConnectState Fatal"));
        // Failures one to six find counts 0 to 5 and re-create the library. From the seventh on
        // the count stays at 6, so further failures raise the crash notice and attempt no
        // recovery.
        if (checkFailCount >= LivenessRecoveries) {
            KIV_LOG_ERROR(QStringLiteral("KivDaemonConnectLib Check_DaemonConnectState Fatal, noticeCrashRpt"));
            if (IKivDeviceAppHost *const appHost = appDeviceHostOr(host))
                appHost->noticeCrashRpt(CrashCodeLiveness);
            else
                KIV_LOG_WARN(QStringLiteral("no device host: crash notice [%1] skipped").arg(CrashCodeLiveness));
            return;
        }
        // True for counts 2 and 5, so the third and sixth failures in a row also ask for a service
        // restart before the library is re-created.
        if (checkFailCount % 3 == 2) {
            KIV_LOG_ERROR(QStringLiteral("KivDaemonConnectLib Check_DaemonConnectState Fatal, restart service"));
            if (IKivDeviceAppHost *const appHost = appDeviceHostOr(host))
                appHost->restartDaemonService();
            else
                KIV_LOG_WARN(QStringLiteral("no device host: daemon service restart skipped"));
        }
        ++checkFailCount;
        recoverLiveness();
        return;
    }
    // One good check clears the count, so only failures in a row add up to a crash notice.
    checkFailCount = 0;

    // Without a connection, or when the read below fails, the models keep their last state and the
    // pass does not count as an empty topology. An outage thus neither marks lights as gone nor
    // makes the bridge ready.
    if (!Connect::isKivDaemonConnecting()) {
        KIV_LOG_WARN(QStringLiteral("KivDaemonConnectRunMgr GetTavrimelTopology failed: kivdaemon is not connecting"));
        return;
    }
    std::list<TavrimelInfo> topology;
    if (!Connect::GetTavrimelTopology(topology)) {
        KIV_LOG_WARN(QStringLiteral("KivDaemonConnectRunMgr GetTavrimelTopology failed"));
        return;
    }
    KIV_LOG_DEBUG(QStringLiteral("KivDaemonConnectRunMgr GetTavrimelTopology count : %1").arg(topology.size()));
    applyTopology(std::move(topology));
    // Called once applyTopology() has released deviceMutex, so readers are not kept waiting by
    // this library query.
    tellUnsavedLights();
}

QString KivAppDaemonConnectRunMgr::unsavedLightsMessage(const QString &file)
{
    return tr("Your changes to the lights could not be saved in %1: the disk is full or cannot be written. "
              "They are saved once it can be written again, and lost if the suite stops before.")
        .arg(getLeftToRightText(file));
}

void KivAppDaemonConnectRunMgr::tellUnsavedLights()
{
    std::string file;
    // Empty text stands for a cache with no failed save. Comparing it with what was told last
    // reports a lasting failure once, and reports again when the file changes or the saving
    // recovers.
    const QString unsaved = Connect::GetUnsavedLightCache(file) ? QString::fromStdString(file) : QString();
    if (unsaved == toldUnsavedCache)
        return;
    toldUnsavedCache = unsaved;
    if (unsaved.isEmpty()) {
        KIV_LOG_INFO(QStringLiteral("the daemon saved its light cache again"));
        return;
    }
    KIV_LOG_ERROR(QStringLiteral("the daemon could not save its light cache [%1]").arg(unsaved));
    IKivDeviceAppHost *const toastHost = appDeviceHostOr(host);
    if (!toastHost)
        return;
    // Toasts are widgets: shown on the host's (the program's) thread, and dropped with the host.
    const QString message = unsavedLightsMessage(unsaved);
    QMetaObject::invokeMethod(
        toastHost,
        [toastHost, message] { toastHost->showAppToast(message, AppToastWarning, UnsavedLightsToastSeconds); },
        Qt::QueuedConnection);
}

// The re-created library no longer publishes discovery windows: only a new bridge opens it so.
void KivAppDaemonConnectRunMgr::recoverLiveness()
{
    // Closing and pausing happen outside reopenMutex, so shutdown() can set its flag meanwhile
    // without waiting for them. The lock covers only the test of the flag together with the
    // re-opening.
    Connect::Dispose_KivDaemonConnect();
    QThread::msleep(kReopenPauseMs);
    QMutexLocker locker(&reopenMutex);
    if (!shuttingDown)
        Connect::Init_KivDaemonConnect(false);
}

void KivAppDaemonConnectRunMgr::applyTopology(std::list<TavrimelInfo> topology)
{
    // The records of each light id in topology order: a topology of many lights (forged replies
    // among them) is matched in one pass, not one search per model, while the lock is held.
    std::unordered_map<std::string, std::deque<std::list<TavrimelInfo>::iterator>> records;
    // Erasing a std::list element leaves iterators to the others valid, so the ones stored here
    // survive the erasures below.
    for (auto record = topology.begin(); record != topology.end(); ++record)
        records[record->getDid()].push_back(record);
    QMutexLocker locker(&deviceMutex);
    // From the last model to the first, each takes the first record with its light id.
    for (int i = deviceAppInfoList.size() - 1; i >= 0; --i) {
        TavrimelDeviceAppInfo *model = deviceAppInfoList.at(i);
        const auto found = records.find(model->deviceIdText());
        if (found == records.end() || found->second.empty()) {
            // The model stays in the list, so pointers to it remain valid and findDeviceAppInfo()
            // still finds it, while getDeviceAppInfoList() leaves it out.
            model->setInTopology(false);
            continue;
        }
        model->updateFromInfo(*found->second.front());
        // The update above must come first because it reads this record, and the pop must come
        // last because the queue's front holds the iterator being erased.
        topology.erase(found->second.front());
        found->second.pop_front();
    }
    // Only records that no model took are left. With one model for A and the records A, A, B, the
    // model takes the first A, and the second A and B get new models.
    for (const TavrimelInfo &info : topology)
        deviceAppInfoList.append(new TavrimelDeviceAppInfo(info, nullptr, host));
    dropUnregisteredModels();

    // Readiness is not withdrawn again: a bridge stays ready even if later topologies are empty.
    if (ready.load())
        return;
    // A single model is enough to be ready at once. Without any, six empty refreshes raise the
    // count from 0 to 6 and the seventh makes the bridge ready.
    if (!deviceAppInfoList.isEmpty() || emptyTopologyCount >= EmptyRefreshesBeforeReady) {
        // Logged first: whoever sees the bridge ready finds its line.
        KIV_LOG_WARN(QStringLiteral("KivDaemonConnectRunMgr [Ready]"));
        ready.store(true);
    } else {
        ++emptyTopologyCount;
    }
}

void KivAppDaemonConnectRunMgr::dropUnregisteredModels()
{
    const auto neverRegistered = [](const TavrimelDeviceAppInfo *model) { return !model->wasEverRegistered(); };
    const auto unregistered = std::count_if(deviceAppInfoList.cbegin(), deviceAppInfoList.cend(), neverRegistered);
    if (unregistered <= MaxUnregisteredModels)
        return;
    // Shared ownership lets the posted lambda be copied although the vector holds unique_ptrs. If
    // nothing is posted, the models are freed when this function returns.
    auto dropped = std::make_shared<std::vector<std::unique_ptr<TavrimelDeviceAppInfo>>>();
    // With 1030 such models the excess is 6, and the six oldest outside the topology go. If only
    // two of them are outside it, just those two go and 1028 stay, so the limit can be exceeded
    // for a while.
    auto excess = unregistered - MaxUnregisteredModels;
    QList<TavrimelDeviceAppInfo *> kept;
    kept.reserve(deviceAppInfoList.size());
    // The list holds the models in the order they were made.
    for (TavrimelDeviceAppInfo *model : qAsConst(deviceAppInfoList)) {
        if (excess > 0 && neverRegistered(model) && !model->isInTopology()) {
            dropped->emplace_back(model);
            --excess;
        } else {
            kept.append(model);
        }
    }
    // The swap happens under the caller's lock, so no later lookup can hand out a model that is
    // waiting to be freed.
    deviceAppInfoList.swap(kept);
    if (dropped->empty())
        return;
    KIV_LOG_INFO(QStringLiteral("KivDaemonConnectRunMgr dropped %1 models of lights never registered (at most %2 kept)")
                     .arg(dropped->size())
                     .arg(MaxUnregisteredModels));
    // Without an application there is no program thread, and no reader.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [dropped] { dropped->clear(); }, Qt::QueuedConnection);
}

TavrimelDeviceAppInfo *KivAppDaemonConnectRunMgr::findDeviceAppInfo(const QString &lightId)
{
    const std::string id = lightIdText(lightId);
    QMutexLocker locker(&deviceMutex);
    // When several models share the id, the one made first is returned. The pointer is used after
    // the lock is gone and stays owned by the bridge.
    for (TavrimelDeviceAppInfo *model : qAsConst(deviceAppInfoList)) {
        if (model->hasDeviceId(id))
            return model;
    }
    return nullptr;
}

void KivAppDaemonConnectRunMgr::getDeviceAppInfoList(QList<TavrimelDeviceAppInfo *> &list, bool onlyRegistered)
{
    list.clear();
    QMutexLocker locker(&deviceMutex);
    for (TavrimelDeviceAppInfo *model : qAsConst(deviceAppInfoList)) {
        if (model->isInTopology() && (!onlyRegistered || model->isRegistered()))
            list.append(model);
    }
}

bool KivAppDaemonConnectRunMgr::beginDiscover(int seconds)
{
    return Connect::BeginTavrimelDiscover(seconds);
}

void KivAppDaemonConnectRunMgr::discoverDeviceByIP(const QString &address)
{
    // The temporary UTF-8 buffer lives until the end of this statement, so the pointer is valid
    // only during the call.
    Connect::DiscoverDeviceByIP(address.toUtf8().constData());
    KIV_LOG_WARN(QStringLiteral("discoverDeviceByIP:%1").arg(address));
}

bool KivAppDaemonConnectRunMgr::setLightName(const QString &lightId, const QString &name, QString &message)
{
    if (name.isEmpty()) {
        message = tr("The light name cannot be empty");
        return false;
    }
    // The size counts UTF-16 units, not characters or UTF-8 bytes: 99 units pass, 100 are refused,
    // and a character outside the basic plane counts as two.
    if (name.size() >= MaxLightNameLength) {
        message = tr("The length of light name must be less than 100");
        return false;
    }
    // No result is read back, so true means that the name passed both checks and was handed to the
    // library, not that the light has taken it.
    Connect::SetName(lightIdText(lightId), name.toUtf8().constData());
    message = tr("set light name succeed");
    return true;
}

void KivAppDaemonConnectRunMgr::setPower(const QString &lightId, ETAVRIMEL_LIGHTTYPE lightType, bool on,
                                         ETAVRIMEL_EFFECT effect, int duration)
{
    Connect::SetPower(lightIdText(lightId), lightType, on, effect, duration);
    logCommand("setPower", lightId,
               {{"power_on", number(on)}, {"effect", number(effect)}, {"duration", number(duration)},
                {"isBgCmd", number(lightType)}});
}

void KivAppDaemonConnectRunMgr::setBright(const QString &lightId, ETAVRIMEL_LIGHTTYPE lightType, uint8_t bright,
                                          ETAVRIMEL_EFFECT effect, int duration)
{
    // The library takes the byte itself; the log line widens it to an integer, so 200 is printed
    // as a number and not as a character.
    Connect::SetBright(lightIdText(lightId), lightType, bright, effect, duration);
    logCommand("setBright", lightId,
               {{"bright", number(bright)}, {"effect", number(effect)}, {"duration", number(duration)},
                {"isBgCmd", number(lightType)}});
}

void KivAppDaemonConnectRunMgr::setColorRgb(const QString &lightId, ETAVRIMEL_LIGHTTYPE lightType, uint32_t rgb,
                                            ETAVRIMEL_EFFECT effect, int duration)
{
    Connect::SetRgbColor(lightIdText(lightId), lightType, rgb, effect, duration);
    // The colour is logged in decimal: 0xFF0000 appears as 16711680.
    logCommand("setColorRgb", lightId,
               {{"rgb", number(rgb)}, {"effect", number(effect)}, {"duration", number(duration)},
                {"isBgCmd", number(lightType)}});
}

void KivAppDaemonConnectRunMgr::setColorTemprature(const QString &lightId, ETAVRIMEL_LIGHTTYPE lightType,
                                                   uint32_t ct, ETAVRIMEL_EFFECT effect, int duration)
{
    Connect::SetColorTemprature(lightIdText(lightId), lightType, ct, effect, duration);
    logCommand("setColorTemprature", lightId,
               {{"ct", number(ct)}, {"effect", number(effect)}, {"duration", number(duration)},
                {"isBgCmd", number(lightType)}});
}

void KivAppDaemonConnectRunMgr::setScene_ColorRgb(const QString &lightId, ETAVRIMEL_LIGHTTYPE lightType,
                                                  uint32_t rgb, uint8_t bright, ETAVRIMEL_EFFECT effect, int duration)
{
    Connect::SetSceneRgbColor(lightIdText(lightId), lightType, rgb, bright, effect, duration);
    logCommand("setScene_ColorRgb", lightId,
               {{"rgb", number(rgb)}, {"bright", number(bright)}, {"effect", number(effect)},
                {"duration", number(duration)}, {"isBgCmd", number(lightType)}});
}

void KivAppDaemonConnectRunMgr::setScene_ColorTemprature(const QString &lightId, ETAVRIMEL_LIGHTTYPE lightType,
                                                         uint32_t ct, uint8_t bright, ETAVRIMEL_EFFECT effect,
                                                         int duration)
{
    Connect::SetSceneColorTemprature(lightIdText(lightId), lightType, ct, bright, effect, duration);
    logCommand("setScene_ColorTemprature", lightId,
               {{"ct", number(ct)}, {"bright", number(bright)}, {"effect", number(effect)},
                {"duration", number(duration)}, {"isBgCmd", number(lightType)}});
}

void KivAppDaemonConnectRunMgr::setSceneColorFlow(const QString &lightId, ETAVRIMEL_LIGHTTYPE lightType,
                                                  const TavrimelCfInfo &flow)
{
    Connect::SetSceneColorFlow(lightIdText(lightId), lightType, flow);
    // The flow's contents are left out of the log; only the light and its type are written.
    logCommand("setSceneColorFlow", lightId, {{"isBgCmd", number(lightType)}});
}

void KivAppDaemonConnectRunMgr::setDeviceIP(const QString &lightId, const QString &address)
{
    Connect::SetIP(lightIdText(lightId), address.toUtf8().constData());
    logCommand("setDeviceIP", lightId, {{"ip", address}});
}

void KivAppDaemonConnectRunMgr::setAllowCtrlFlag(const QString &lightId, int flags)
{
    Connect::SetAllowCtrlFlag(lightIdText(lightId), flags);
    logCommand("setAllowCtrlFlag", lightId, {{"allowCtrlFlag", number(flags)}});
}

void KivAppDaemonConnectRunMgr::setRegisteredFlag(const QString &lightId, bool registered)
{
    Connect::SetRegisteredFlag(lightIdText(lightId), registered);
    logCommand("setRegisteredFlag", lightId, {{"flag", number(registered)}});
}

void InitTavrimelConnectRunMgr(IKivDeviceAppHost *host, KivAppDaemonConnectRunMgr::LivenessCheck livenessCheck)
{
    BridgeSlot &slot = bridgeSlot();
    QMutexLocker locker(&slot.lifecycleMutex);
    // Dispose releases the mutex while it closes the library. Without this wait a new bridge could
    // open the library just before that pending close shuts it again.
    waitUntilDisposed(slot);
    // A live bridge is kept as it is, and both arguments are then ignored.
    if (slot.current.load())
        return;
    // The selection pages of the widget kit read the lights through the bridge from now on.
    setAppDeviceList(bridgeDeviceList());
    // The retired bridge stays: a reader may still hold its models (a wake makes the new bridge
    // right after the sleep retired the old one). The next Dispose frees it.
    auto *bridge = new KivAppDaemonConnectRunMgr(host, std::move(livenessCheck));
    // Opened first, so the bridge's first pass finds the library's worker.
    Connect::Init_KivDaemonConnect(true);
    // Published before the thread starts, so the global getter already finds the bridge during its
    // first pass.
    slot.current.store(bridge);
    bridge->start(QThread::InheritPriority);
}

void DisposeTavrimelConnectRunMgr()
{
    BridgeSlot &slot = bridgeSlot();
    // The bridge retired before this one; declared first: deleted (its end joins its worker)
    // after the unlock.
    std::unique_ptr<KivAppDaemonConnectRunMgr> older;
    QMutexLocker locker(&slot.lifecycleMutex);
    waitUntilDisposed(slot);
    // From here readers get null, and a second Dispose finds nothing to do and returns.
    KivAppDaemonConnectRunMgr *bridge = slot.current.exchange(nullptr);
    if (!bridge)
        return;
    // The flag holds back other Init and Dispose calls while the mutex is open for the slow
    // shutdown and close.
    slot.disposing = true;
    locker.unlock();
    // Comes before the close, so that a liveness recovery on the worker cannot open the library
    // again afterwards.
    bridge->shutdown();
    Connect::Dispose_KivDaemonConnect();
    locker.relock();
    // If bridge A was retired earlier and B is disposed now, B takes the retired place and A moves
    // to the local pointer to be freed.
    older = std::exchange(slot.retired, std::unique_ptr<KivAppDaemonConnectRunMgr>(bridge));
    slot.disposing = false;
    slot.disposed.wakeAll();
}

KivAppDaemonConnectRunMgr *GetTavrimelConnectRunMgr()
{
    return bridgeSlot().current.load();
}

bool IsTavrimelConnectRunMgrReady()
{
    // The pointer is loaded once, so the null test and the call use the same bridge even if a
    // Dispose clears the slot in between.
    const KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    return bridge && bridge->isReady();
}

void GetTavrimelDeviceAppInfoList(QList<TavrimelDeviceAppInfo *> &list, bool onlyRegistered)
{
    if (KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr())
        bridge->getDeviceAppInfoList(list, onlyRegistered);
}

} // namespace TavrimelApp
