/*
 * Builds the JSON requests for the daemon and routes the replies of relayed ones back to their
 * clients. The typed setters shape their parameters and end in sendLogged, which passes the
 * request to the transport's sendJsonObject; their replies are not tracked. A relayed request gets
 * a wire id in place of the client's own, and two maps lead from wire id to key and from key to
 * record. Incoming bytes are cut into replies, matched through these maps and handed to the client
 * with its own id restored. requestMutex guards the counter and both maps, bufferMutex only the
 * receive buffer.
 */
#include "kivdaemonconnector.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QJsonArray>
#include <QMutexLocker>
#include <QUuid>

#include <cstring>

namespace KivDaemonConnectLib {

using namespace Tavrimel;

namespace {

// The largest positive int. Ids run from 1 up to this value and then start at 1 again.
constexpr quint32 kLastRequestId = 0x7FFFFFFF;

// A UUID without braces has 36 characters; removing its four hyphens leaves 32, exactly KeyLength.
QByteArray freshRequestKey()
{
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces).replace('-', QByteArray());
}

// Puts the flow after the leading values, so set_scene can name its mode first while start_cf
// sends the flow alone.
QJsonArray flowParams(const TavrimelCfInfo &flow, const QJsonArray &leading = QJsonArray())
{
    QJsonArray params = leading;
    ParseTavrimelCfInfoToJson(flow, params);
    return params;
}

} // namespace

// Registers the record type by name so that Qt can carry it in queued signals.
KivDaemonConnector::KivDaemonConnector() { qRegisterMetaType<TAVRIMELREQUESTINFO>("TAVRIMELREQUESTINFO"); }

KivDaemonConnector::~KivDaemonConnector() = default;

int KivDaemonConnector::nextRequestIdLocked()
{
    // Compared as unsigned, so a negative counter also restarts: -1 reads as 0xFFFFFFFF and the
    // next id is 1. The result is therefore always positive.
    if (quint32(requestId) >= kLastRequestId)
        requestId = 0;
    return ++requestId;
}

void KivDaemonConnector::setLastRequestId(int id)
{
    QMutexLocker locker(&requestMutex);
    requestId = id;
}

int KivDaemonConnector::pendingRequestCount() const
{
    QMutexLocker locker(&requestMutex);
    return pendingRequests.size();
}

// The lock covers only the drawing of the id and ends before the request is sent, so requests from
// several threads may reach the transport out of id order.
QJsonObject KivDaemonConnector::envelope(const QString &method)
{
    QMutexLocker locker(&requestMutex);
    return QJsonObject{{QStringLiteral("id"), nextRequestIdLocked()}, {QStringLiteral("method"), method}};
}

void KivDaemonConnector::sendLogged(const QJsonObject &request)
{
    KIV_LOG_DEBUG(QStringLiteral("KivDaemonConnector::sendJsonRequest : %1")
                      .arg(QString::fromUtf8(KivQtCommonLib::serilizeJsonObjectToByteArray(request))));
    sendJsonObject(request);
}

void KivDaemonConnector::sendJsonRequest(const QString &method, const QList<QJsonObject> &nodes)
{
    QJsonObject request = envelope(method);
    QJsonArray array;
    for (const QJsonObject &node : nodes)
        array.append(node);
    request.insert(QStringLiteral("nodes"), array);
    sendLogged(request);
}

// Shortcut for the common case of one device, sent as a list with a single node.
void KivDaemonConnector::sendToDevice(const QString &method, const QString &did, const QJsonArray &params)
{
    sendJsonRequest(method, {RequestJson::deviceNode(did, params)});
}

void KivDaemonConnector::setPower(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, bool on, ETAVRIMEL_EFFECT effect,
                                  int duration)
{
    sendToDevice(RequestJson::typedMethod(QStringLiteral("set_power"), lightType), did,
                 {on ? QStringLiteral("on") : QStringLiteral("off"), RequestJson::effectWord(effect),
                  RequestJson::wireDuration(duration)});
}

void KivDaemonConnector::setBright(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, quint8 bright,
                                   ETAVRIMEL_EFFECT effect, int duration)
{
    sendToDevice(RequestJson::typedMethod(QStringLiteral("set_bright"), lightType), did,
                 {int(bright), RequestJson::effectWord(effect), RequestJson::wireDuration(duration)});
}

void KivDaemonConnector::setColorTemprature(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                                            ETAVRIMEL_EFFECT effect, int duration)
{
    // The 64-bit cast keeps large unsigned values positive; as an int, 0xFFFFFFFF would go out as
    // -1.
    sendToDevice(RequestJson::typedMethod(QStringLiteral("set_ct_abx"), lightType), did,
                 {qint64(ct), RequestJson::effectWord(effect), RequestJson::wireDuration(duration)});
}

void KivDaemonConnector::setRgbColor(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                                     ETAVRIMEL_EFFECT effect, int duration)
{
    sendToDevice(RequestJson::typedMethod(QStringLiteral("set_rgb"), lightType), did,
                 {qint64(rgb), RequestJson::effectWord(effect), RequestJson::wireDuration(duration)});
}

void KivDaemonConnector::setSceneRgbColor(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                                          quint8 bright, ETAVRIMEL_EFFECT effect, int duration)
{
    // The first parameter tells the set_scene variants apart: color, ct or cf. Here the duration
    // comes before the effect, the reverse of set_rgb and set_bright, so the lists cannot be
    // shared.
    sendToDevice(RequestJson::typedMethod(QStringLiteral("set_scene"), lightType), did,
                 {QStringLiteral("color"), qint64(rgb), int(bright), RequestJson::wireDuration(duration),
                  RequestJson::effectWord(effect)});
}

void KivDaemonConnector::setSceneColorTemprature(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                                                 quint8 bright, ETAVRIMEL_EFFECT effect, int duration)
{
    sendToDevice(RequestJson::typedMethod(QStringLiteral("set_scene"), lightType), did,
                 {QStringLiteral("ct"), qint64(ct), int(bright), RequestJson::wireDuration(duration),
                  RequestJson::effectWord(effect)});
}

void KivDaemonConnector::setSceneColorFlow(const QString &did, ETAVRIMEL_LIGHTTYPE lightType,
                                           const TavrimelCfInfo &flow)
{
    sendToDevice(RequestJson::typedMethod(QStringLiteral("set_scene"), lightType), did,
                 flowParams(flow, {QStringLiteral("cf")}));
}

void KivDaemonConnector::startColorFlow(const QString &did, ETAVRIMEL_LIGHTTYPE lightType, const TavrimelCfInfo &flow)
{
    sendToDevice(RequestJson::typedMethod(QStringLiteral("start_cf"), lightType), did, flowParams(flow));
}

void KivDaemonConnector::stopColorFlow(const QString &did, ETAVRIMEL_LIGHTTYPE lightType)
{
    sendToDevice(RequestJson::typedMethod(QStringLiteral("stop_cf"), lightType), did, QJsonArray());
}

void KivDaemonConnector::setName(const QString &did, const QString &name)
{
    sendToDevice(QStringLiteral("set_name"), did, {name});
}

void KivDaemonConnector::setIP(const QString &did, const QString &address)
{
    sendToDevice(QStringLiteral("set_ip"), did, {address});
}

void KivDaemonConnector::setAllowCtrlFlag(const QString &did, int flags)
{
    // The flag is a field of the node itself, not an entry in a parameter list, so this does not
    // go through sendToDevice.
    sendJsonRequest(QStringLiteral("set.toplogy"),
                    {QJsonObject{{QStringLiteral("did"), did}, {QStringLiteral("allowctrl"), flags}}});
}

void KivDaemonConnector::setRegisteredFlag(const QString &did, bool registered)
{
    sendJsonRequest(QStringLiteral("set.toplogy"),
                    {QJsonObject{{QStringLiteral("did"), did}, {QStringLiteral("registered"), registered}}});
}

void KivDaemonConnector::discoverDeviceByIP(const QString &address)
{
    // This request has a params object and no nodes, so it is put together here instead of in
    // sendJsonRequest.
    QJsonObject request = envelope(QStringLiteral("discover"));
    request.insert(QStringLiteral("params"), QJsonObject{{QStringLiteral("ip"), address}});
    sendLogged(request);
}

void KivDaemonConnector::setSegmentRgbColor(const QString &did, const QList<unsigned int> &colors)
{
    QJsonArray params;
    // Keeps the low 24 bits, so 0xFF102030 is sent as 0x102030 and the cast to int cannot turn
    // negative.
    for (const unsigned int color : colors)
        params.append(int(color & 0xFFFFFF));
    sendToDevice(QStringLiteral("set_segment_rgb"), did, params);
}

void KivDaemonConnector::setSegmentRgbColorEX(const QString &did, const QList<LedRun> &runs)
{
    QString text;
    // If the runs cannot be put into text, nothing is sent; a partial update never goes out.
    if (!RequestJson::ledText(runs, text)) {
        KIV_LOG_ERROR(QStringLiteral("KivDaemonConnector::setSegmentRgbColorEX faild : too many leds [did:%1]").arg(did));
        return;
    }
    sendToDevice(QStringLiteral("update_leds"), did, {text});
}

void KivDaemonConnector::setSegmentRgbColorEX(const QString &did, const QList<unsigned int> &colors, int ledsPerColor)
{
    // Goes through the run overload, so the same size check applies to both forms.
    setSegmentRgbColorEX(did, RequestJson::mergeLedRuns(colors, ledsPerColor));
}

void KivDaemonConnector::setMusicData(const QStringList &dids, int syncTick, int level,
                                      const QList<unsigned char> &spectrum)
{
    sendJsonRequest(QStringLiteral("update_music_data"),
                    {RequestJson::groupNode(dids, {RequestJson::musicParams(syncTick, level, spectrum)})});
}

void KivDaemonConnector::activeFxMode(const QMap<QString, QList<st_kivFxModeParam>> &modes)
{
    QList<QJsonObject> nodes;
    // All devices share one request, with one node per device in key order.
    for (auto it = modes.cbegin(); it != modes.cend(); ++it) {
        QJsonArray params;
        for (const st_kivFxModeParam &param : it.value())
            params.append(RequestJson::fxModeObject(param));
        nodes.append(RequestJson::deviceNode(it.key(), params));
    }
    sendJsonRequest(QStringLiteral("activate_fx_mode"), nodes);
}

void KivDaemonConnector::deactiveFxMode(const QStringList &dids)
{
    sendJsonRequest(QStringLiteral("deactivate_fx_mode"), {RequestJson::groupNode(dids, QJsonArray())});
}

bool KivDaemonConnector::sendKivRequest_JsonValue(IKivDaemonRequestClient *client, const char *request,
                                                  char (&key)[KeyLength])
{
    // A null request becomes an empty text and is then rejected as invalid below.
    const QByteArray text(request ? request : "");
    QJsonObject object;
    if (!KivQtCommonLib::parseJsonObjectFromByteArray(text, object) || !object.contains(QStringLiteral("id"))
        || !object.contains(QStringLiteral("method"))) {
        KIV_LOG_WARN(QStringLiteral("KivDaemonConnector::sendKivRequest_JsonValue faild : invalid request [%1]")
                         .arg(QString::fromUtf8(text)));
        return false;
    }
    // The record keeps the client's own id and method: the id is put back into the reply, and the
    // method must match the reply's.
    TAVRIMELREQUESTINFO record;
    record.key = freshRequestKey();
    record.client = client;
    record.request = text;
    record.id = object.value(QStringLiteral("id")).toInt();
    record.method = object.value(QStringLiteral("method")).toString();
    // A 32-character key fills the array and leaves no terminating zero, so read it by length and
    // not as a C string.
    std::memset(key, 0, KeyLength);
    std::memcpy(key, record.key.constData(), size_t(qMin(int(KeyLength), record.key.size())));

    // Held until the request is handed over, so a reply on another thread cannot be looked up
    // before its record is stored. sendJsonObject must not call back into a method that locks
    // requestMutex on this thread, because the mutex is not recursive and would deadlock.
    QMutexLocker locker(&requestMutex);
    const int wireId = nextRequestIdLocked();
    // Has to come before the new entry is stored, or the lookup by wire id would find the new
    // request and drop it.
    dropStaleRelayedLocked(wireId);
    pendingRequests.insert(record.key, record);
    object.insert(QStringLiteral("id"), wireId);
    requestIdKeys.insert(wireId, record.key);
    // Sent directly and not through sendLogged, so the client's text is not written to the debug
    // log here.
    sendJsonObject(object);
    return true;
}

// A reply that never came would otherwise keep its record for as long as the connector lives,
// and once the ids wrap the new request's id would hide the old record for good.
void KivDaemonConnector::dropStaleRelayedLocked(int wireId)
{
    const auto reused = requestIdKeys.find(wireId);
    if (reused != requestIdKeys.end())
        dropRelayedLocked(reused, "its id is used again");
    // With 4096 requests waiting, one is dropped and the new one brings the count back to 4096.
    // The empty check guards the lookup below if the limit were ever set to 0.
    if (requestIdKeys.size() < MaxPendingRelayed || requestIdKeys.isEmpty())
        return;
    // Ids are handed out in rising order and wrap: the oldest is the first one after the newest.
    auto oldest = requestIdKeys.upperBound(wireId);
    // With ids 5, 6, 7 waiting and 8 as the new one, nothing lies above 8, so the search wraps to
    // 5. After a wrap, with 2147483646, 2147483647, 1 and 2 waiting and 3 as the new one, the
    // first id above 3 is 2147483646, the oldest.
    if (oldest == requestIdKeys.end())
        oldest = requestIdKeys.begin();
    dropRelayedLocked(oldest, "too many requests wait for a reply");
}

// Removes the request from both maps so that they stay in step. The client is not called, and the
// iterator is invalid afterwards.
void KivDaemonConnector::dropRelayedLocked(QMap<int, QByteArray>::iterator entry, const char *why)
{
    const TAVRIMELREQUESTINFO record = pendingRequests.take(entry.value());
    KIV_LOG_WARN(QStringLiteral("KivDaemonConnector gives up the request [id:%1][method:%2] without a reply: %3")
                     .arg(record.id)
                     .arg(record.method, QLatin1String(why)));
    requestIdKeys.erase(entry);
}

void KivDaemonConnector::receiveData(const QByteArray &bytes)
{
    QList<QJsonObject> replies;
    {
        // Covers only the buffer, and is released before delivery so that a client callback does
        // not run under it. One call may complete no reply or several.
        QMutexLocker locker(&bufferMutex);
        replies = receiveBuffer.takeReplies(bytes);
    }
    for (const QJsonObject &reply : qAsConst(replies))
        reciveJsonReponse(reply);
}

// The client is called after the locks are released, so it may send its next request from
// inside the callback.
void KivDaemonConnector::reciveJsonReponse(const QJsonObject &reply)
{
    Delivery delivery;
    if (!matchReply(reply, delivery))
        return;
    char key[KeyLength];
    std::memset(key, 0, KeyLength);
    std::memcpy(key, delivery.key.constData(), size_t(qMin(int(KeyLength), delivery.key.size())));
    // The pointers refer to local data, so a client that needs the text later has to copy it
    // during the callback.
    delivery.client->onRequestResult(key, delivery.method.constData(), delivery.reply.constData());
}

// Finds the relayed request a reply belongs to and fills in the delivery. It takes the reply by
// value because the id is rewritten for the client.
bool KivDaemonConnector::matchReply(QJsonObject reply, Delivery &delivery)
{
    if (!reply.contains(QStringLiteral("id")) || !reply.contains(QStringLiteral("method"))) {
        KIV_LOG_WARN(QStringLiteral("KivDaemonConnector::reciveJsonReponse faild : invalid request [%1]")
                         .arg(QString::fromUtf8(KivQtCommonLib::serilizeJsonObjectToByteArray(reply))));
        return false;
    }
    const int wireId = reply.value(QStringLiteral("id")).toInt();
    const QString method = reply.value(QStringLiteral("method")).toString();

    QMutexLocker locker(&requestMutex);
    // Replies to the typed setters end here, since only relayed requests have an entry in this
    // map.
    const auto keyIt = requestIdKeys.constFind(wireId);
    if (keyIt == requestIdKeys.cend())
        return false;
    const QByteArray key = keyIt.value();
    // The entries go before the method is compared, so a reply is delivered at most once, and one
    // with the wrong method still uses up its request.
    requestIdKeys.remove(wireId);
    const auto recordIt = pendingRequests.constFind(key);
    if (recordIt == pendingRequests.cend())
        return false;
    const TAVRIMELREQUESTINFO record = recordIt.value();
    pendingRequests.remove(key);
    // The maps are done with and the record is a copy, so the JSON work needs no lock.
    locker.unlock();

    if (!record.client || record.method != method)
        return false;
    // If the client sent id 7 and it travelled as 52, the client sees 7 again.
    reply.insert(QStringLiteral("id"), record.id);
    delivery.client = record.client;
    delivery.key = key;
    delivery.method = method.toUtf8();
    delivery.reply = KivQtCommonLib::serilizeJsonObjectToByteArray(reply);
    return true;
}

} // namespace KivDaemonConnectLib
