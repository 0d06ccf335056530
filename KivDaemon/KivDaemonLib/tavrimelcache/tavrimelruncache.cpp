/*
 * Turns the answers to network light searches into running light sessions and keeps those sessions
 * in step with the saved light cache. Datagrams enter a queue from outside; the worker's pass
 * drains it, builds a session from each usable reply and then refreshes a known light, starts a
 * registered one or parks an unregistered one until someone registers it. The maps of live, parked
 * and removed lights share mapMutex, which the helpers that add, move or remove a light expect
 * their caller to hold. Removal has two steps: a light leaves the map under the lock and is
 * stopped later without it.
 */
#include "tavrimelruncache.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimeldiscovermsg.h"
#include "tavrimellocalcache.h"

#include <QMutexLocker>
#include <QNetworkInterface>

#include <algorithm>

namespace KivDaemonLib {

using Tavrimel::TavrimelInfo;

namespace {

// The process-wide run cache; the mutex orders its creation and deletion.
QMutex instanceMutex;
// Owned through this plain pointer: stopInstance() deletes the cache, and a later instance() call
// creates a fresh one.
TavrimelRunCache *runCacheInstance = nullptr;

} // namespace

TavrimelRunCache::TavrimelRunCache(const Timing &timing, const QString &discoverStateKey)
    : timing(timing),
      discoverStateMemory(std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(discoverStateKey)),
      localCache(std::make_unique<TavrimelLocalCache>())
{
    // Both timers must run before the worker's first pass, which reads their elapsed time to
    // decide on housekeeping and on closing the discover window.
    housekeepingTimer.start();
    discoverTimer.start();
    starters.setMaxThreadCount(qMax(1, timing.starterThreads));
    readOwnAddresses();
    // The interval comes before load() because the local cache takes it over at its first load.
    // Background saving comes last: later calls reach the local cache while mapMutex is held, and
    // a disk write on the calling thread would then block everyone who needs the light maps.
    localCache->setPersistInterval(timing.persistIntervalMs);
    localCache->load();
    localCache->saveInBackground();
}

TavrimelRunCache::~TavrimelRunCache()
{
    // The worker uses everything below; it must be gone first.
    stopAndJoin();
    // Parked sessions are held as raw pointers, so they have to be deleted explicitly; the live
    // lights are shared pointers and are stopped by clear().
    clearDiscoverLight();
    clearDiscoverTcpLight();
    clear();
    // Starts still queued find their lights stopped and do nothing.
    starters.waitForDone();
}

TavrimelRunCache *TavrimelRunCache::instance()
{
    // Creation and start both happen under the lock, so two threads asking first at the same time
    // get the same, already started cache.
    QMutexLocker locker(&instanceMutex);
    if (!runCacheInstance) {
        runCacheInstance = new TavrimelRunCache();
        runCacheInstance->start(QThread::InheritPriority);
    }
    return runCacheInstance;
}

// Replaces the current cache with one that uses the given timing. Pointers obtained from
// instance() before this call dangle afterwards, so callers must not hold on to them across it.
TavrimelRunCache *TavrimelRunCache::startInstance(const Timing &timing)
{
    stopInstance();
    auto *cache = new TavrimelRunCache(timing);
    cache->start(QThread::InheritPriority);
    QMutexLocker locker(&instanceMutex);
    runCacheInstance = cache;
    return cache;
}

void TavrimelRunCache::stopInstance()
{
    TavrimelRunCache *cache = nullptr;
    {
        // The pointer is swapped out under the lock but stopped and deleted after it, so other
        // threads don't wait for the shutdown. Of two concurrent calls, just one gets the pointer;
        // the other sees null and returns.
        QMutexLocker locker(&instanceMutex);
        std::swap(cache, runCacheInstance);
    }
    if (!cache)
        return;
    cache->stop();
    delete cache;
}

bool TavrimelRunCache::isValidLightIp(const QString &ip)
{
    QHostAddress address;
    if (!address.setAddress(ip.trimmed()))
        return false;
    return !address.isNull() && !address.isBroadcast() && !address.isMulticast() && !address.isLoopback()
           && !address.isSiteLocal();
}

void TavrimelRunCache::appendDiscoverMsg(const QByteArray &datagram, const QHostAddress &sender)
{
    QMutexLocker locker(&queueMutex);
    // A full queue drops the newest reply and keeps the waiting ones, which bounds memory when
    // replies arrive faster than the worker takes them. The queue has its own mutex, so the
    // receiver never waits for work on the light maps.
    if (discoverMsgQueue.size() >= maxQueuedReplies) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache appendDiscoverMsg dropped [%1]: queue full").arg(sender.toString()));
        return;
    }
    discoverMsgQueue.append(ReceivedReply{datagram, sender});
    // Unlocked before waking, so the worker doesn't wake up only to wait for this mutex.
    locker.unlock();
    wakeUp();
}

bool TavrimelRunCache::isDiscoverOpen() const { return discoverOpen; }

void TavrimelRunCache::onRunningElapsed(int *sleepMs)
{
    if (housekeepingTimer.elapsed() >= timing.housekeepingMs) {
        housekeepingTimer.restart();
        readOwnAddresses();
        readDiscoverState();
        checkCachedLights();
        checkKeepAlive();
    }
    // Done before the new replies are handled, so lights removed since the last pass no longer
    // count as unfinished moves in acceptAddressChange().
    stopRemovedLights();
    QList<ReceivedReply> replies;
    {
        // Swapping empties the queue in one short step; parsing and starting lights then run
        // without blocking appendDiscoverMsg().
        QMutexLocker locker(&queueMutex);
        replies.swap(discoverMsgQueue);
    }
    for (const ReceivedReply &reply : qAsConst(replies))
        takeInReply(reply);
    // Replies and removed lights wake the worker; otherwise it sleeps until the housekeeping.
    *sleepMs = int(qMax<qint64>(timing.passMs, timing.housekeepingMs - housekeepingTimer.elapsed()));
}

void TavrimelRunCache::readDiscoverState()
{
    QString text;
    QString error;
    const bool read = discoverStateMemory->getSharedMemory(text, error, true);
    // A failed or empty read doesn't close the window; it merely fails to prolong it, and the
    // timer below decides.
    if (!read || text.isEmpty()) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache read discoverState error : %1")
                         .arg(read ? QStringLiteral("memoryData is null") : error));
    } else if (KivQtCommonLib::parseIntValue(text.trimmed(), 0) > 0) {
        // Each positive reading restarts the timer, so the window closes discoverWindowMs after
        // the last positive reading, not after it opened. Parked lights are cleared only on the
        // change to open, so a repeated request doesn't lose those already found.
        discoverTimer.restart();
        if (!discoverOpen) {
            clearDiscoverLight();
            discoverOpen = true;
            KIV_LOG_WARN(QStringLiteral("TavrimelRunCache discover state change to [on]"));
            emit discoverWindowChanged();
        }
    }
    if (discoverTimer.elapsed() > timing.discoverWindowMs) {
        discoverTimer.restart();
        if (discoverOpen) {
            // Closing keeps the parked sessions: getLights() stops listing them, but
            // registeNewLight() can still take one until the next opening clears them.
            discoverOpen = false;
            KIV_LOG_WARN(QStringLiteral("TavrimelRunCache discover state change to [off]"));
            emit discoverWindowChanged();
        }
    }
}

// Repeated at each housekeeping because interfaces can gain or lose addresses while the process
// runs. Only the constructor and the worker touch the list, so it needs no lock.
void TavrimelRunCache::readOwnAddresses() { ownAddresses = QNetworkInterface::allAddresses(); }

void TavrimelRunCache::checkCachedLights()
{
    // Counts cachedCheckSteps calls before it acts on the next one. With 3 steps, the calls after
    // a reset count 1, 2 and 3, and the fourth searches for the missing lights.
    if (reconnectCounter < timing.cachedCheckSteps) {
        ++reconnectCounter;
        return;
    }
    reconnectCounter = 0;
    QList<TavrimelInfo> cached;
    localCache->getRegisteredLights(cached);
    QStringList probes;
    {
        QMutexLocker locker(&mapMutex);
        for (const TavrimelInfo &info : qAsConst(cached)) {
            if (!lights.contains(QString::fromStdString(info.getDid())))
                probes << reconnectLight(info);
        }
    }
    // Signals go out after mapMutex is released, since a directly connected slot runs inside the
    // emit and may call back into this cache.
    probeAddresses(probes);
}

void TavrimelRunCache::checkKeepAlive()
{
    // Works on a copy so that the session checks run without mapMutex. The shared pointers in it
    // keep each light alive even if another thread removes it meanwhile.
    const QMap<QString, Light> current = liveLights();
    QList<Light> quiet;
    for (const Light &light : current) {
        if (!light->checkState())
            quiet << light;
        else if (light->isRunning())
            light->tcp()->checkLightProp(!light->udp()->isAlreadyGetProp());
    }
    if (quiet.isEmpty())
        return;
    {
        QMutexLocker locker(&mapMutex);
        for (const Light &light : qAsConst(quiet)) {
            // Only the sessions checked here: the light may have been replaced meanwhile.
            if (lights.value(light->did()) != light)
                continue;
            KIV_LOG_WARN(QStringLiteral("remove tavrimel[%1 %2] because of keep alive timeout ")
                             .arg(light->did(), light->udp()->getName()));
            removeLight(light->did());
        }
    }
    stopRemovedLights();
}

std::unique_ptr<KivUdpLight> TavrimelRunCache::createKivUdpLight(const ReceivedReply &reply)
{
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(reply.datagram);
    // Datagrams that aren't replies are dropped without a log line.
    if (!msg.isReply())
        return nullptr;
    auto session = std::make_unique<KivUdpLight>();
    session->setTiming(timing.udp);
    QString error;
    if (!session->parseFromDiscoverMsg(msg, error) || !session->isSupportUdp(error)) {
        if (!error.isEmpty())
            KIV_LOG_WARN(QStringLiteral("createKivUdpLight[faild] : %1").arg(error));
        return nullptr;
    }
    // A reply naming another address than its sender could move or evict any light.
    const QHostAddress location(session->getIp());
    if (location.isNull() || !location.isEqual(reply.sender, QHostAddress::TolerantConversion)) {
        KIV_LOG_WARN(QStringLiteral("createKivUdpLight[faild] : reply from [%1] names location [%2]")
                         .arg(reply.sender.toString(), session->getIp()));
        return nullptr;
    }
    // The host itself, loopback or a group is no light: its sessions would talk to the host.
    const bool own = std::any_of(ownAddresses.cbegin(), ownAddresses.cend(), [&location](const QHostAddress &address) {
        return address.isEqual(location, QHostAddress::TolerantConversion);
    });
    if (own || !isValidLightIp(session->getIp())) {
        KIV_LOG_WARN(QStringLiteral("createKivUdpLight[faild] : location [%1] is no light address").arg(session->getIp()));
        return nullptr;
    }
    return session;
}

void TavrimelRunCache::takeInReply(const ReceivedReply &reply)
{
    std::unique_ptr<KivUdpLight> session = createKivUdpLight(reply);
    if (!session)
        return;
    Light added;
    {
        QMutexLocker locker(&mapMutex);
        // The lookup and the insertion share one lock, so registeNewLight() can't add the same
        // light in between. When this returns early, lights it has displaced are stopped by the
        // next pass, for which removeUdpLight() wakes the worker.
        if (isAlreadyFound(session.get()))
            return;
        if (localCache->isLightRegistered(session->getDid())) {
            KIV_LOG_DEBUG(QStringLiteral("onRunningElapsed registeNewLight"));
            added = appendLight(std::move(session));
        } else {
            appendDiscoverLight(std::move(session));
        }
    }
    // The sessions this reply displaced go first: a light that moved keeps its local ports.
    stopRemovedLights();
    // Starts nothing when the reply was merely parked, as the light is then null.
    startLight(added);
}

// Compares a reply with every live light and returns true when it needs no further handling. Say
// light A is at .5 and B at .6, and B now answers from .5: A is removed and its saved address
// emptied, B's old session is removed too, and false lets the caller add B again at .5.
bool TavrimelRunCache::isAlreadyFound(KivUdpLight *session)
{
    const QString did = session->getDid();
    const QString ip = session->getIp();
    bool found = false;
    // Iterates over a copy of the keys because removeLight() changes the map inside the loop.
    const QStringList ids = lights.keys();
    for (const QString &other : ids) {
        KivUdpLight *known = lights.value(other)->udp();
        const QString knownIp = known->getIp();
        if (other != did) {
            if (knownIp == ip) {
                KIV_LOG_DEBUG(QStringLiteral("find light[%1] ip is equal to[%2], need remove light").arg(other, ip));
                removeLight(other);
                localCache->setDeviceIP(other, QString());
            }
            continue;
        }
        // A changed port alone also counts as a move and goes through acceptAddressChange().
        if (knownIp == ip && known->getPort() == session->getPort()) {
            known->reviceKplMsg(false);
            TavrimelInfo announced;
            session->getLightInfo(announced);
            known->updateDiscoverInfo(announced);
            TavrimelInfo record;
            // Read back from the live session after the update, so the local cache stores that
            // session's state rather than the bare reply.
            known->getLightInfo(record);
            localCache->updateLightSupport(record);
            found = true;
        } else if (!acceptAddressChange(did, ip)) {
            // Dropped: the light stays where it is, and answers the next search from there.
            found = true;
        } else {
            KIV_LOG_WARN(QStringLiteral("isAlreadyFound light[%1], but the light ip changed[%2 to %3], remove light")
                             .arg(did, ip, knownIp));
            removeLight(did);
            localCache->setDeviceIP(did, QString());
        }
    }
    if (!found)
        KIV_LOG_INFO(QStringLiteral("not found light[%1]").arg(did));
    return found;
}

// Anyone on the network can answer for any light (the protocol has no secret): a light moves at
// most once a search period, and only once its last move has been carried out.
bool TavrimelRunCache::acceptAddressChange(const QString &did, const QString &ip)
{
    // Needs mapMutex held and `did` present in the live map, as the entry is used directly. A
    // light that isn't running yet, or whose earlier session still waits to be stopped, counts as
    // unfinished.
    const bool settling = !lights.value(did)->isRunning()
        || std::any_of(removedLights.cbegin(), removedLights.cend(), [&did](const Light &light) { return light->did() == did; });
    const auto last = addressChanges.constFind(did);
    if (settling || (last != addressChanges.constEnd() && !last->hasExpired(timing.addressChangeMs))) {
        KIV_LOG_DEBUG(QStringLiteral("isAlreadyFound light[%1] moves to [%2] too soon after its last move, reply dropped")
                          .arg(did, ip));
        return false;
    }
    // Stamped only when a move is accepted, so refused replies don't lengthen the wait. If
    // addressChangeMs were 60000, a reply 30 s after a move would be dropped and one after 61 s
    // accepted.
    addressChanges[did].start();
    return true;
}

TavrimelRunCache::Light TavrimelRunCache::appendLight(std::unique_ptr<KivUdpLight> session)
{
    const Light light = appendUdpLight(std::move(session));
    appendTcpLight(light);
    return light;
}

TavrimelRunCache::Light TavrimelRunCache::appendUdpLight(std::unique_ptr<KivUdpLight> session)
{
    if (!session)
        return nullptr;
    // Taken before the move: ownership passes to the light, but the session object itself stays
    // where it is, so this pointer remains usable.
    KivUdpLight *udp = session.get();
    const QString did = udp->getDid();
    KIV_LOG_WARN(QStringLiteral("find new tavrimel [id:%1][name:%2]").arg(did, udp->getName()));
    // Both sessions take their local ports from the internal id, so it comes first.
    localCache->appendLightLocalCache(udp);
    auto light = std::make_shared<TavrimelLightSessions>(std::move(session), timing.tcp);
    lights.insert(did, light);
    KIV_LOG_INFO(QStringLiteral("TavrimelRunCache::appendUdpLight [deviceId:%1]").arg(did));
    // Queued, so the handler runs from this object's event loop and not inside the sender's call.
    // It can therefore take mapMutex even if the session emits while a caller here holds it.
    connect(udp, &KivUdpLight::on_sendMsg_command_set, this, &TavrimelRunCache::onUdpSendMsgCommandSet,
            Qt::QueuedConnection);
    return light;
}

bool TavrimelRunCache::appendTcpLight(const Light &light)
{
    if (!light)
        return false;
    KIV_LOG_INFO(QStringLiteral("TavrimelRunCache::appendTcpLight [deviceId:%1]").arg(light->did()));
    connect(light->tcp(), &KivTcpLight::reciveLightPropResult, this, &TavrimelRunCache::onReadLightProp,
            Qt::QueuedConnection);
    return true;
}

void TavrimelRunCache::startLight(const Light &light)
{
    if (!light)
        return;
    // The lambda holds its own shared pointer, so the light survives in the pool's queue even if
    // it is removed before its turn. Starting on the pool keeps a slow light from holding up the
    // worker.
    starters.start([light] { light->start(); });
}

void TavrimelRunCache::appendDiscoverLight(std::unique_ptr<KivUdpLight> session)
{
    if (!discoverOpen)
        return;
    const QString did = session->getDid();
    TavrimelInfo record;
    session->getLightInfo(record);
    const QString model = QString::fromStdString(record.getModel());
    // The first session stays parked and the new one is destroyed on return. Its place in the
    // order doesn't change either, so age counts from the first reply.
    if (KivUdpLight *known = discoveredLights.value(did)) {
        KIV_LOG_DEBUG(QStringLiteral("TavrimelRunCache reciveKpl [%1][%2]").arg(did, model));
        known->reviceKplMsg(false);
        return;
    }
    // Makes room by deleting the light parked first, which leaves the count at the limit after the
    // insertion. The warning appears once until clearDiscoverLight() resets the flag, so a flood
    // of replies doesn't flood the log.
    if (discoveredLights.size() >= maxDiscoveredLights) {
        if (!discoveredOverflowLogged)
            KIV_LOG_WARN(QStringLiteral("TavrimelRunCache appendDiscoverLight: more than %1 lights, the oldest are dropped")
                             .arg(maxDiscoveredLights));
        discoveredOverflowLogged = true;
        delete discoveredLights.take(discoveredOrder.takeFirst());
    }
    KIV_LOG_WARN(QStringLiteral("TavrimelRunCache appendDiscoverLight [%1][%2]").arg(did, model));
    session->reviceKplMsg(false);
    // The map owns the session from here on. Map and order list must hold the same ids, since the
    // eviction above picks its victim from the list.
    discoveredLights.insert(did, session.release());
    discoveredOrder.append(did);
}

// Moves a parked light to the live ones and starts it. False means either that the light is
// already live or that no session is parked for it; setRegisteredFlag() tells the two apart with
// findLight().
bool TavrimelRunCache::registeNewLight(const QString &did)
{
    Light added;
    {
        QMutexLocker locker(&mapMutex);
        if (!lights.contains(did))
            added = takeDiscoveredLight(did);
    }
    if (!added)
        return false;
    added->udp()->setRegistered(true);
    startLight(added);
    return true;
}

TavrimelRunCache::Light TavrimelRunCache::takeDiscoveredLight(const QString &did)
{
    KIV_LOG_DEBUG(QStringLiteral("registeNewLight did:%1").arg(did));
    // Takes ownership back from the raw-pointer map, so the session is freed on any path that
    // doesn't pass it on.
    std::unique_ptr<KivUdpLight> session(discoveredLights.take(did));
    discoveredOrder.removeOne(did);
    if (!session) {
        KIV_LOG_ERROR(QStringLiteral("registeNewLight faild : can't find light[id:%1]").arg(did));
        return nullptr;
    }
    return appendLight(std::move(session));
}

// Returns the address to search, or an empty string when there is nothing to do. No session is
// created here: the light's answer to the search comes in through appendDiscoverMsg() like any
// other reply.
QString TavrimelRunCache::reconnectLight(const TavrimelInfo &info)
{
    const QString did = QString::fromStdString(info.getDid());
    const QString ip = QString::fromStdString(info.getIp());
    if (!isValidLightIp(ip)) {
        KIV_LOG_WARN(QStringLiteral("reconnect light[did:%1][ip:%2] ip is not valid").arg(did, ip));
        return QString();
    }
    for (auto it = lights.cbegin(); it != lights.cend(); ++it) {
        if (it.key() == did)
            return QString();
        // A live light already uses this address, so the saved one is outdated; emptying it keeps
        // later rounds from searching there for the wrong light.
        if ((*it)->udp()->getIp() == ip) {
            localCache->setDeviceIP(did, QString());
            KIV_LOG_WARN(QStringLiteral("reconnect light[did:%1][ip:%2] ip is already find, reset the ip to null").arg(did, ip));
            return QString();
        }
    }
    return ip;
}

void TavrimelRunCache::probeAddresses(const QStringList &addresses)
{
    for (const QString &ip : addresses) {
        if (ip.isEmpty())
            continue;
        KIV_LOG_WARN(QStringLiteral("need reconnectLight: %1").arg(ip));
        emit needReconnectLight(ip);
    }
}

void TavrimelRunCache::removeLight(const QString &did)
{
    // The TCP part goes first because it finds the light in the map, from which removeUdpLight()
    // then takes it out.
    removeTcpLight(did);
    removeUdpLight(did);
}

void TavrimelRunCache::removeTcpLight(const QString &did)
{
    const Light light = lights.value(did);
    if (light)
        disconnect(light->tcp(), &KivTcpLight::reciveLightPropResult, this, &TavrimelRunCache::onReadLightProp);
}

void TavrimelRunCache::removeUdpLight(const QString &did)
{
    const Light light = lights.take(did);
    if (!light)
        return;
    disconnect(light->udp(), &KivUdpLight::on_sendMsg_command_set, this, &TavrimelRunCache::onUdpSendMsgCommandSet);
    // Only parked here, since stopping a light can take time and the caller holds mapMutex.
    removedLights.append(light);
    KIV_LOG_WARN(QStringLiteral("remove udplight did:%1").arg(did));
    // Stopped by the worker's next pass.
    wakeUp();
}

void TavrimelRunCache::stopRemovedLights()
{
    QList<Light> removed;
    {
        QMutexLocker locker(&mapMutex);
        // The swap hands each removed light to exactly one caller, even when several threads get
        // here together. Call this without mapMutex held, because it locks it and then stops the
        // lights outside the lock.
        removed.swap(removedLights);
    }
    TavrimelLightSessions::stopAll(removed);
}

TavrimelRunCache::Light TavrimelRunCache::findLight(const QString &did)
{
    QMutexLocker locker(&mapMutex);
    return lights.value(did);
}

// A copy is cheap until the map changes; the lights in it stay whole while the copy lives.
QMap<QString, TavrimelRunCache::Light> TavrimelRunCache::liveLights()
{
    QMutexLocker locker(&mapMutex);
    return lights;
}

void TavrimelRunCache::clear()
{
    KIV_LOG_DEBUG(QStringLiteral("TavrimelRunCache clear"));
    {
        QMutexLocker locker(&mapMutex);
        const QStringList ids = lights.keys();
        for (const QString &did : ids)
            removeLight(did);
    }
    // Stops the lights here instead of leaving them to the worker, which has already ended when
    // the destructor calls this.
    stopRemovedLights();
    KIV_LOG_INFO(QStringLiteral("TavrimelRunCache::clear"));
}

// Disconnects the property results of every live light but leaves the lights and their TCP
// sessions in the map.
void TavrimelRunCache::clearDiscoverTcpLight()
{
    {
        QMutexLocker locker(&mapMutex);
        const QStringList ids = lights.keys();
        for (const QString &did : ids)
            removeTcpLight(did);
    }
    KIV_LOG_INFO(QStringLiteral("clearDiscoverTcpLight"));
}

void TavrimelRunCache::clearDiscoverLight()
{
    KIV_LOG_WARN(QStringLiteral("clearDiscoverLight"));
    QMutexLocker locker(&mapMutex);
    // Never started: deleting them joins no thread.
    qDeleteAll(discoveredLights);
    // The pointers are dangling once deleted, so map and order list are emptied under the same
    // lock that covers the deletion.
    discoveredLights.clear();
    discoveredOrder.clear();
    discoveredOverflowLogged = false;
}

void TavrimelRunCache::getLights(QList<TavrimelInfo> &lightList, bool readyOnly)
{
    lightList.clear();
    const auto take = [&lightList](const KivUdpLight *session) {
        TavrimelInfo info;
        if (session->getLightInfo(info)) {
            info.setConnected(true);
            lightList.append(info);
        }
    };
    // Held for the whole listing: parked sessions are raw pointers that clearDiscoverLight() may
    // delete as soon as the lock is free.
    QMutexLocker locker(&mapMutex);
    for (const Light &light : qAsConst(lights)) {
        const KivUdpLight *session = light->udp();
        if (session->isUdpConnected() && (!readyOnly || (session->isRegistered() && session->isAllowSendCmd())))
            take(session);
    }
    // Parked lights appear only in the full listing and only while the discover window is open.
    if (readyOnly || !discoverOpen)
        return;
    for (const KivUdpLight *session : qAsConst(discoveredLights)) {
        if (session->isKplAlive())
            take(session);
    }
}

void TavrimelRunCache::getCachedLights(QList<TavrimelInfo> &cached)
{
    cached.clear();
    localCache->getRegisteredLights(cached);
}

QString TavrimelRunCache::unsavedLightCache() const
{
    // An empty result means that no save is failing; changes that are merely waiting to be saved
    // don't show up here.
    return localCache->isSaveFailing() ? KivQtCommonLib::pathCombine(localCache->filePath(), localCache->fileName())
                                       : QString();
}

QString TavrimelRunCache::getDeviceIdByInternalId(int id)
{
    QMutexLocker locker(&mapMutex);
    for (auto it = lights.cbegin(); it != lights.cend(); ++it) {
        if (int((*it)->udp()->getId()) == id)
            return it.key();
    }
    return QString();
}

bool TavrimelRunCache::sendMsg_getCommandByDeviceID(const QString &did, const TAVRIMELREQUESTINFO &request,
                                                    const QJsonArray &params)
{
    const Light light = findLight(did);
    if (!light) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache::sendMsg_getCommandByDeviceID failed: can not find device[%1]").arg(did));
        return false;
    }
    light->tcp()->sendCommand(request, params);
    // True means that the command was handed to the session, not that the light has answered.
    return true;
}

bool TavrimelRunCache::sendMsg_getCommandByInternalID(int id, const TAVRIMELREQUESTINFO &request,
                                                      const QJsonArray &params)
{
    const QString did = getDeviceIdByInternalId(id);
    if (did.isEmpty()) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache::sendMsg_getCommandByInternalID failed: can not find device by internalId[%1]")
                         .arg(id));
        return false;
    }
    return sendMsg_getCommandByDeviceID(did, request, params);
}

bool TavrimelRunCache::sendMsg_setCommand(const QString &did, const QString &method, const QJsonArray &params)
{
    // A name is kept by the session and the local cache and isn't sent as a light command, so it
    // needs no live session. With empty params, at(0) yields an undefined value, which isn't a
    // string, and the call returns false.
    if (method == QLatin1String("set_name")) {
        const QJsonValue name = params.at(0);
        return name.isString() && setName(did, name.toString());
    }
    const Light light = findLight(did);
    if (!light) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache::sendMsg_setCommand[%1] failed: can not find device[%2]").arg(method, did));
        return false;
    }
    light->udp()->ctrlMsg_command_set(method, params);
    return true;
}

bool TavrimelRunCache::setName(const QString &did, const QString &text)
{
    const QString name = TavrimelDiscoverMsg::boundedLightText(text);
    if (const Light light = findLight(did))
        light->udp()->setName(name);
    return localCache->setDeviceName(did, name);
}

bool TavrimelRunCache::setAllowCtrlFlag(const QString &did, int flag)
{
    if (const Light light = findLight(did))
        light->udp()->setAllowCtrl(flag);
    return localCache->setAllowCtrlFlag(did, flag);
}

bool TavrimelRunCache::setDeviceIP(const QString &did, const QString &ip)
{
    const auto refuse = [&did, &ip](const QString &reason) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache did[%1] setDeviceIP[%2] failed: %3").arg(did, ip, reason));
        return false;
    };
    if (!isValidLightIp(ip))
        return refuse(QStringLiteral("is not valid ip"));
    {
        QMutexLocker locker(&mapMutex);
        const QStringList ids = lights.keys();
        for (const QString &other : ids) {
            const KivUdpLight *session = lights.value(other)->udp();
            if (other != did) {
                if (session->getIp() == ip)
                    return refuse(QStringLiteral("ip is contains"));
            } else if (session->isUdpConnected()) {
                return refuse(QStringLiteral("light is udpconnected, not allow to set ip"));
            } else {
                KIV_LOG_WARN(QStringLiteral("reset ip[%1] need remove udplight[%2]").arg(ip, did));
                // The unconnected session has to go first, because reconnectLight() returns no
                // address for a light that is still in the live map.
                removeLight(did);
            }
        }
    }
    if (!localCache->setDeviceIP(did, ip))
        return refuse(QStringLiteral("update localCache faild"));
    TavrimelInfo cached;
    if (!localCache->getLightInfo(did, cached))
        return refuse(QStringLiteral("get localCache faild"));
    KIV_LOG_WARN(QStringLiteral("TavrimelRunCache did[%1] setDeviceIP[%2] need reconnect").arg(did, ip));
    QString probe;
    {
        QMutexLocker locker(&mapMutex);
        probe = reconnectLight(cached);
    }
    // An empty probe is skipped, for instance when another light took the address after the check
    // above. The result still is true: it reports that the address was accepted, not that the
    // light was reached.
    probeAddresses({probe});
    KIV_LOG_WARN(QStringLiteral("TavrimelRunCache did[%1] setDeviceIP[%2] succeed").arg(did, ip));
    return true;
}

bool TavrimelRunCache::setRegisteredFlag(const QString &did, bool flag)
{
    if (!flag) {
        // Name and control flag are reset while the light can still be found, so code that holds
        // the session sees the reset too; after the removal below findLight() would return null.
        setName(did, QString());
        if (const Light light = findLight(did))
            light->udp()->setAllowCtrl(0);
        localCache->setAllowCtrlFlag(did, 0);
    }
    KIV_LOG_DEBUG(QStringLiteral("TavrimelRunCache setRegisteredFlag [did:%1 flag:%2]").arg(did).arg(flag ? 1 : 0));
    if (!flag) {
        {
            QMutexLocker locker(&mapMutex);
            removeLight(did);
        }
        localCache->removeLightLocalCache(did);
        KIV_LOG_WARN(QStringLiteral("remove light did:%1").arg(did));
        return true;
    }
    if (!registeNewLight(did)) {
        // Reached when no parked session was taken; a light that is already live just gets its
        // flag set. The result comes from the local cache alone.
        if (const Light light = findLight(did))
            light->udp()->setRegistered(true);
    }
    return localCache->setRegisteredFlag(did, true);
}

void TavrimelRunCache::onUdpSendMsgCommandSet(const QString &did)
{
    // The signal is queued, so the light may be gone by the time this runs, hence the null check.
    // Otherwise the properties are read again over TCP, and their arrival leads to
    // onReadLightProp().
    if (const Light light = findLight(did))
        light->tcp()->checkLightProp(true);
}

void TavrimelRunCache::onReadLightProp(const QString &did)
{
    const Light light = findLight(did);
    if (!light)
        return;
    KIV_LOG_DEBUG(QStringLiteral("device[%1] read light prop").arg(did));
    TavrimelInfo record;
    // The TCP session reports the result, but the record is taken from the UDP session of the same
    // light, which holds the light's info.
    light->udp()->getLightInfo(record);
    localCache->updateLightProps(record);
    light->udp()->reviceKplMsg(true);
}

QStringList TavrimelRunCache::udpLightIds()
{
    QMutexLocker locker(&mapMutex);
    return lights.keys();
}

// Each live light holds both a UDP and a TCP session, so the two id lists are the same.
QStringList TavrimelRunCache::tcpLightIds() { return udpLightIds(); }

QStringList TavrimelRunCache::discoveredLightIds()
{
    QMutexLocker locker(&mapMutex);
    return discoveredLights.keys();
}

} // namespace KivDaemonLib
