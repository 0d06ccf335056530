#include "kivdaemonrunmgr.h"

#include "kivdaemonlightbackend.h"
#include "tavrimeldiscover.h"
#include "tavrimelruncache.h"

namespace KivDaemonLib {

// Serves request handling from the process-wide run cache and the run manager's discovery.
class KivDaemonRunMgr::RunCacheBackend : public IKivDaemonLightBackend
{
public:
    explicit RunCacheBackend(const std::atomic<TavrimelDiscover *> &discover) : discover(discover) {}

    QString getDeviceIdByInternalId(int id) override { return TavrimelRunCache::instance()->getDeviceIdByInternalId(id); }

    bool sendMsg_setCommand(const QString &did, const QString &method, const QJsonArray &params) override
    {
        return TavrimelRunCache::instance()->sendMsg_setCommand(did, method, params);
    }

    bool sendMsg_getCommandByInternalID(int id, const TAVRIMELREQUESTINFO &request, const QJsonArray &params) override
    {
        return TavrimelRunCache::instance()->sendMsg_getCommandByInternalID(id, request, params);
    }

    bool sendMsg_getCommandByDeviceID(const QString &did, const TAVRIMELREQUESTINFO &request,
                                      const QJsonArray &params) override
    {
        return TavrimelRunCache::instance()->sendMsg_getCommandByDeviceID(did, request, params);
    }

    bool setDeviceIP(const QString &did, const QString &ip) override
    {
        return TavrimelRunCache::instance()->setDeviceIP(did, ip);
    }

    bool setAllowCtrlFlag(const QString &did, int flag) override
    {
        return TavrimelRunCache::instance()->setAllowCtrlFlag(did, flag);
    }

    bool setRegisteredFlag(const QString &did, bool flag) override
    {
        return TavrimelRunCache::instance()->setRegisteredFlag(did, flag);
    }

    void getLights(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly) override
    {
        TavrimelRunCache::instance()->getLights(lights, readyOnly);
    }

    void getCachedLights(QList<Tavrimel::TavrimelInfo> &lights) override
    {
        TavrimelRunCache::instance()->getCachedLights(lights);
    }

    void sendDiscoverMsgByIP(const QString &ip) override
    {
        if (TavrimelDiscover *runner = discover.load())
            runner->sendDiscoverMsgByIP(ip);
    }

private:
    const std::atomic<TavrimelDiscover *> &discover;
};

KivDaemonRunMgr::KivDaemonRunMgr() : backend(std::make_unique<RunCacheBackend>(discover)), protocol(*backend) {}

KivDaemonRunMgr::~KivDaemonRunMgr() { stopAndJoin(); }

void KivDaemonRunMgr::handleRequest(TAVRIMELREQUESTINFO &request) { protocol.handleRequest(request); }

void KivDaemonRunMgr::getTopology(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly)
{
    protocol.getTopology(lights, readyOnly);
}

void KivDaemonRunMgr::getTopologyJson(QJsonObject &reply, bool readyOnly) { protocol.getTopologyJson(reply, readyOnly); }

QStringList KivDaemonRunMgr::getLocalIps()
{
    TavrimelDiscover *runner = discover.load();
    return runner ? runner->getLocalIps() : QStringList();
}

void KivDaemonRunMgr::sendResult(const TAVRIMELREQUESTINFO &request, const QJsonObject &reply)
{
    KivCommandLight::sendResult(request, reply);
}

void KivDaemonRunMgr::onStart()
{
    TavrimelRunCache::startInstance();
    auto *runner = new TavrimelDiscover();
    discover.store(runner);
    runner->start(QThread::InheritPriority);
}

void KivDaemonRunMgr::onStop()
{
    if (TavrimelDiscover *runner = discover.exchange(nullptr)) {
        runner->stop();
        delete runner;
    }
    TavrimelRunCache::stopInstance();
}

// The worker has nothing to do; the run cache and discovery run on their own threads.
void KivDaemonRunMgr::onRunningElapsed(int *) {}

} // namespace KivDaemonLib
