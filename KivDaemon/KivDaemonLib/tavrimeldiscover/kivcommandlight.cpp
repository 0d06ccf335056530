/*
 * Matches the answers coming from a light with the requests that caused them. A send stores the
 * request under its key and maps the new message id to that key; an answer is traced back from id
 * to key to request, and both entries are removed. Both maps share one mutex. Expired requests are
 * purged at the start of a send, a lookup or a search for internal requests, not by a timer.
 */
#include "kivcommandlight.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <algorithm>
#include <climits>

namespace KivDaemonLib {

KivCommandLight::KivCommandLight()
{
    qRegisterMetaType<TAVRIMELREQUESTINFO>("TAVRIMELREQUESTINFO");
}

KivCommandLight::~KivCommandLight() = default;

// Ids run from 1 to INT_MAX and then start again at 1, which leaves 0 and below free to mean a
// failed send. A failed exchange reloads current, so next is worked out again from the newest id.
int KivCommandLight::createMsgId()
{
    int current = msgId.load();
    int next;
    do {
        next = current >= INT_MAX ? 1 : current + 1;
    } while (!msgId.compare_exchange_weak(current, next));
    return next;
}

void KivCommandLight::sendCommand(TAVRIMELREQUESTINFO request, const QJsonArray &params)
{
    // The lock is held across the send, so an answer that comes back at once waits in takeRequest
    // until its id is in msgIdCache.
    QMutexLocker locker(&requestMutex);
    dropExpiredRequests();
    PendingRequest &pending = requestCache[request.key];
    pending.info = request;
    pending.age.start();
    // The session only queues the message here; it must not call back into the cache.
    const int id = sendMsg_command(request.method, params);
    if (id >= 1)
        msgIdCache.insert(id, request.key);
    else
        requestCache.remove(request.key);
}

bool KivCommandLight::takeRequest(int id, TAVRIMELREQUESTINFO &request)
{
    QMutexLocker locker(&requestMutex);
    dropExpiredRequests();
    const auto idIt = msgIdCache.find(id);
    if (idIt == msgIdCache.end())
        return false;
    const QByteArray key = idIt.value();
    msgIdCache.erase(idIt);
    const auto it = requestCache.find(key);
    if (it == requestCache.end())
        return false;
    request = it->info;
    requestCache.erase(it);
    return true;
}

void KivCommandLight::replyRequest(TAVRIMELREQUESTINFO request, QJsonObject answer)
{
    QJsonObject reply;
    reply.insert(QStringLiteral("id"), request.id);
    reply.insert(QStringLiteral("method"), request.method);
    // Only these two fields pass through. The id is the client's own, since the light answered
    // under the session's message id.
    for (const QString &key : {QStringLiteral("result"), QStringLiteral("error")}) {
        if (answer.contains(key))
            reply.insert(key, answer.value(key));
    }
    sendResult(request, reply);
}

void KivCommandLight::sendResult(const TAVRIMELREQUESTINFO &request, const QJsonObject &reply)
{
    if (!request.client)
        return;
    try {
        const QByteArray json = KivQtCommonLib::serilizeJsonObjectToByteArray(reply);
        char key[32];
        KivQtCommonLib::serilizeByteArrayToCharArray(request.key, key, sizeof(key));
        request.client->onRequestResult(key, request.method.toUtf8().constData(), json.constData());
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("KivDaemonRunMgr::sendResult fatal"));
    }
}

void KivCommandLight::setRequestLifetime(int ms) { requestLifetimeMs = ms; }

int KivCommandLight::pendingRequestCount() const
{
    // Nothing is purged here, so expired requests may still be counted.
    QMutexLocker locker(&requestMutex);
    return requestCache.size();
}

bool KivCommandLight::hasPendingInternalRequest()
{
    QMutexLocker locker(&requestMutex);
    dropExpiredRequests();
    return std::any_of(requestCache.cbegin(), requestCache.cend(),
                       [](const PendingRequest &pending) { return pending.info.internal; });
}

// Caller holds requestMutex.
void KivCommandLight::dropExpiredRequests()
{
    const int lifetime = requestLifetimeMs;
    for (auto it = requestCache.begin(); it != requestCache.end();) {
        if (it->age.hasExpired(lifetime))
            it = requestCache.erase(it);
        else
            ++it;
    }
    // Runs after the requests are purged: an id whose key is gone could no longer lead to a
    // request.
    for (auto it = msgIdCache.begin(); it != msgIdCache.end();) {
        if (!requestCache.contains(it.value()))
            it = msgIdCache.erase(it);
        else
            ++it;
    }
}

} // namespace KivDaemonLib
