#pragma once

#include "kivcommandlight.h"
#include "kivtcplight.h"
#include "kivudplight.h"
#include "tavrimellightinfo.h"
#include "tavrimellightsessions.h"
#include "utility/qtthreadrunmgr.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace KivQtCommonLib {
class QtSharedMemoryHelper;
}

namespace KivDaemonLib {

class TavrimelLocalCache;

// Periods of the run cache and its sessions; tests shorten them, the program keeps these.
struct TavrimelRunCacheTiming
{
    int passMs = 50;
    int housekeepingMs = 1000;
    int discoverWindowMs = 10000;
    int cachedCheckSteps = 60;
    int persistIntervalMs = 10000;
    // Threads that start light sessions, so that the start rests of different lights overlap.
    int starterThreads = 16;
    // A registered light moves to another address at most once in this long (a search period).
    int addressChangeMs = 2100;
    KivUdpLight::Timing udp;
    KivTcpLight::Timing tcp;
};

// The live lights: a UDP and a TCP session for every registered light that answers, the
// unregistered lights seen while a discovery window is open, and the requests that reach them.
// Nothing that rests, joins a thread or writes the disk runs under the map lock: sessions start
// on starter threads of their own, removed sessions are stopped by the worker, and the topology
// cache saves on its own thread.
class TavrimelRunCache : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    using Timing = TavrimelRunCacheTiming;

    static constexpr int maxQueuedReplies = 4096;
    // Unregistered lights kept from discovery windows until the next one opens; beyond it the
    // oldest goes. Never started, they hold no descriptor.
    static constexpr int maxDiscoveredLights = 1024;

    explicit TavrimelRunCache(const Timing &timing = Timing(),
                              const QString &discoverStateKey = QStringLiteral("KIV_DISCOVER_STATE"));
    ~TavrimelRunCache() override;

    // The process's run cache, created and started when there is none; never null. The run
    // manager hands its own to discovery, so none comes back after the run manager stopped.
    static TavrimelRunCache *instance();
    // The run manager's start step: a fresh, started run cache.
    static TavrimelRunCache *startInstance(const Timing &timing = Timing());
    // The run manager's stop step.
    static void stopInstance();

    static bool isValidLightIp(const QString &ip);

    // A discovery reply as received, with the address it came from; a reply without its sender
    // cannot show that it comes from the light it names, and is refused.
    void appendDiscoverMsg(const QByteArray &datagram, const QHostAddress &sender = QHostAddress());
    bool isDiscoverOpen() const;
    void clear();

    void getLights(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly);
    void getCachedLights(QList<Tavrimel::TavrimelInfo> &lights);
    // The light cache's file while its last save failed; empty otherwise.
    QString unsavedLightCache() const;
    QString getDeviceIdByInternalId(int id);
    bool sendMsg_getCommandByDeviceID(const QString &did, const TAVRIMELREQUESTINFO &request, const QJsonArray &params);
    bool sendMsg_getCommandByInternalID(int id, const TAVRIMELREQUESTINFO &request, const QJsonArray &params);
    bool sendMsg_setCommand(const QString &did, const QString &method, const QJsonArray &params);
    bool setName(const QString &did, const QString &name);
    bool setAllowCtrlFlag(const QString &did, int flag);
    bool setDeviceIP(const QString &did, const QString &ip);
    bool setRegisteredFlag(const QString &did, bool flag);
    // Moves a light seen in a discovery window into the running sessions, registered, and starts
    // it; false when no such light waits. Takes the map lock itself.
    bool registeNewLight(const QString &did);

    // What is live, by device id; for diagnostics and tests.
    QStringList udpLightIds();
    QStringList tcpLightIds();
    QStringList discoveredLightIds();

signals:
    void needReconnectLight(const QString &devIP);
    // The discovery window opened or closed; emitted on the run cache's thread.
    void discoverWindowChanged();

public slots:
    void onUdpSendMsgCommandSet(const QString &did);
    void onReadLightProp(const QString &did);

protected:
    void onRunningElapsed(int *sleepMs) override;

private:
    using Light = std::shared_ptr<TavrimelLightSessions>;

    struct ReceivedReply
    {
        QByteArray datagram;
        QHostAddress sender;
    };

    void readDiscoverState();
    void readOwnAddresses();
    void checkCachedLights();
    void checkKeepAlive();
    void takeInReply(const ReceivedReply &reply);
    std::unique_ptr<KivUdpLight> createKivUdpLight(const ReceivedReply &reply);

    // These run with mapMutex held by the caller.
    bool isAlreadyFound(KivUdpLight *session);
    // Whether a registered light may take the address of a reply now.
    bool acceptAddressChange(const QString &did, const QString &ip);
    Light takeDiscoveredLight(const QString &did);
    // A registered light's sessions: the UDP session with the pair made from it, then the TCP
    // session's wiring.
    Light appendLight(std::unique_ptr<KivUdpLight> session);
    Light appendUdpLight(std::unique_ptr<KivUdpLight> session);
    bool appendTcpLight(const Light &light);
    void appendDiscoverLight(std::unique_ptr<KivUdpLight> session);
    // The address to probe for a registered light without sessions; empty when there is none.
    QString reconnectLight(const Tavrimel::TavrimelInfo &info);
    // Takes the light out of the map; the worker stops its sessions (stopRemovedLights).
    void removeLight(const QString &did);
    // The TCP session's reports stop reaching us; its pair leaves with removeUdpLight.
    void removeTcpLight(const QString &did);
    void removeUdpLight(const QString &did);

    // These take mapMutex themselves.
    Light findLight(const QString &did);
    QMap<QString, Light> liveLights();
    void startLight(const Light &light);
    void stopRemovedLights();
    void probeAddresses(const QStringList &addresses);

    void clearDiscoverLight();
    void clearDiscoverTcpLight();

    const Timing timing;
    QElapsedTimer housekeepingTimer;
    QMutex queueMutex;
    QList<ReceivedReply> discoverMsgQueue;
    std::atomic<bool> discoverOpen{false};
    QElapsedTimer discoverTimer;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> discoverStateMemory;
    QMap<QString, KivUdpLight *> discoveredLights;
    QStringList discoveredOrder; // device ids of discoveredLights, oldest first
    bool discoveredOverflowLogged = false;
    QMutex mapMutex;
    // Each registered light's UDP and TCP session, by device id.
    QMap<QString, Light> lights;
    // Taken out of `lights`, not stopped yet.
    QList<Light> removedLights;
    QHash<QString, QElapsedTimer> addressChanges; // when each registered light last moved
    QList<QHostAddress> ownAddresses;             // the worker's: replies naming one are no light
    std::unique_ptr<TavrimelLocalCache> localCache;
    QThreadPool starters;
    int reconnectCounter = 0;
};

} // namespace KivDaemonLib
