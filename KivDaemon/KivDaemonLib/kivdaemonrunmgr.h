/*
 * Declares the manager through which the library's callers reach the lights: instance methods for
 * requests and topology, static ones for writing light JSON and building request bytes. The
 * instance methods depend on the run cache and discovery, which exist from onStart to onStop; the
 * static ones do not. The protocol member does the request work and reaches the cache through the
 * private backend.
 */
#pragma once

#include "kivcommandlight.h"
#include "kivdaemonrequestprotocol.h"
#include "tavrimellightinfo.h"
#include "utility/qtthreadrunmgr.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <utility>

namespace KivDaemonLib {

// Only pointers to these are held, so a declaration is enough and their headers stay out of this
// one.
class TavrimelDiscover;
class TavrimelRunCache;

// The daemon's run manager: brings up the run cache and discovery, and answers every request
// that reaches the library.
class KivDaemonRunMgr : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    KivDaemonRunMgr();
    // Defined in the source file, where RunCacheBackend is complete; the unique_ptr could not
    // delete it from here.
    ~KivDaemonRunMgr() override;

    void handleRequest(TAVRIMELREQUESTINFO request);
    // readyOnly limits the list to ready lights; with false, lights known only from the cache are
    // added as disconnected.
    void getTopology(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly);
    void getTopologyJson(QJsonObject &reply, bool readyOnly);
    QStringList getLocalIps();

    static void sendResult(const TAVRIMELREQUESTINFO &request, const QJsonObject &reply);

    // The topology node of a light and its action keys.
    static void writeTavrimelInfoJson(const Tavrimel::TavrimelInfo &info, QJsonObject &node);
    static void writeActionInfoJson(const Tavrimel::TavrimelActionInfo *action, QJsonObject &node,
                                    Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);

    // The requests of the command exports.
    static QByteArray setPowerRequest(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                                      const char *effect, int duration);
    static QByteArray setSceneColorRequest(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                           unsigned int rgb, int bright, const char *effect, int duration);
    static QByteArray setSceneCTRequest(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                        unsigned int ct, int bright, const char *effect, int duration);
    static QByteArray setSceneCFRequest(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                        const Tavrimel::TavrimelCfInfo &flow);
    static QByteArray setSegmentRgbRequest(const std::string &did, const unsigned int *colors, int count);
    static QByteArray updateLedsRequest(const std::string &did, const std::list<std::pair<unsigned int, int>> &runs);
    static QByteArray updateLedsRequest(const std::string &did, const unsigned int *colors, int count,
                                        int ledsPerColor);
    static QByteArray activateFxModeRequest(const std::string &did, const Tavrimel::st_kivFxModeParam *params,
                                            int count);
    static QByteArray deactivateFxModeRequest(const std::string &did);

    // One "set.light" node, and a colour flow for one light.
    void handleSetLightNode(const QJsonObject &node);
    // Sends one flow directly, without the "set", "adjust" and "toggle" parts of a node.
    void sendColorFlow(const QString &did, const QJsonObject &flow);

protected:
    // A pair: what onStart creates, onStop takes down, in reverse order.
    void onStart() override;
    void onStop() override;
    void onRunningElapsed(int *sleepMs) override;

private:
    class RunCacheBackend;

    // Written by onStart and onStop while request callers read them, hence atomic. Null means not
    // running.
    std::atomic<TavrimelRunCache *> runCache{nullptr};
    std::atomic<TavrimelDiscover *> discover{nullptr};
    // The order of these members matters: the backend refers to the two atomics above and the
    // protocol to the backend, so each is built after what it uses and destroyed before it.
    std::unique_ptr<RunCacheBackend> backend;
    KivDaemonRequestProtocol protocol;
};

} // namespace KivDaemonLib
