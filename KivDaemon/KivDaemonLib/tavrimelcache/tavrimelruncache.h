#pragma once

#include "kivcommandlight.h"
#include "kivtcplight.h"
#include "kivudplight.h"
#include "tavrimellightinfo.h"
#include "utility/qtthreadrunmgr.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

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
    KivUdpLight::Timing udp;
    KivTcpLight::Timing tcp;
};

// The live lights: a UDP and a TCP session for every registered light that answers, the
// unregistered lights seen while a discovery window is open, and the requests that reach them.
class TavrimelRunCache : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    using Timing = TavrimelRunCacheTiming;

    static constexpr int maxQueuedReplies = 4096;

    explicit TavrimelRunCache(const Timing &timing = Timing(),
                              const QString &discoverStateKey = QStringLiteral("KIV_DISCOVER_STATE"));
    ~TavrimelRunCache() override;

    // The process-wide run cache, created and started on first use.
    static TavrimelRunCache *instance();
    // The run manager's start step: a fresh, started run cache.
    static void startInstance(const Timing &timing = Timing());
    // The run manager's stop step.
    static void stopInstance();

    static bool isValidLightIp(const QString &ip);

    // A discovery reply as received, with the address it came from.
    void appendDiscoverMsg(const QByteArray &datagram, const QHostAddress &sender);
    bool isDiscoverOpen() const;
    void clear();

    void getLights(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly);
    void getCachedLights(QList<Tavrimel::TavrimelInfo> &lights);
    QString getDeviceIdByInternalId(int id);
    bool sendMsg_getCommandByDeviceID(const QString &did, const TAVRIMELREQUESTINFO &request, const QJsonArray &params);
    bool sendMsg_getCommandByInternalID(int id, const TAVRIMELREQUESTINFO &request, const QJsonArray &params);
    bool sendMsg_setCommand(const QString &did, const QString &method, const QJsonArray &params);
    bool setName(const QString &did, const QString &name);
    bool setAllowCtrlFlag(const QString &did, int flag);
    bool setDeviceIP(const QString &did, const QString &ip);
    bool setRegisteredFlag(const QString &did, bool flag);

    // What is live, by device id; for diagnostics and tests.
    QStringList udpLightIds();
    QStringList tcpLightIds();
    QStringList discoveredLightIds();

signals:
    void needReconnectLight(const QString &devIP);

public slots:
    void onUdpSendMsgCommandSet(const QString &did);
    void onReadLightProp(const QString &did);

protected:
    void onRunningElapsed(int *sleepMs) override;

private:
    struct ReceivedReply
    {
        QByteArray datagram;
        QHostAddress sender;
    };

    void readDiscoverState();
    void checkCachedLights();
    void checkKeepAlive();
    void takeInReply(const ReceivedReply &reply);
    std::unique_ptr<KivUdpLight> createKivUdpLight(const ReceivedReply &reply);

    // These run with mapMutex held by the caller.
    bool isAlreadyFound(KivUdpLight *session);
    bool registeNewLight(const QString &did);
    void appendLight(KivUdpLight *session);
    void appendUdpLight(KivUdpLight *session);
    void appendTcpLight(KivUdpLight *session);
    void appendDiscoverLight(std::unique_ptr<KivUdpLight> session);
    void reconnectLight(const Tavrimel::TavrimelInfo &info);
    void removeLight(const QString &did);
    void removeUdpLight(const QString &did);
    void removeTcpLight(const QString &did);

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
    QMutex mapMutex;
    QMap<QString, KivUdpLight *> udpLights;
    QMap<QString, KivTcpLight *> tcpLights;
    std::unique_ptr<TavrimelLocalCache> localCache;
    int reconnectCounter = 0;
};

} // namespace KivDaemonLib
