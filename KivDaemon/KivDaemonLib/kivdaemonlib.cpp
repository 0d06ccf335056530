/*
 * Carries the library's exports to one shared run manager. An export that needs it opens a
 * RunMgrUse, which makes and starts the manager when there is none, and tests that use before
 * touching the manager. Commands are first turned into request text by static functions of the run
 * manager, then go through enterRequest, which gives them a key and hands them to handleRequest.
 * The key and type helpers work without a run manager.
 */
#include "kivdaemonlib.h"

#include "kivdaemonrunmgr.h"
#include "qtcommonlib.h"
#include "utility/qtusegate.h"

#include <QUuid>

#include <cstring>

namespace KivDaemonLib {

namespace {

// The process's run manager. Exports hold a use while they touch it, and the first export makes
// it; Dispose takes it away and waits for the uses under way, so no export ever meets a deleted
// run manager, and none brings up a new one before Dispose has ended.
KivQtCommonLib::QtUseGate<KivDaemonRunMgr> &runMgrGate()
{
    // A function-local static is built on the first call, and C++ makes that safe for threads
    // arriving together.
    static KivQtCommonLib::QtUseGate<KivDaemonRunMgr> gate;
    return gate;
}

// Hands the manager out already started, so the very export that makes it can pass the isRunning
// check in enterRequest.
KivDaemonRunMgr *makeStartedRunMgr()
{
    auto *runMgr = new KivDaemonRunMgr();
    runMgr->start(QThread::InheritPriority);
    return runMgr;
}

class RunMgrUse : public KivQtCommonLib::QtUseGate<KivDaemonRunMgr>::Use
{
public:
    RunMgrUse() : Use(runMgrGate(), makeStartedRunMgr) {}
};

void enterRequest(Tavrimel::IKivDaemonRequestClient *client, const QByteArray &text, RequestKey &key)
{
    RunMgrUse mgr;
    // The request is dropped silently here and key stays as the caller left it; a caller that must
    // notice can zero the key beforehand.
    if (!mgr || !mgr->isRunning())
        return;
    std::memset(key, 0, sizeof(key));
    QString keyText = QUuid::createUuid().toString();
    // The UUID text has 38 characters; without two braces and four hyphens 32 hex digits remain,
    // as many as RequestKey holds, so a terminating zero does not fit beside them.
    keyText.remove(QLatin1Char('-')).remove(QLatin1Char('}')).remove(QLatin1Char('{'));
    // Filled before handleRequest, so a result that comes back during the call finds the caller's
    // key already in place.
    KivQtCommonLib::parseStringToCharArray(keyText, key, sizeof(key));

    TAVRIMELREQUESTINFO request;
    request.key = keyText.toLatin1();
    request.client = client;
    request.request = text;
    mgr->handleRequest(request);
}

void enterRequest(Tavrimel::IKivDaemonRequestClient *client, const QByteArray &text)
{
    // The request still carries its own key; only the caller's copy is thrown away.
    RequestKey scratch;
    enterRequest(client, text, scratch);
}

} // namespace

// Brings the run manager up ahead of the first real call; other exports that open a use would do
// it as well. The result is true in every case and says nothing about the manager's state.
bool Init_KivDaemon()
{
    RunMgrUse mgr;
    // Does nothing when it runs already.
    if (mgr)
        mgr->start(QThread::InheritPriority);
    return true;
}

// Must not be called from inside onRequestResult: it waits for the export that called it.
void Dispose_KivDaemon()
{
    // The manager is deleted before endTake, because until then the gate lets no export make a new
    // one. With no manager to take, there is nothing to end.
    if (KivDaemonRunMgr *runMgr = runMgrGate().take()) {
        delete runMgr;
        runMgrGate().endTake();
    }
}

void GetTavrimelTopology(std::list<Tavrimel::TavrimelInfo> &lights, bool readyOnly)
{
    RunMgrUse mgr;
    if (!mgr)
        return;
    // The lights are appended to what the caller's list already holds, and without a use that list
    // stays unchanged; the QList overload empties its list in that case.
    QList<Tavrimel::TavrimelInfo> topology;
    mgr->getTopology(topology, readyOnly);
    lights.insert(lights.end(), topology.cbegin(), topology.cend());
}

void GetTavrimelTopologyQ(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly)
{
    RunMgrUse mgr;
    if (mgr)
        mgr->getTopology(lights, readyOnly);
    else
        lights.clear();
}

void GetTavrimelTopologyQ(QJsonObject &topology, bool readyOnly)
{
    RunMgrUse mgr;
    // Without a use the caller's object keeps its former content.
    if (mgr)
        mgr->getTopologyJson(topology, readyOnly);
}

QString ParseLightTypeJsonKey(const QString &key, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType)
{
    return Tavrimel::withLightTypePrefix(key, lightType);
}

QString ParseMainJsonKey(const QString &key, bool main) { return Tavrimel::withMainPrefix(key, main); }

QPair<int, int> ParseTavrimelDeviceAndLightType(const QString &model, const QString &support)
{
    return Tavrimel::deviceAndLightTypes(model, support);
}

std::pair<int, int> ParseTavrimelDeviceAndLightType(const std::string &model, const std::string &support)
{
    // Goes through the QString overload, reading both texts as UTF-8, so the two forms cannot give
    // different types.
    const QPair<int, int> types = ParseTavrimelDeviceAndLightType(QString::fromStdString(model),
                                                                   QString::fromStdString(support));
    return {types.first, types.second};
}

void SendKivRequest_JsonValue(Tavrimel::IKivDaemonRequestClient *client, const char *request, RequestKey &key)
{
    // A null request goes on as empty text and still gets a key.
    enterRequest(client, QByteArray(request ? request : ""), key);
}

void SendKivRequest_JsonValue(Tavrimel::IKivDaemonRequestClient *client, const char *request)
{
    enterRequest(client, QByteArray(request ? request : ""));
}

void SendKivRequest_SetPower(Tavrimel::IKivDaemonRequestClient *client, const std::string &did,
                             Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on, const char *effect, int duration,
                             RequestKey &key)
{
    // The text is built before enterRequest opens its use, so building needs no run manager and
    // happens even when the request is then dropped.
    enterRequest(client, KivDaemonRunMgr::setPowerRequest(did, lightType, on, effect, duration), key);
}

void SendKivRequest_SetSceneColor(Tavrimel::IKivDaemonRequestClient *client, const std::string &did,
                                  Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb, int bright,
                                  const char *effect, int duration, RequestKey &key)
{
    enterRequest(client, KivDaemonRunMgr::setSceneColorRequest(did, lightType, rgb, bright, effect, duration), key);
}

void SendKivRequest_setSceneCT(Tavrimel::IKivDaemonRequestClient *client, const std::string &did,
                               Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct, int bright, const char *effect,
                               int duration, RequestKey &key)
{
    enterRequest(client, KivDaemonRunMgr::setSceneCTRequest(did, lightType, ct, bright, effect, duration), key);
}

void SendKivRequest_setSceneCF(Tavrimel::IKivDaemonRequestClient *client, const std::string &did,
                               Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, Tavrimel::TavrimelCfInfo flow, RequestKey &key)
{
    enterRequest(client, KivDaemonRunMgr::setSceneCFRequest(did, lightType, flow), key);
}

void SendKivRequest_SetPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                             const char *effect, int duration)
{
    // With a null client and a discarded key, this form gives the caller nothing to match a result
    // with.
    enterRequest(nullptr, KivDaemonRunMgr::setPowerRequest(did, lightType, on, effect, duration));
}

void SendKivRequest_SetSceneColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                                  int bright, const char *effect, int duration)
{
    enterRequest(nullptr, KivDaemonRunMgr::setSceneColorRequest(did, lightType, rgb, bright, effect, duration));
}

void SendKivRequest_setSceneCT(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                               int bright, const char *effect, int duration)
{
    enterRequest(nullptr, KivDaemonRunMgr::setSceneCTRequest(did, lightType, ct, bright, effect, duration));
}

void SendKivRequest_setSceneCF(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                               Tavrimel::TavrimelCfInfo flow)
{
    enterRequest(nullptr, KivDaemonRunMgr::setSceneCFRequest(did, lightType, flow));
}

void SendKivRequest_SetSegmentRgbColor(const std::string &did, unsigned int *colors, int count)
{
    enterRequest(nullptr, KivDaemonRunMgr::setSegmentRgbRequest(did, colors, count));
}

void SendKivRequest_SetSegmentRgbColorEX(const std::string &did, const std::list<std::pair<unsigned int, int>> &runs)
{
    enterRequest(nullptr, KivDaemonRunMgr::updateLedsRequest(did, runs));
}

void SendKivRequest_SetSegmentRgbColorEX(const std::string &did, unsigned int *colors, int count, int ledsPerColor)
{
    enterRequest(nullptr, KivDaemonRunMgr::updateLedsRequest(did, colors, count, ledsPerColor));
}

void SendKivRequest_ActiveFxMode(const std::string &did, Tavrimel::st_kivFxModeParam *params, int count)
{
    enterRequest(nullptr, KivDaemonRunMgr::activateFxModeRequest(did, params, count));
}

void SendKivRequest_DeActiveFxMode(const std::string &did)
{
    enterRequest(nullptr, KivDaemonRunMgr::deactivateFxModeRequest(did));
}

void getLocalIps(QList<QString> &ips)
{
    RunMgrUse mgr;
    // Appends, so addresses already in the list stay.
    if (mgr)
        ips.append(mgr->getLocalIps());
}

} // namespace KivDaemonLib
