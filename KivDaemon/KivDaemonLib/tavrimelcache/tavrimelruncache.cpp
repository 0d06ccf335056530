#include "tavrimelruncache.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimeldiscovermsg.h"
#include "tavrimellocalcache.h"

#include <QMutexLocker>

namespace KivDaemonLib {

using Tavrimel::TavrimelInfo;

namespace {
TavrimelRunCache *runCacheInstance = nullptr;

TavrimelRunCache *createStarted(const TavrimelRunCache::Timing &timing)
{
    auto *cache = new TavrimelRunCache(timing);
    cache->start(QThread::InheritPriority);
    return cache;
}
} // namespace

TavrimelRunCache::TavrimelRunCache(const Timing &timing, const QString &discoverStateKey)
    : timing(timing),
      discoverStateMemory(std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(discoverStateKey)),
      localCache(std::make_unique<TavrimelLocalCache>())
{
    housekeepingTimer.start();
    discoverTimer.start();
    localCache->setPersistInterval(timing.persistIntervalMs);
    localCache->load();
}

TavrimelRunCache::~TavrimelRunCache()
{
    // The worker uses everything below; it must be gone first.
    stopAndJoin();
    clearDiscoverLight();
    clearDiscoverTcpLight();
    clear();
}

TavrimelRunCache *TavrimelRunCache::instance()
{
    if (!runCacheInstance)
        runCacheInstance = createStarted(Timing());
    return runCacheInstance;
}

void TavrimelRunCache::startInstance(const Timing &timing)
{
    stopInstance();
    runCacheInstance = createStarted(timing);
}

void TavrimelRunCache::stopInstance()
{
    if (!runCacheInstance)
        return;
    runCacheInstance->stop();
    delete runCacheInstance;
    runCacheInstance = nullptr;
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
    if (discoverMsgQueue.size() >= maxQueuedReplies) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache appendDiscoverMsg dropped [%1]: queue full").arg(sender.toString()));
        return;
    }
    discoverMsgQueue.append(ReceivedReply{datagram, sender});
}

bool TavrimelRunCache::isDiscoverOpen() const { return discoverOpen; }

void TavrimelRunCache::onRunningElapsed(int *sleepMs)
{
    if (housekeepingTimer.elapsed() >= timing.housekeepingMs) {
        housekeepingTimer.restart();
        readDiscoverState();
        checkCachedLights();
        checkKeepAlive();
    }
    QList<ReceivedReply> replies;
    {
        QMutexLocker locker(&queueMutex);
        replies.swap(discoverMsgQueue);
    }
    for (const ReceivedReply &reply : qAsConst(replies))
        takeInReply(reply);
    *sleepMs = timing.passMs;
}

void TavrimelRunCache::readDiscoverState()
{
    QString text;
    QString error;
    const bool read = discoverStateMemory->getSharedMemory(text, error, true);
    if (!read || text.isEmpty()) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache read discoverState error : %1")
                         .arg(read ? QStringLiteral("memoryData is null") : error));
    } else if (KivQtCommonLib::parseIntValue(text.trimmed(), 0) > 0) {
        discoverTimer.restart();
        if (!discoverOpen) {
            clearDiscoverLight();
            discoverOpen = true;
            KIV_LOG_WARN(QStringLiteral("TavrimelRunCache discover state change to [on]"));
        }
    }
    if (discoverTimer.elapsed() > timing.discoverWindowMs) {
        discoverTimer.restart();
        if (discoverOpen) {
            discoverOpen = false;
            KIV_LOG_WARN(QStringLiteral("TavrimelRunCache discover state change to [off]"));
        }
    }
}

void TavrimelRunCache::checkCachedLights()
{
    if (reconnectCounter < timing.cachedCheckSteps) {
        ++reconnectCounter;
        return;
    }
    reconnectCounter = 0;
    QList<TavrimelInfo> lights;
    localCache->getRegisteredLights(lights);
    QMutexLocker locker(&mapMutex);
    for (const TavrimelInfo &info : qAsConst(lights)) {
        const QString did = QString::fromStdString(info.getDid());
        if (udpLights.contains(did))
            continue;
        removeTcpLight(did);
        reconnectLight(info);
    }
}

void TavrimelRunCache::checkKeepAlive()
{
    QMutexLocker locker(&mapMutex);
    const QStringList udpIds = udpLights.keys();
    for (const QString &did : udpIds) {
        KivUdpLight *session = udpLights.value(did);
        if (!session->checkLightState() || !tcpLights.contains(did)) {
            KIV_LOG_WARN(QStringLiteral("remove tavrimel[%1 %2] because of keep alive timeout ").arg(did, session->getName()));
            removeLight(did);
        }
    }
    const QStringList tcpIds = tcpLights.keys();
    for (const QString &did : tcpIds) {
        KivUdpLight *session = udpLights.value(did);
        if (session) {
            tcpLights.value(did)->checkLightProp(!session->isAlreadyGetProp());
        } else {
            KIV_LOG_WARN(QStringLiteral("udplight[%1] not contains, need remove the tcplight").arg(did));
            removeTcpLight(did);
        }
    }
}

std::unique_ptr<KivUdpLight> TavrimelRunCache::createKivUdpLight(const ReceivedReply &reply)
{
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(reply.datagram);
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
    return session;
}

void TavrimelRunCache::takeInReply(const ReceivedReply &reply)
{
    std::unique_ptr<KivUdpLight> session = createKivUdpLight(reply);
    if (!session)
        return;
    QMutexLocker locker(&mapMutex);
    if (isAlreadyFound(session.get()))
        return;
    if (localCache->isLightRegistered(session->getDid())) {
        KIV_LOG_DEBUG(QStringLiteral("onRunningElapsed registeNewLight"));
        appendLight(session.release());
        return;
    }
    appendDiscoverLight(std::move(session));
}

bool TavrimelRunCache::isAlreadyFound(KivUdpLight *session)
{
    const QString did = session->getDid();
    const QString ip = session->getIp();
    bool found = false;
    const QStringList ids = udpLights.keys();
    for (const QString &other : ids) {
        KivUdpLight *known = udpLights.value(other);
        const QString knownIp = known->getIp();
        if (other != did) {
            if (knownIp == ip) {
                KIV_LOG_DEBUG(QStringLiteral("find light[%1] ip is equal to[%2], need remove light").arg(other, ip));
                removeLight(other);
                localCache->setDeviceIP(other, QString());
            }
            continue;
        }
        if (knownIp == ip && known->getPort() == session->getPort()) {
            known->reviceKplMsg(false);
            TavrimelInfo announced;
            session->getLightInfo(announced);
            known->updateDiscoverInfo(announced);
            TavrimelInfo record;
            known->getLightInfo(record);
            localCache->updateLightSupport(record);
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

void TavrimelRunCache::appendLight(KivUdpLight *session)
{
    appendUdpLight(session);
    appendTcpLight(session);
}

void TavrimelRunCache::appendUdpLight(KivUdpLight *session)
{
    const QString did = session->getDid();
    KIV_LOG_WARN(QStringLiteral("find new tavrimel [id:%1][name:%2]").arg(did, session->getName()));
    udpLights.insert(did, session);
    KIV_LOG_INFO(QStringLiteral("TavrimelRunCache::appendUdpLight [deviceId:%1]").arg(did));
    // Both sessions take their local ports from the internal id, so it comes first.
    localCache->appendLightLocalCache(session);
    connect(session, &KivUdpLight::on_sendMsg_command_set, this, &TavrimelRunCache::onUdpSendMsgCommandSet,
            Qt::QueuedConnection);
    session->startLight();
}

void TavrimelRunCache::appendTcpLight(KivUdpLight *session)
{
    const QString did = session->getDid();
    KivTcpLight *tcp = nullptr;
    {
        QMutexLocker recordLocker(session->getInfoMutex());
        tcp = new KivTcpLight(session->getInfo(), session->getInfoMutex());
    }
    tcp->setTiming(timing.tcp);
    tcpLights.insert(did, tcp);
    KIV_LOG_INFO(QStringLiteral("TavrimelRunCache::appendTcpLight [deviceId:%1]").arg(did));
    connect(tcp, &KivTcpLight::reciveLightPropResult, this, &TavrimelRunCache::onReadLightProp, Qt::QueuedConnection);
    tcp->startSocket();
}

void TavrimelRunCache::appendDiscoverLight(std::unique_ptr<KivUdpLight> session)
{
    if (!discoverOpen)
        return;
    const QString did = session->getDid();
    TavrimelInfo record;
    session->getLightInfo(record);
    const QString model = QString::fromStdString(record.getModel());
    if (KivUdpLight *known = discoveredLights.value(did)) {
        KIV_LOG_DEBUG(QStringLiteral("TavrimelRunCache reciveKpl [%1][%2]").arg(did, model));
        known->reviceKplMsg(false);
        return;
    }
    KIV_LOG_WARN(QStringLiteral("TavrimelRunCache appendDiscoverLight [%1][%2]").arg(did, model));
    session->reviceKplMsg(false);
    discoveredLights.insert(did, session.release());
}

bool TavrimelRunCache::registeNewLight(const QString &did)
{
    KIV_LOG_DEBUG(QStringLiteral("registeNewLight did:%1").arg(did));
    KivUdpLight *session = discoveredLights.take(did);
    if (!session) {
        KIV_LOG_ERROR(QStringLiteral("registeNewLight faild : can't find light[id:%1]").arg(did));
        return false;
    }
    appendLight(session);
    return true;
}

void TavrimelRunCache::reconnectLight(const TavrimelInfo &info)
{
    const QString did = QString::fromStdString(info.getDid());
    const QString ip = QString::fromStdString(info.getIp());
    if (!isValidLightIp(ip)) {
        KIV_LOG_WARN(QStringLiteral("reconnect light[did:%1][ip:%2] ip is not valid").arg(did, ip));
        return;
    }
    for (auto it = udpLights.cbegin(); it != udpLights.cend(); ++it) {
        if (it.key() == did)
            return;
        if ((*it)->getIp() == ip) {
            localCache->setDeviceIP(did, QString());
            KIV_LOG_WARN(QStringLiteral("reconnect light[did:%1][ip:%2] ip is already find, reset the ip to null").arg(did, ip));
            return;
        }
    }
    KIV_LOG_WARN(QStringLiteral("need reconnectLight: %1").arg(ip));
    emit needReconnectLight(ip);
}

// The TCP session writes into the UDP session's record: it goes first.
void TavrimelRunCache::removeLight(const QString &did)
{
    removeTcpLight(did);
    removeUdpLight(did);
}

void TavrimelRunCache::removeUdpLight(const QString &did)
{
    KivUdpLight *session = udpLights.take(did);
    if (!session)
        return;
    disconnect(session, &KivUdpLight::on_sendMsg_command_set, this, &TavrimelRunCache::onUdpSendMsgCommandSet);
    delete session;
    KIV_LOG_WARN(QStringLiteral("remove udplight did:%1").arg(did));
}

void TavrimelRunCache::removeTcpLight(const QString &did)
{
    delete tcpLights.take(did);
}

void TavrimelRunCache::clear()
{
    KIV_LOG_DEBUG(QStringLiteral("TavrimelRunCache clear"));
    QMutexLocker locker(&mapMutex);
    for (KivTcpLight *tcp : qAsConst(tcpLights)) {
        disconnect(tcp, nullptr, this, nullptr);
        delete tcp;
    }
    tcpLights.clear();
    for (KivUdpLight *session : qAsConst(udpLights)) {
        disconnect(session, nullptr, this, nullptr);
        delete session;
    }
    udpLights.clear();
    KIV_LOG_INFO(QStringLiteral("TavrimelRunCache::clear"));
}

void TavrimelRunCache::clearDiscoverLight()
{
    KIV_LOG_WARN(QStringLiteral("clearDiscoverLight"));
    QMutexLocker locker(&mapMutex);
    qDeleteAll(discoveredLights);
    discoveredLights.clear();
}

void TavrimelRunCache::clearDiscoverTcpLight()
{
    QMutexLocker locker(&mapMutex);
    qDeleteAll(tcpLights);
    tcpLights.clear();
    KIV_LOG_INFO(QStringLiteral("clearDiscoverTcpLight"));
}

void TavrimelRunCache::getLights(QList<TavrimelInfo> &lights, bool readyOnly)
{
    lights.clear();
    const auto take = [&lights](const KivUdpLight *session) {
        TavrimelInfo info;
        if (session->getLightInfo(info)) {
            info.setConnected(true);
            lights.append(info);
        }
    };
    QMutexLocker locker(&mapMutex);
    for (const KivUdpLight *session : qAsConst(udpLights)) {
        if (session->isUdpConnected() && (!readyOnly || (session->isRegistered() && session->isAllowSendCmd())))
            take(session);
    }
    if (readyOnly || !discoverOpen)
        return;
    for (const KivUdpLight *session : qAsConst(discoveredLights)) {
        if (session->isKplAlive())
            take(session);
    }
}

void TavrimelRunCache::getCachedLights(QList<TavrimelInfo> &lights)
{
    lights.clear();
    localCache->getRegisteredLights(lights);
}

QString TavrimelRunCache::getDeviceIdByInternalId(int id)
{
    QMutexLocker locker(&mapMutex);
    for (auto it = udpLights.cbegin(); it != udpLights.cend(); ++it) {
        if (int((*it)->getId()) == id)
            return it.key();
    }
    return QString();
}

bool TavrimelRunCache::sendMsg_getCommandByDeviceID(const QString &did, const TAVRIMELREQUESTINFO &request,
                                                    const QJsonArray &params)
{
    QMutexLocker locker(&mapMutex);
    KivTcpLight *tcp = tcpLights.value(did);
    if (!tcp) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache::sendMsg_getCommandByDeviceID failed: can not find device[%1]").arg(did));
        return false;
    }
    tcp->sendCommand(request, params);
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
    if (method == QLatin1String("set_name")) {
        const QJsonValue name = params.at(0);
        return name.isString() && setName(did, name.toString());
    }
    QMutexLocker locker(&mapMutex);
    KivUdpLight *session = udpLights.value(did);
    if (!session) {
        KIV_LOG_WARN(QStringLiteral("TavrimelRunCache::sendMsg_setCommand[%1] failed: can not find device[%2]").arg(method, did));
        return false;
    }
    session->ctrlMsg_command_set(method, params);
    return true;
}

bool TavrimelRunCache::setName(const QString &did, const QString &name)
{
    QMutexLocker locker(&mapMutex);
    if (KivUdpLight *session = udpLights.value(did))
        session->setName(name);
    return localCache->setDeviceName(did, name);
}

bool TavrimelRunCache::setAllowCtrlFlag(const QString &did, int flag)
{
    QMutexLocker locker(&mapMutex);
    if (KivUdpLight *session = udpLights.value(did))
        session->setAllowCtrl(flag);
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
    QMutexLocker locker(&mapMutex);
    const QStringList ids = udpLights.keys();
    for (const QString &other : ids) {
        KivUdpLight *session = udpLights.value(other);
        if (other != did) {
            if (session->getIp() == ip)
                return refuse(QStringLiteral("ip is contains"));
        } else if (session->isUdpConnected()) {
            return refuse(QStringLiteral("light is udpconnected, not allow to set ip"));
        } else {
            KIV_LOG_WARN(QStringLiteral("reset ip[%1] need remove udplight[%2]").arg(ip, did));
            removeLight(did);
        }
    }
    if (!localCache->setDeviceIP(did, ip))
        return refuse(QStringLiteral("update localCache faild"));
    TavrimelInfo cached;
    if (!localCache->getLightInfo(did, cached))
        return refuse(QStringLiteral("get localCache faild"));
    KIV_LOG_WARN(QStringLiteral("TavrimelRunCache did[%1] setDeviceIP[%2] need reconnect").arg(did, ip));
    reconnectLight(cached);
    KIV_LOG_WARN(QStringLiteral("TavrimelRunCache did[%1] setDeviceIP[%2] succeed").arg(did, ip));
    return true;
}

bool TavrimelRunCache::setRegisteredFlag(const QString &did, bool flag)
{
    if (!flag) {
        setName(did, QString());
        QMutexLocker locker(&mapMutex);
        if (KivUdpLight *session = udpLights.value(did))
            session->setAllowCtrl(0);
        localCache->setAllowCtrlFlag(did, 0);
    }
    KIV_LOG_DEBUG(QStringLiteral("TavrimelRunCache setRegisteredFlag [did:%1 flag:%2]").arg(did).arg(flag ? 1 : 0));
    QMutexLocker locker(&mapMutex);
    if (!flag) {
        removeLight(did);
        localCache->removeLightLocalCache(did);
        KIV_LOG_WARN(QStringLiteral("remove light did:%1").arg(did));
        return true;
    }
    if (!udpLights.contains(did))
        registeNewLight(did);
    if (KivUdpLight *session = udpLights.value(did))
        session->setRegistered(true);
    return localCache->setRegisteredFlag(did, true);
}

void TavrimelRunCache::onUdpSendMsgCommandSet(const QString &did)
{
    QMutexLocker locker(&mapMutex);
    if (KivTcpLight *tcp = tcpLights.value(did))
        tcp->checkLightProp(true);
}

void TavrimelRunCache::onReadLightProp(const QString &did)
{
    QMutexLocker locker(&mapMutex);
    KivUdpLight *session = udpLights.value(did);
    if (!session)
        return;
    KIV_LOG_DEBUG(QStringLiteral("device[%1] read light prop").arg(did));
    TavrimelInfo record;
    session->getLightInfo(record);
    localCache->updateLightProps(record);
    session->reviceKplMsg(true);
}

QStringList TavrimelRunCache::udpLightIds()
{
    QMutexLocker locker(&mapMutex);
    return udpLights.keys();
}

QStringList TavrimelRunCache::tcpLightIds()
{
    QMutexLocker locker(&mapMutex);
    return tcpLights.keys();
}

QStringList TavrimelRunCache::discoveredLightIds()
{
    QMutexLocker locker(&mapMutex);
    return discoveredLights.keys();
}

} // namespace KivDaemonLib
