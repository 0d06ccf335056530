/*
 * Runs a worker that polls shared memory for the daemon's TCP endpoint and light topology, and
 * holds at most one connector to that endpoint. A working pass first checks the connector, then
 * copies the topology, then, in an instance made for it, publishes the discovery state; without a
 * connector or a readable topology the later steps are skipped. Requests go through useConnector,
 * which shares connectorMutex with the worker. A second mutex guards the topology copy, so its
 * readers do not wait for requests. Stopping a connector, reading shared memory and parsing run
 * with both mutexes released.
 */
#include "kivdaemonconnectrunmgr.h"

#include "kivdaemontcpconnector.h"
#include "kivqtlogger.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimeltopologyreader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

namespace KivDaemonConnectLib {

using KivQtCommonLib::QtSharedMemoryHelper;
using namespace Tavrimel;

namespace {

// How long a dispose waits for queued requests to be written.
constexpr int FlushOnDisposeMs = 1000;
// A path, shown to the user: longer than any the system takes.
constexpr int maxUnsavedCacheLength = 4096;

} // namespace

KivDaemonConnectRunMgr::KivDaemonConnectRunMgr(bool writeDiscoverState, QObject *parent)
    : KivDaemonConnectRunMgr(writeDiscoverState, KivDaemonConnectSettings(), parent)
{
}

// Both port and discovery blocks get their helpers here; topologyMemory stays empty until the
// first topology check makes it.
KivDaemonConnectRunMgr::KivDaemonConnectRunMgr(bool writeDiscoverState_, const KivDaemonConnectSettings &settings_,
                                               QObject *parent)
    : QtThreadRunMgr(parent),
      settings(settings_),
      writeDiscoverState(writeDiscoverState_),
      tcpPortMemory(std::make_unique<QtSharedMemoryHelper>(settings_.tcpPortBlock)),
      discoverStateMemory(std::make_unique<QtSharedMemoryHelper>(settings_.discoverStateBlock)),
      discoverWindow(settings_.discoverClock)
{
}

KivDaemonConnectRunMgr::~KivDaemonConnectRunMgr()
{
    // The worker uses every member: it must have ended before any of them goes.
    stopAndJoin();
    // Returns at once when onRunningEnd has already taken the connector.
    disposeTcpConnector();
}

void KivDaemonConnectRunMgr::onRunningElapsed(int *sleepMs)
{
    // Only every PassesPerCheck-th pass has work: the passes between are slept through, the
    // first check coming as late as it would after them.
    if (runningCount < PassesPerCheck - 1) {
        // With the default 75 ms, the first pass sets this to 10 and sleeps 750 ms; as it is never
        // set back, every later pass runs a check and then sleeps 825 ms.
        runningCount = PassesPerCheck - 1;
        *sleepMs = settings.passMs * (PassesPerCheck - 1);
        return;
    }
    *sleepMs = settings.passMs * PassesPerCheck;
    // Must come first: it sets connecting, so a connector made now has the topology read in the
    // same pass, and nothing is published while there is no connector.
    checkDaemonConnect();
    if (connecting.load() && checkLightToplogy() && writeDiscoverState)
        writeDiscoverStateToMemory();
}

void KivDaemonConnectRunMgr::onRunningEnd()
{
    // Called before the lock is taken: disposeTcpConnector locks connectorMutex itself, and this
    // QMutex is not recursive.
    disposeTcpConnector();
    QMutexLocker locker(&connectorMutex);
    endpoint.reset();
}

// Takes at most one step per check: keep the connector, dispose of it, or make one. After an
// endpoint change the new connector comes one check after the old one went, about 825 ms with the
// defaults.
void KivDaemonConnectRunMgr::checkDaemonConnect()
{
    // With a connector, the counts 0 to 9 let 10 checks pass and the 11th reads the endpoint
    // again, roughly every 9 seconds with the defaults. Without one, every check reads it, so a
    // daemon that has just started is found soon.
    if (connecting.load() && connectCheckCount < ChecksPerEndpointRead - 1) {
        ++connectCheckCount;
        return;
    }
    connectCheckCount = 0;
    readTcpSetting();

    QMutexLocker locker(&connectorMutex);
    const QString ip = endpoint.ip();
    const quint16 port = endpoint.port();
    // Port 0 never counts as a match, so a lost endpoint falls through to the disposal below.
    if (tcpConnector && port != 0 && tcpConnector->endpointPort() == port && tcpConnector->hostText() == ip) {
        connecting.store(true);
        return;
    }
    if (tcpConnector || port == 0) {
        // The replacement is made at the next check.
        locker.unlock();
        disposeTcpConnector();
        return;
    }
    locker.unlock();

    // Built and started without the lock, so that requests from other threads need not wait; until
    // the assignment below they find no connector and are dropped. No other method stores a new
    // connector, so the null seen above still holds then.
    auto connector = std::make_unique<KivDaemonTcpConnector>(ip, port);
    connector->setRetryPauseMs(settings.connectorRetryPauseMs);
    connector->startSocket();
    KIV_LOG_INFO(QStringLiteral("Init KivDaemonTcpConnector [%1:%2]").arg(connector->hostText()).arg(port));
    locker.relock();
    tcpConnector = connector.release();
    // Says that a connector exists, not that its socket is connected yet.
    connecting.store(true);
}

// Reads the block before locking, since requests need the same lock; only the result is applied
// under it, because daemonIp and daemonPort read endpoint too. A failed read is handed to endpoint
// with its error, which leaves the fate of the old address to endpoint.
void KivDaemonConnectRunMgr::readTcpSetting()
{
    QString text;
    QString error;
    const bool read = tcpPortMemory->getSharedMemory(text, error, true);
    QMutexLocker locker(&connectorMutex);
    if (read)
        endpoint.applyText(text);
    else
        endpoint.applyFailedRead(error);
}

// Holds the connector lock only to take the connector: stopping joins the socket thread, which
// may be inside a client's reply callback that waits for that lock to send its next request.
void KivDaemonConnectRunMgr::disposeTcpConnector()
{
    QMutexLocker locker(&connectorMutex);
    connecting.store(false);
    // Ownership passes to this local, which deletes the connector on return, after stopSocket. As
    // tcpConnector becomes null under the same lock, new requests are dropped while the queued
    // ones are flushed.
    std::unique_ptr<KivDaemonTcpConnector> connector(tcpConnector);
    tcpConnector = nullptr;
    locker.unlock();
    if (!connector)
        return;
    KIV_LOG_INFO(QStringLiteral("Dispose KivDaemonTcpConnector [%1:%2]")
                     .arg(connector->peerAddress())
                     .arg(connector->peerPort()));
    // The last requests (a program leaving the lights' live modes as it ends) still go out.
    if (!connector->waitForRequestsSent(FlushOnDisposeMs))
        KIV_LOG_WARN(QStringLiteral("Dispose KivDaemonTcpConnector : requests left unsent"));
    connector->stopSocket();
}

// On a failed read the copy from the last good one stays, and getTavrimelTopology goes on serving
// it while the worker runs.
bool KivDaemonConnectRunMgr::checkLightToplogy()
{
    if (!topologyMemory)
        topologyMemory = std::make_unique<QtSharedMemoryHelper>(settings.topologyBlock);
    QByteArray text;
    QString error;
    if (!topologyMemory->getSharedMemoryData(text, error, true)) {
        KIV_LOG_ERROR(QStringLiteral("KivDaemonConnectRunMgr::checkLightToplogy failed : %1").arg(error));
        // Dropped so that the next check starts with a new helper.
        topologyMemory.reset();
        return false;
    }
    // The host republishes the same topology at every check while the lights rest: only a new
    // text is parsed into a new copy.
    QMutexLocker locker(&topologyMutex);
    // The flag matters for an empty first text: it equals the initial topologyText, and without
    // the flag the topology would not count as read.
    if (!isTopologyInited || text != topologyText) {
        locker.unlock();
        QList<Tavrimel::TavrimelInfo> parsed;
        // Parsed into a local list without the lock, so that readers wait only for the swap below.
        Tavrimel::ParseTavrimelToplogyFromJson(text, parsed);
        const QString unsaved = QJsonDocument::fromJson(text).object().value(QStringLiteral("unsaved_cache")).toString();
        locker.relock();
        // List, cache name, text and flag change under one lock, so no reader meets a half-made
        // update.
        lightTopology.swap(parsed);
        unsavedCache = unsaved.left(maxUnsavedCacheLength);
        topologyText = text;
        isTopologyInited = true;
    }
    const int count = lightTopology.size();
    locker.unlock();
    KIV_LOG_DEBUG(QStringLiteral("KivDaemonConnectRunMgr::checkLightToplogy succeed [count:%1] : %2")
                      .arg(count)
                      .arg(QString::fromUtf8(text)));
    return true;
}

// Leaves the caller's list untouched when the worker is not running, but empties it when no
// topology has been read yet.
bool KivDaemonConnectRunMgr::getTavrimelTopology(QList<Tavrimel::TavrimelInfo> &topology)
{
    if (!isRunning())
        return false;
    QMutexLocker locker(&topologyMutex);
    topology.clear();
    if (!isTopologyInited) {
        locker.unlock();
        KIV_LOG_ERROR(QStringLiteral("KivDaemonConnectRunMgr::getTavrimelTopology failed : light toplogy not inited"));
        return false;
    }
    topology.append(lightTopology);
    return true;
}

QString KivDaemonConnectRunMgr::unsavedLightCache()
{
    QMutexLocker locker(&topologyMutex);
    return unsavedCache;
}

bool KivDaemonConnectRunMgr::openDiscoverWindow(int seconds)
{
    if (seconds < 1)
        return false;
    QMutexLocker locker(&connectorMutex);
    return discoverWindow.open(seconds);
}

// Holds the lock only to take the state, so a slow write delays no request. A failed write is just
// logged; a later pass writes again.
void KivDaemonConnectRunMgr::writeDiscoverStateToMemory()
{
    QMutexLocker locker(&connectorMutex);
    const int state = discoverWindow.takeState();
    locker.unlock();
    const QString text = QString::number(state);
    QString error;
    if (discoverStateMemory->setSharedMemory(text, error))
        KIV_LOG_DEBUG(QStringLiteral("writeDiscoverStateToMemory discoverState[%1] memoryData[%2]").arg(state).arg(text));
    else
        KIV_LOG_WARN(error);
}

// The connector cannot be disposed of while `use` runs, as disposal needs the same lock first. For
// that reason `use` must not call anything here that locks connectorMutex, such as setPower or
// daemonIp: it would deadlock.
bool KivDaemonConnectRunMgr::useConnector(const std::function<void(KivDaemonConnector &)> &use)
{
    QMutexLocker locker(&connectorMutex);
    if (!tcpConnector)
        return false;
    use(*tcpConnector);
    return true;
}

void KivDaemonConnectRunMgr::setPower(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, bool on, ETAVRIMEL_EFFECT effect,
                                      int duration)
{
    // Capturing by reference works here and in the requests below because useConnector runs the
    // lambda before it returns and does not keep it.
    useConnector([&](KivDaemonConnector &c) { c.setPower(did, lightType, on, effect, duration); });
}

void KivDaemonConnectRunMgr::setBright(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, quint8 bright,
                                       ETAVRIMEL_EFFECT effect, int duration)
{
    useConnector([&](KivDaemonConnector &c) { c.setBright(did, lightType, bright, effect, duration); });
}

void KivDaemonConnectRunMgr::setColorTemprature(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                                                ETAVRIMEL_EFFECT effect, int duration)
{
    useConnector([&](KivDaemonConnector &c) { c.setColorTemprature(did, lightType, ct, effect, duration); });
}

void KivDaemonConnectRunMgr::setRgbColor(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                                         ETAVRIMEL_EFFECT effect, int duration)
{
    useConnector([&](KivDaemonConnector &c) { c.setRgbColor(did, lightType, rgb, effect, duration); });
}

void KivDaemonConnectRunMgr::setSceneRgbColor(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                                              quint8 bright, ETAVRIMEL_EFFECT effect, int duration)
{
    useConnector([&](KivDaemonConnector &c) { c.setSceneRgbColor(did, lightType, rgb, bright, effect, duration); });
}

void KivDaemonConnectRunMgr::setSceneColorTemprature(const QString &did, ETAVRIMEL_LIGHTTYPE lightType,
                                                     unsigned int ct, quint8 bright, ETAVRIMEL_EFFECT effect,
                                                     int duration)
{
    useConnector([&](KivDaemonConnector &c) { c.setSceneColorTemprature(did, lightType, ct, bright, effect, duration); });
}

void KivDaemonConnectRunMgr::setSceneColorFlow(const QString &did, ETAVRIMEL_LIGHTTYPE lightType,
                                               const TavrimelCfInfo &flow)
{
    useConnector([&](KivDaemonConnector &c) { c.setSceneColorFlow(did, lightType, flow); });
}

void KivDaemonConnectRunMgr::startColorFlow(const QString &did, ETAVRIMEL_LIGHTTYPE lightType,
                                            const TavrimelCfInfo &flow)
{
    useConnector([&](KivDaemonConnector &c) { c.startColorFlow(did, lightType, flow); });
}

void KivDaemonConnectRunMgr::stopColorFlow(const QString &did, ETAVRIMEL_LIGHTTYPE lightType)
{
    useConnector([&](KivDaemonConnector &c) { c.stopColorFlow(did, lightType); });
}

void KivDaemonConnectRunMgr::setName(const QString &did, const QString &name)
{
    useConnector([&](KivDaemonConnector &c) { c.setName(did, name); });
}

void KivDaemonConnectRunMgr::setIP(const QString &did, const QString &address)
{
    useConnector([&](KivDaemonConnector &c) { c.setIP(did, address); });
}

void KivDaemonConnectRunMgr::setAllowCtrlFlag(const QString &did, int flags)
{
    useConnector([&](KivDaemonConnector &c) { c.setAllowCtrlFlag(did, flags); });
}

void KivDaemonConnectRunMgr::setRegisteredFlag(const QString &did, bool registered)
{
    useConnector([&](KivDaemonConnector &c) { c.setRegisteredFlag(did, registered); });
}

void KivDaemonConnectRunMgr::discoverDeviceByIP(const QString &address)
{
    useConnector([&](KivDaemonConnector &c) { c.discoverDeviceByIP(address); });
}

void KivDaemonConnectRunMgr::setSegmentRgbColor(const QString &did, const QList<unsigned int> &colors)
{
    useConnector([&](KivDaemonConnector &c) { c.setSegmentRgbColor(did, colors); });
}

void KivDaemonConnectRunMgr::setSegmentRgbColorEX(const QString &did, const QList<LedRun> &runs)
{
    useConnector([&](KivDaemonConnector &c) { c.setSegmentRgbColorEX(did, runs); });
}

void KivDaemonConnectRunMgr::setSegmentRgbColorEX(const QString &did, const QList<unsigned int> &colors,
                                                  int ledsPerColor)
{
    // Picks the connector's own overload for plain colours; they are not merged into runs here.
    useConnector([&](KivDaemonConnector &c) { c.setSegmentRgbColorEX(did, colors, ledsPerColor); });
}

void KivDaemonConnectRunMgr::setMusicData(const QStringList &dids, int syncTick, int level,
                                          const QList<unsigned char> &spectrum)
{
    useConnector([&](KivDaemonConnector &c) { c.setMusicData(dids, syncTick, level, spectrum); });
}

void KivDaemonConnectRunMgr::activeFxMode(const QMap<QString, QList<st_kivFxModeParam>> &modes)
{
    useConnector([&](KivDaemonConnector &c) { c.activeFxMode(modes); });
}

void KivDaemonConnectRunMgr::deactiveFxMode(const QStringList &dids)
{
    useConnector([&](KivDaemonConnector &c) { c.deactiveFxMode(dids); });
}

bool KivDaemonConnectRunMgr::sendKivRequest_JsonValue(IKivDaemonRequestClient *client, const char *request,
                                                      char (&key)[32])
{
    // Carries the connector's answer out of the lambda, since useConnector's own result tells only
    // whether the lambda ran. Stays false without a connector.
    bool sent = false;
    useConnector([&](KivDaemonConnector &c) { sent = c.sendKivRequest_JsonValue(client, request, key); });
    return sent;
}

// Gives the endpoint as last read, not the connector's: after a change it can name the new host
// while the old connector is still being stopped.
QString KivDaemonConnectRunMgr::daemonIp()
{
    QMutexLocker locker(&connectorMutex);
    return endpoint.ip();
}

// 0 stands for no endpoint: checkDaemonConnect makes no connector for it.
quint16 KivDaemonConnectRunMgr::daemonPort()
{
    QMutexLocker locker(&connectorMutex);
    return endpoint.port();
}

} // namespace KivDaemonConnectLib
