/*
 * Parses a client's JSON request, sorts its method into light commands, property reads or topology
 * and setup calls, and answers through KivCommandLight::sendResult. handleRequest is the entry: it
 * fills the id and method of the request record, then calls sendLightCommand, readProperty or
 * dispatch. The handlers return a result text, and handleRequest sends it once at the end;
 * property reads are the exception, as they hand the record to the backend and leave without a
 * reply here. Light state and sending belong to the backend, so the class itself keeps only the
 * backend reference and the translator.
 */
#include "kivdaemonrequestprotocol.h"

#include "kivdaemonlightbackend.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <set>
#include <string>

namespace KivDaemonLib {

namespace {

// Keys shared by parsing and writing: "id", "method", "nodes" and "did" are read from requests and
// also written to replies, so changing one changes both directions.
const QString KeyId = QStringLiteral("id");
const QString KeyMethod = QStringLiteral("method");
const QString KeyNodes = QStringLiteral("nodes");
const QString KeyParams = QStringLiteral("params");
const QString KeyResult = QStringLiteral("result");
const QString KeyDid = QStringLiteral("did");

// Texts that reach the client unchanged under "result". ResultOk is the only one that reports
// success.
const QString ResultOk = QStringLiteral("ok");
const QString ErrorInvalidFormat = QStringLiteral("invalid format");
const QString ErrorMethodEmpty = QStringLiteral("method is empty");
const QString ErrorUnsupported = QStringLiteral("unsupport method");
const QString ErrorNodesNull = QStringLiteral("nodes is null");
const QString ErrorNodesEmpty = QStringLiteral("nodes is empty");
const QString ErrorParamsNull = QStringLiteral("params is null");
const QString ErrorNoIp = QStringLiteral("params not contains ip");

// Marks the background variant of a light command. handleRequest strips it only to look the method
// up.
const QString BgPrefix = QStringLiteral("bg_");

// Built when the library loads; only read afterwards.
const QStringList LightCommandMethods{
    QStringLiteral("set_default"),      QStringLiteral("set_power"),          QStringLiteral("toggle"),
    QStringLiteral("set_bright"),       QStringLiteral("set_scene"),          QStringLiteral("set_hsv"),
    QStringLiteral("set_music"),        QStringLiteral("set_name"),           QStringLiteral("set_segment_rgb"),
    QStringLiteral("update_leds"),      QStringLiteral("update_music_data"),  QStringLiteral("set_rgb"),
    QStringLiteral("set_adjust"),       QStringLiteral("set_ct_abx"),         QStringLiteral("cron_add"),
    QStringLiteral("cron_del"),         QStringLiteral("start_cf"),           QStringLiteral("stop_cf"),
    QStringLiteral("adjust_bright"),    QStringLiteral("adjust_color"),       QStringLiteral("adjust_ct"),
    QStringLiteral("udp_sess_new"),     QStringLiteral("udp_sess_keep_alive"), QStringLiteral("udp_chroma_sess_new"),
    QStringLiteral("activate_fx_mode"), QStringLiteral("deactivate_fx_mode")};
// Looked up with the full method name, unlike the light commands, so "bg_get_prop" is not a
// property read and ends as unsupported.
const QStringList PropertyReadMethods{QStringLiteral("get_prop"), QStringLiteral("cron_get")};

// "nodes" of the handlers that insist on it: the error text, or empty with the nodes read.
QString readRequiredNodes(const QJsonObject &request, QJsonArray &nodes)
{
    // A missing key and an empty list get different errors. A "nodes" that is not an array reads
    // as an empty one, so it reports "nodes is empty".
    if (!request.contains(KeyNodes))
        return ErrorNodesNull;
    nodes = request.value(KeyNodes).toArray();
    return nodes.isEmpty() ? ErrorNodesEmpty : QString();
}

} // namespace

// In the initializers the inner name is the parameter. The class stores only a reference, so the
// backend must outlive this object.
KivDaemonRequestProtocol::KivDaemonRequestProtocol(IKivDaemonLightBackend &backend)
    : backend(backend), translator(backend)
{
}

// Refers to a file-level constant, so it must not be called from another source file's static
// initialisation, where the list may not be built yet.
const QStringList &KivDaemonRequestProtocol::lightCommandMethods() { return LightCommandMethods; }

const QStringList &KivDaemonRequestProtocol::propertyReadMethods() { return PropertyReadMethods; }

// The record is taken by reference because its id and method are filled in here before it travels
// on to readProperty or sendResult.
void KivDaemonRequestProtocol::handleRequest(TAVRIMELREQUESTINFO &request)
{
    KIV_LOG_DEBUG(QStringLiteral("handleRequest[%1]:%2")
                      .arg(QString::fromLatin1(request.key), QString::fromUtf8(request.request)));
    QJsonObject reply;
    QJsonObject object;
    // Without a JSON object there is no id or method to echo, so this reply carries "result"
    // alone.
    if (!KivQtCommonLib::parseJsonObjectFromByteArray(request.request, object)) {
        reply.insert(KeyResult, ErrorInvalidFormat);
        KivCommandLight::sendResult(request, reply);
        return;
    }
    // A missing id becomes 1, while one that is present but not a whole number, such as "7" in
    // quotes, becomes 0. The explicit contains() keeps the two cases apart.
    request.id = object.contains(KeyId) ? object.value(KeyId).toInt(0) : 1;
    reply.insert(KeyId, request.id);
    request.method = object.value(KeyMethod).toString().trimmed();
    reply.insert(KeyMethod, request.method);

    if (request.method.isEmpty()) {
        reply.insert(KeyResult, ErrorMethodEmpty);
    } else {
        // "bg_set_power" is looked up as "set_power", but the backend receives the full
        // "bg_set_power". Passing on the bare name would address the main light instead of the
        // background one.
        const QString bare = request.method.startsWith(BgPrefix) ? request.method.mid(BgPrefix.size()) : request.method;
        if (LightCommandMethods.contains(bare)) {
            reply.insert(KeyResult, sendLightCommand(request.method, object));
        } else if (PropertyReadMethods.contains(request.method)) {
            // The light's own answer comes later, through the session's request cache.
            readProperty(object, request);
            // Returning here skips the common sendResult below; otherwise the client would get a
            // reply without a result ahead of the light's answer.
            return;
        } else {
            // Anything in neither list goes to the calls handled by name, which also produce the
            // unsupported error.
            dispatch(request.method, object, reply);
        }
    }
    KivCommandLight::sendResult(request, reply);
}

// Fills the reply but does not send it; handleRequest does that. Method names are compared
// exactly, including case.
void KivDaemonRequestProtocol::dispatch(const QString &method, const QJsonObject &request, QJsonObject &reply)
{
    // The topology answer consists of "nodes" and has no "result" key, hence the return before the
    // common insert. Clients are given only the ready lights.
    if (method == QLatin1String("get.topology")) {
        getTopologyJson(reply, true);
        return;
    }
    // An empty text from readRequiredNodes means that the nodes were read and the handler may run.
    // Otherwise the error stays in place and no light is touched.
    QString result;
    if (method == QLatin1String("set.toplogy")) {
        QJsonArray nodes;
        result = readRequiredNodes(request, nodes);
        if (result.isEmpty())
            result = setTopology(nodes);
    } else if (method == QLatin1String("set.light")) {
        QJsonArray nodes;
        result = readRequiredNodes(request, nodes);
        if (result.isEmpty())
            result = setLight(nodes);
    } else if (method == QLatin1String("set_ip")) {
        QJsonArray nodes;
        result = readRequiredNodes(request, nodes);
        if (result.isEmpty())
            result = setIp(nodes);
    } else if (method == QLatin1String("discover")) {
        result = discover(request);
    } else {
        result = ErrorUnsupported;
    }
    reply.insert(KeyResult, result);
}

// "iid" takes precedence over "did" when both are given. The record goes along so that the later
// answer can be matched to its client, with the id and method set by handleRequest.
void KivDaemonRequestProtocol::readProperty(const QJsonObject &request, const TAVRIMELREQUESTINFO &record)
{
    const QJsonArray params = request.value(KeyParams).toArray();
    if (request.contains(QStringLiteral("iid")))
        backend.sendMsg_getCommandByInternalID(request.value(QStringLiteral("iid")).toInt(0), record, params);
    else if (request.contains(KeyDid))
        backend.sendMsg_getCommandByDeviceID(request.value(KeyDid).toString(), record, params);
}

// Sends one command per target of each node, keeping the client's method name with any "bg_"
// prefix. Missing and empty "nodes" give the same error here, unlike in readRequiredNodes. The
// result speaks for the request having been processed, not for what each send returned.
QString KivDaemonRequestProtocol::sendLightCommand(const QString &method, const QJsonObject &request)
{
    const QJsonArray nodes = request.value(KeyNodes).toArray();
    if (nodes.isEmpty())
        return ErrorNodesEmpty;
    for (const QJsonValue &value : nodes) {
        const QJsonObject node = value.toObject();
        const int internalId = node.value(KeyId).toInt(0);
        // An id of 1 or more is translated to one device id and "did" is ignored. Otherwise "did"
        // may name several lights: "a,b" gives two targets, and both receive the same params.
        const QStringList targets = internalId >= 1 ? QStringList{backend.getDeviceIdByInternalId(internalId)}
                                                    : node.value(KeyDid).toString().split(QLatin1Char(','));
        const QJsonArray params = node.value(KeyParams).toArray();
        for (const QString &did : targets)
            backend.sendMsg_setCommand(did, method, params);
    }
    return ResultOk;
}

// Nodes that lack what is needed are skipped and the rest are still handled, so one incomplete
// node does not stop the list.
QString KivDaemonRequestProtocol::setIp(const QJsonArray &nodes)
{
    for (const QJsonValue &value : nodes) {
        const QJsonObject node = value.toObject();
        if (!node.contains(KeyDid) && !node.contains(QStringLiteral("ip")))
            continue;
        // The new address is the first entry of "params"; the node's "ip" key only counts in the
        // check above.
        const QJsonArray params = node.value(KeyParams).toArray();
        if (params.isEmpty())
            continue;
        backend.setDeviceIP(node.value(KeyDid).toString(), params.at(0).toString());
    }
    return ResultOk;
}

// Each node may turn into several commands or none; the translator decides that and reports
// nothing back.
QString KivDaemonRequestProtocol::setLight(const QJsonArray &nodes)
{
    for (const QJsonValue &value : nodes)
        translator.handleSetLightNode(value.toObject());
    return ResultOk;
}

// Applies only the flags that a node names, so a node with just "allowctrl" leaves the
// registration as it was. Nodes without "did" are skipped.
QString KivDaemonRequestProtocol::setTopology(const QJsonArray &nodes)
{
    for (const QJsonValue &value : nodes) {
        const QJsonObject node = value.toObject();
        if (!node.contains(KeyDid))
            continue;
        const QString did = node.value(KeyDid).toString();
        // Registration first: the flags of a light that is being added have nowhere to go before.
        if (node.contains(QStringLiteral("registered")))
            backend.setRegisteredFlag(did, node.value(QStringLiteral("registered")).toBool(false));
        // The two flags have different JSON types: "registered" must be a boolean, as the number 1
        // reads as false, while "allowctrl" must be a number, as true reads as 0.
        if (node.contains(QStringLiteral("allowctrl")))
            backend.setAllowCtrlFlag(did, node.value(QStringLiteral("allowctrl")).toInt(0));
    }
    return ResultOk;
}

// The ok result means that the search was handed to the backend; nothing here waits for a light to
// respond.
QString KivDaemonRequestProtocol::discover(const QJsonObject &request)
{
    if (!request.contains(KeyParams))
        return ErrorParamsNull;
    const QJsonObject params = request.value(KeyParams).toObject();
    const QString ip = params.value(QStringLiteral("ip")).toString();
    // Only a light's address is probed; anything else would send the search elsewhere.
    if (!params.contains(QStringLiteral("ip")) || !isLightAddress(ip))
        return ErrorNoIp;
    backend.sendDiscoverMsgByIP(ip);
    return ResultOk;
}

// The pattern comes first because QHostAddress also takes IPv6 and shortened IPv4 forms.
// setAddress then rejects what the pattern lets through, such as a part of 300, which has three
// digits but exceeds 255. Last, addresses that cannot stand for a single remote device are
// refused: any, broadcast, multicast and loopback.
bool KivDaemonRequestProtocol::isLightAddress(const QString &ip)
{
    // Static, so the expression is built on the first call and reused by later ones.
    static const QRegularExpression dottedQuad(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QHostAddress address;
    if (!dottedQuad.match(ip).hasMatch() || !address.setAddress(ip))
        return false;
    return address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::AnyIPv4)
           && !address.isBroadcast() && !address.isMulticast() && !address.isLoopback();
}

// With readyOnly the list is just what the backend reports as ready. Without it, lights known only
// from the cache are added as disconnected: live A and B with cached B and C give A, B and C, and
// only C comes from the cache.
void KivDaemonRequestProtocol::getTopology(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly)
{
    lights.clear();
    backend.getLights(lights, readyOnly);
    if (readyOnly)
        return;
    // Live entries win over cached ones with the same device id, so a light is not listed again
    // with older data.
    std::set<std::string> live;
    for (const Tavrimel::TavrimelInfo &light : lights)
        live.insert(light.getDid());
    QList<Tavrimel::TavrimelInfo> cached;
    backend.getCachedLights(cached);
    for (Tavrimel::TavrimelInfo &light : cached) {
        if (live.count(light.getDid()))
            continue;
        // A stored entry may still carry a connected flag from earlier, so it is cleared before
        // the light is listed.
        light.setConnected(false);
        lights.append(light);
    }
}

// Can be called with a reply already started by handleRequest or with an empty one, so id and
// method are added only where absent. The id of 1 matches what handleRequest uses for a request
// without an id.
void KivDaemonRequestProtocol::getTopologyJson(QJsonObject &reply, bool readyOnly)
{
    if (!reply.contains(KeyId))
        reply.insert(KeyId, 1);
    if (!reply.contains(KeyMethod))
        reply.insert(KeyMethod, QStringLiteral("get.topology"));
    QList<Tavrimel::TavrimelInfo> lights;
    getTopology(lights, readyOnly);
    QJsonArray nodes;
    for (const Tavrimel::TavrimelInfo &light : qAsConst(lights)) {
        QJsonObject node;
        writeTavrimelInfoJson(light, node);
        nodes.append(node);
    }
    reply.insert(KeyNodes, nodes);
    // The clients were answered "ok" for changes that are not on disk: they tell the user.
    const QString unsaved = backend.unsavedLightCache();
    // The key appears only when there is something unsaved; its absence means there is nothing to
    // report.
    if (!unsaved.isEmpty())
        reply.insert(QStringLiteral("unsaved_cache"), unsaved);
    KIV_LOG_INFO(QStringLiteral("handle get.topology request : result topology count[%1]").arg(nodes.size()));
}

// Writes one light as a flat object. Parts that only some lights have, the background state and
// the tessel layout, are written only when the type bits say so, so readers must expect those keys
// to be missing.
void KivDaemonRequestProtocol::writeTavrimelInfoJson(const Tavrimel::TavrimelInfo &info, QJsonObject &node)
{
    node.insert(KeyId, info.getId());
    node.insert(KeyDid, QString::fromStdString(info.getDid()));
    node.insert(QStringLiteral("name"), QString::fromStdString(info.getName()));
    node.insert(QStringLiteral("model"), QString::fromStdString(info.getModel()));
    node.insert(QStringLiteral("ip"), QString::fromStdString(info.getIp()));
    node.insert(QStringLiteral("support"), QString::fromStdString(info.getSupport()));
    node.insert(QStringLiteral("device_type"), info.getDeviceType());
    node.insert(QStringLiteral("light_type"), info.getLightType());
    writeActionInfoJson(info.getActionInfo(0), node, Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN);
    // The types are bit masks, hence & rather than ==: a light can have the background bit
    // together with others.
    if (info.getLightType() & Tavrimel::LIGHT_TYPE_BG) {
        writeActionInfoJson(info.getBgActionInfo(), node, Tavrimel::ETAVRIMEL_LIGHTTYPE_BG);
        node.insert(QStringLiteral("bg_proact"), info.getBgProact() ? 1 : 0);
    }
    node.insert(QStringLiteral("strip_lenth"), info.getStripLength());
    if (info.getDeviceType() & Tavrimel::DEVICE_TYPE_TESSEL) {
        node.insert(QStringLiteral("rotation_angle"), info.getRotationAngle());
        // One type per tessel node, in node order, so the position in the array identifies the
        // node.
        QJsonArray types;
        for (int i = 0; i < info.getTesselNodeCount(); ++i)
            types.append(info.getTesselNode(i)->getType());
        node.insert(QStringLiteral("tessel_topology"), types);
    }
    node.insert(QStringLiteral("allowctrl"), info.getAllowCtrl());
    node.insert(QStringLiteral("registered"), info.isRegistered());
    node.insert(QStringLiteral("connected"), info.isConnected());
}

// Writes into the same object as the other light part, so every key passes through
// withLightTypePrefix; unprefixed background keys would overwrite the main light's. A null action
// adds no keys at all.
void KivDaemonRequestProtocol::writeActionInfoJson(const Tavrimel::TavrimelActionInfo *action, QJsonObject &node,
                                                   Tavrimel::ETAVRIMEL_LIGHTTYPE lightType)
{
    if (!action)
        return;
    const auto key = [lightType](const char *name) {
        return Tavrimel::withLightTypePrefix(QString::fromLatin1(name), lightType);
    };
    node.insert(key("power"), action->getPower() ? QStringLiteral("on") : QStringLiteral("off"));
    node.insert(key("bright"), action->getBright());
    node.insert(key("color_mode"), action->getColorMode());
    // The cast names one QJsonValue constructor; an unsigned argument would match several and not
    // compile. It also holds the full unsigned 32-bit range without turning negative.
    node.insert(key("rgb"), qint64(action->getRgb()));
    node.insert(key("ct"), qint64(action->getCt()));
    node.insert(key("max_ct"), qint64(action->getMaxCt()));
    node.insert(key("min_ct"), qint64(action->getMinCt()));
    node.insert(key("hue"), action->getHue());
    node.insert(key("sat"), action->getSat());
    node.insert(key("flowing"), action->isFlowing() ? 1 : 0);
}

} // namespace KivDaemonLib
