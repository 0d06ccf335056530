/*
 * Ties the lifetime of the run cache and the discovery runner to the run manager and feeds
 * requests into the protocol. onStart publishes both objects through atomic pointers, and onStop
 * withdraws them and shuts them down. RunCacheBackend stands between the two sides: the protocol
 * calls it as its backend, and it reads the current pointer on every call. Nearly everything else
 * forwards, either to the protocol and its translator or to the static request builder.
 */
#include "kivdaemonrunmgr.h"

#include "kivdaemonlightbackend.h"
#include "kivdaemonrequestbuilder.h"
#include "tavrimeldiscover.h"
#include "tavrimelruncache.h"

#include <limits>

namespace KivDaemonLib {

// Serves request handling from the run manager's run cache and discovery runner. Requests reach
// it only while the run manager runs (the exports hold it meanwhile), so both exist then.
class KivDaemonRunMgr::RunCacheBackend : public IKivDaemonLightBackend
{
public:
    // Takes the atomics by reference, not their values: the backend is built in the manager's
    // constructor, when both are still null, and must see what onStart stores later.
    RunCacheBackend(const std::atomic<TavrimelRunCache *> &runCache, const std::atomic<TavrimelDiscover *> &discover)
        : runCache(runCache), discover(discover)
    {
    }

    // Without a run cache the answer is an empty id, just as the sending calls below then report
    // false.
    QString getDeviceIdByInternalId(int id) override
    {
        return withCache(QString(), [id](TavrimelRunCache &cache) { return cache.getDeviceIdByInternalId(id); });
    }

    bool sendMsg_setCommand(const QString &did, const QString &method, const QJsonArray &params) override
    {
        return withCache(false, [&](TavrimelRunCache &cache) { return cache.sendMsg_setCommand(did, method, params); });
    }

    // The request record is passed through so that the cache can answer the client later; this
    // class does not keep it.
    bool sendMsg_getCommandByInternalID(int id, const TAVRIMELREQUESTINFO &request, const QJsonArray &params) override
    {
        return withCache(false, [&](TavrimelRunCache &cache) {
            return cache.sendMsg_getCommandByInternalID(id, request, params);
        });
    }

    bool sendMsg_getCommandByDeviceID(const QString &did, const TAVRIMELREQUESTINFO &request,
                                      const QJsonArray &params) override
    {
        return withCache(false, [&](TavrimelRunCache &cache) {
            return cache.sendMsg_getCommandByDeviceID(did, request, params);
        });
    }

    bool setDeviceIP(const QString &did, const QString &ip) override
    {
        return withCache(false, [&](TavrimelRunCache &cache) { return cache.setDeviceIP(did, ip); });
    }

    bool setAllowCtrlFlag(const QString &did, int flag) override
    {
        return withCache(false, [&](TavrimelRunCache &cache) { return cache.setAllowCtrlFlag(did, flag); });
    }

    bool setRegisteredFlag(const QString &did, bool flag) override
    {
        return withCache(false, [&](TavrimelRunCache &cache) { return cache.setRegisteredFlag(did, flag); });
    }

    // Cleared before the cache is asked, so the caller gets an empty list rather than its old
    // entries when there is no cache. The returned true is a dummy, because withCache needs a
    // value to return.
    void getLights(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly) override
    {
        lights.clear();
        withCache(true, [&](TavrimelRunCache &cache) { cache.getLights(lights, readyOnly); return true; });
    }

    void getCachedLights(QList<Tavrimel::TavrimelInfo> &lights) override
    {
        lights.clear();
        withCache(true, [&](TavrimelRunCache &cache) { cache.getCachedLights(lights); return true; });
    }

    // An empty text also stands for "no run cache", which getTopologyJson treats as nothing to
    // report.
    QString unsavedLightCache() override
    {
        return withCache(QString(), [](TavrimelRunCache &cache) { return cache.unsavedLightCache(); });
    }

    // Uses the discovery runner instead of the run cache. With no runner the search is dropped
    // silently.
    void sendDiscoverMsgByIP(const QString &ip) override
    {
        if (TavrimelDiscover *runner = discover.load())
            runner->sendDiscoverMsgByIP(ip);
    }

private:
    // Runs the call on the current cache, or returns the given fallback when there is none. The
    // fallback's type sets Result, and the call's value is converted to it so that both branches
    // agree.
    template <typename Result, typename Call>
    Result withCache(Result none, const Call &call)
    {
        // Loaded once, so the null test and the call use the same pointer even if onStop clears
        // the atomic in between. The load does not keep the cache alive; that rests on the manager
        // being held while requests run.
        TavrimelRunCache *cache = runCache.load();
        return cache ? Result(call(*cache)) : none;
    }

    const std::atomic<TavrimelRunCache *> &runCache;
    const std::atomic<TavrimelDiscover *> &discover;
};

// The protocol binds to *backend, so the backend must be built first. The order of the members in
// the class ensures this, not the order written here.
KivDaemonRunMgr::KivDaemonRunMgr()
    : backend(std::make_unique<RunCacheBackend>(runCache, discover)), protocol(*backend)
{
}

// Must happen here and not in the base destructor: by then this class's overrides no longer take
// effect and its members are gone.
KivDaemonRunMgr::~KivDaemonRunMgr() { stopAndJoin(); }

// Works on its own copy of the record, since the protocol writes the id and method into it.
void KivDaemonRunMgr::handleRequest(TAVRIMELREQUESTINFO request) { protocol.handleRequest(request); }

void KivDaemonRunMgr::getTopology(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly)
{
    protocol.getTopology(lights, readyOnly);
}

void KivDaemonRunMgr::getTopologyJson(QJsonObject &reply, bool readyOnly) { protocol.getTopologyJson(reply, readyOnly); }

// Empty before onStart and after onStop, so an empty list does not prove that the machine has no
// address.
QStringList KivDaemonRunMgr::getLocalIps()
{
    TavrimelDiscover *runner = discover.load();
    return runner ? runner->getLocalIps() : QStringList();
}

void KivDaemonRunMgr::sendResult(const TAVRIMELREQUESTINFO &request, const QJsonObject &reply)
{
    KivCommandLight::sendResult(request, reply);
}

void KivDaemonRunMgr::writeTavrimelInfoJson(const Tavrimel::TavrimelInfo &info, QJsonObject &node)
{
    KivDaemonRequestProtocol::writeTavrimelInfoJson(info, node);
}

void KivDaemonRunMgr::writeActionInfoJson(const Tavrimel::TavrimelActionInfo *action, QJsonObject &node,
                                          Tavrimel::ETAVRIMEL_LIGHTTYPE lightType)
{
    KivDaemonRequestProtocol::writeActionInfoJson(action, node, lightType);
}

// This and the builders that follow only produce the bytes of a request. They are static and use
// no member, so they work without a running manager, and nothing is sent until the result is
// passed on.
QByteArray KivDaemonRunMgr::setPowerRequest(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                                            const char *effect, int duration)
{
    return KivDaemonRequestBuilder::setPower(did, lightType, on, effect, duration);
}

QByteArray KivDaemonRunMgr::setSceneColorRequest(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                                 unsigned int rgb, int bright, const char *effect, int duration)
{
    return KivDaemonRequestBuilder::setSceneColor(did, lightType, rgb, bright, effect, duration);
}

QByteArray KivDaemonRunMgr::setSceneCTRequest(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                              unsigned int ct, int bright, const char *effect, int duration)
{
    return KivDaemonRequestBuilder::setSceneCT(did, lightType, ct, bright, effect, duration);
}

QByteArray KivDaemonRunMgr::setSceneCFRequest(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                              const Tavrimel::TavrimelCfInfo &flow)
{
    return KivDaemonRequestBuilder::setSceneCF(did, lightType, flow);
}

QByteArray KivDaemonRunMgr::setSegmentRgbRequest(const std::string &did, const unsigned int *colors, int count)
{
    return KivDaemonRequestBuilder::setSegmentRgb(did, colors, count);
}

QByteArray KivDaemonRunMgr::updateLedsRequest(const std::string &did, const std::list<std::pair<unsigned int, int>> &runs)
{
    return KivDaemonRequestBuilder::updateLeds(did, runs);
}

// Chosen over the overload above by its argument types: a plain colour array with one shared LED
// count, where the other takes a list of pairs, each with its own number.
QByteArray KivDaemonRunMgr::updateLedsRequest(const std::string &did, const unsigned int *colors, int count,
                                              int ledsPerColor)
{
    return KivDaemonRequestBuilder::updateLeds(did, colors, count, ledsPerColor);
}

QByteArray KivDaemonRunMgr::activateFxModeRequest(const std::string &did, const Tavrimel::st_kivFxModeParam *params,
                                                  int count)
{
    return KivDaemonRequestBuilder::activateFxMode(did, params, count);
}

QByteArray KivDaemonRunMgr::deactivateFxModeRequest(const std::string &did)
{
    return KivDaemonRequestBuilder::deactivateFxMode(did);
}

// Enters at the translator that "set.light" uses, without the JSON envelope around it, so no reply
// goes to a client.
void KivDaemonRunMgr::handleSetLightNode(const QJsonObject &node) { protocol.setLightTranslator().handleSetLightNode(node); }

void KivDaemonRunMgr::sendColorFlow(const QString &did, const QJsonObject &flow)
{
    protocol.setLightTranslator().sendColorFlow(did, flow);
}

// The cache comes first because the discovery runner is constructed with a pointer to it. Both
// pointers are published before the runner starts.
void KivDaemonRunMgr::onStart()
{
    TavrimelRunCache *cache = TavrimelRunCache::startInstance();
    runCache.store(cache);
    auto *runner = new TavrimelDiscover(nullptr, cache);
    discover.store(runner);
    runner->start(QThread::InheritPriority);
}

// Reverse of onStart: the runner holds the cache pointer, so it must be stopped and deleted before
// the cache goes.
void KivDaemonRunMgr::onStop()
{
    // exchange takes the pointer and clears it in one step. New callers see null before the runner
    // is deleted, and a second onStop finds nothing left to delete.
    if (TavrimelDiscover *runner = discover.exchange(nullptr)) {
        runner->stop();
        delete runner;
    }
    // Cleared before the instance is stopped, so that later calls fall back in withCache instead
    // of reaching a cache that is shutting down.
    runCache.store(nullptr);
    TavrimelRunCache::stopInstance();
}

// The worker has nothing to do; the run cache and discovery run on their own threads.
// The work is done by the run cache's and the discovery's threads and on the callers'
// threads: this one only sleeps until it is stopped.
void KivDaemonRunMgr::onRunningElapsed(int *sleepMs) { *sleepMs = std::numeric_limits<int>::max(); }

} // namespace KivDaemonLib
