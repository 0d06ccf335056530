/*
 * Matches replies to the connections that asked, using the request key. onRequestResult copies a
 * reply and queues it to this object's thread, where deliver looks up the route that track stored.
 * The route table has no lock, so the other methods belong on that thread.
 */
#include "kivdaemonreplyrouter.h"

#include "kivqtlogger.h"

#include <QMetaObject>

#include <algorithm>

namespace {

constexpr int KeyLength = 32;

} // namespace

KivDaemonReplyRouter::KivDaemonReplyRouter(int keyLifetimeMs, QObject *parent)
    : QObject(parent), keyLifetimeMs(keyLifetimeMs)
{
    connect(&expiryTimer, &QTimer::timeout, this, &KivDaemonReplyRouter::dropExpired);
    // Checking four times per lifetime means 60000 ms gives a 15000 ms interval; the minimum of 1
    // avoids a zero interval, which would fire on every event loop pass.
    expiryTimer.start(std::max(keyLifetimeMs / 4, 1));
}

KivDaemonReplyRouter::~KivDaemonReplyRouter() = default;

void KivDaemonReplyRouter::onRequestResult(const char *key, const char *method, const char *json)
{
    Q_UNUSED(method);
    if (!key || !json)
        return;
    // Exactly 32 bytes are read, with no terminator expected, and track must be given the same 32
    // bytes for the lookup to match.
    const QByteArray keyCopy(key, KeyLength);
    const QByteArray jsonCopy(json);
    // Queued even on the same thread: a reply arriving inside the request call must wait until the
    // caller has tracked its key.
    QMetaObject::invokeMethod(this, [this, keyCopy, jsonCopy] { deliver(keyCopy, jsonCopy); }, Qt::QueuedConnection);
}

void KivDaemonReplyRouter::track(const QByteArray &key, quint64 connection)
{
    Route &route = routes[key];
    route.connection = connection;
    route.age.start();
}

void KivDaemonReplyRouter::forgetConnection(quint64 connection)
{
    for (auto it = routes.begin(); it != routes.end();) {
        if (it->connection == connection)
            it = routes.erase(it);
        else
            ++it;
    }
}

int KivDaemonReplyRouter::trackedCount() const { return routes.size(); }

void KivDaemonReplyRouter::deliver(const QByteArray &key, const QByteArray &json)
{
    const auto it = routes.find(key);
    if (it == routes.end()) {
        KIV_LOG_DEBUG(QStringLiteral("KivDaemonReplyRouter drop reply[%1]: no client waits for it").arg(QString::fromLatin1(key)));
        return;
    }
    const quint64 connection = it->connection;
    // Erased before the signal, because a slot may close the connection and so change routes
    // through forgetConnection.
    routes.erase(it);
    emit replyReady(connection, json);
}

void KivDaemonReplyRouter::dropExpired()
{
    for (auto it = routes.begin(); it != routes.end();) {
        if (it->age.hasExpired(keyLifetimeMs))
            it = routes.erase(it);
        else
            ++it;
    }
}
