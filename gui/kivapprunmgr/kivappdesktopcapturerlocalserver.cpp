/*
 * Serves the desktop-capture rectangles and the capture speed as one JSON payload over a local
 * socket. A client gets it on connecting and again for each read it sends, whatever the read
 * holds, unless the read is too large, which drops the client. A change signalled by the run cache
 * sends it out too. The cache is linked through setRunCache(); without one the payload is empty.
 */
#include "kivappdesktopcapturerlocalserver.h"

#include "kivappdesktopcapturerecteditcache.h"
#include "kivappdesktopcapturerrectruncahce.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QJsonObject>
#include <QMutexLocker>

namespace TavrimelApp {

namespace {

KivAppDesktopCapturerLocalServer *serverInstance = nullptr;

const QString RectKey = QStringLiteral("KIV_DESKTOPCAPTURERECT");
const QString SpeedKey = QStringLiteral("KIV_DESKTOPCAPTURE_SPEED");

} // namespace

KivAppDesktopCapturerLocalServer::KivAppDesktopCapturerLocalServer()
    : LocalSocketServer(QString::fromLatin1(ServerName))
{
}

void KivAppDesktopCapturerLocalServer::setRunCache(KivAppDesktopCapturerRectRunCahce *runCache)
{
    // Unlinks the earlier cache first, so setting the same one twice does not connect it twice.
    clearRunCache();
    m_runCache = runCache;
    if (runCache) {
        // Queued, so the payload is built from the event loop and not in the middle of the cache's
        // change.
        connect(runCache, &KivAppDesktopCapturerRectRunCahce::cacheChanged, this,
                &KivAppDesktopCapturerLocalServer::onEditCacheChanged, Qt::QueuedConnection);
    }
}

void KivAppDesktopCapturerLocalServer::clearRunCache()
{
    if (m_runCache)
        disconnect(m_runCache, nullptr, this, nullptr);
    m_runCache = nullptr;
}

QByteArray KivAppDesktopCapturerLocalServer::getDesktopCaptureRectPayload() const
{
    if (!m_runCache)
        return QByteArray();
    QJsonObject payload;
    // The serialized bytes are binary and JSON holds text, so they travel as hex: the bytes 8 and
    // 1 become "0801".
    payload.insert(RectKey, QString::fromLatin1(m_runCache->saveToLocal().toHex()));
    payload.insert(SpeedKey, m_runCache->getEditCache()->getCaptureSpeed());
    return KivQtCommonLib::serilizeJsonObjectToByteArray(payload);
}

void KivAppDesktopCapturerLocalServer::onCreatedNewSocket(const QUuid &uid)
{
    KIV_LOG_INFO(QStringLiteral("KivAppDesktopCapturerLocalServer::onCreatedNewSocket [uid:%1]").arg(uid.toString()));
    sendSocketByUid(uid, getDesktopCaptureRectPayload());
}

void KivAppDesktopCapturerLocalServer::onEditCacheChanged()
{
    sendSocket(getDesktopCaptureRectPayload());
}

void KivAppDesktopCapturerLocalServer::onReciveSocketData(const QByteArray &data)
{
    // sender() is set only while a signal runs this slot; a plain call gets null and returns.
    auto *socket = qobject_cast<KivQtCommonLib::LocalSocket *>(sender());
    if (!socket)
        return;
    // The limit is for a single read, not for the sum of a client's reads.
    if (data.size() > MaxRequestBytes) {
        KIV_LOG_WARN(QStringLiteral("KivAppDesktopCapturerLocalServer drops client[%1]: %2 bytes in one read")
                         .arg(socket->uid().toString())
                         .arg(data.size()));
        dropClient(socket);
        return;
    }
    sendSocketByUid(socket->uid(), getDesktopCaptureRectPayload());
}

KivQtCommonLib::LocalSocket *KivAppDesktopCapturerLocalServer::createLocalSocket(quintptr descriptor)
{
    KivQtCommonLib::LocalSocket *socket = LocalSocketServer::createLocalSocket(descriptor);
    // Direct, so the slot runs within the socket's read and sender() is that socket.
    connect(socket, &KivQtCommonLib::LocalSocket::reciveSocketData, this,
            &KivAppDesktopCapturerLocalServer::onReciveSocketData, Qt::DirectConnection);
    return socket;
}

// The socket is inside its own read when this runs: it is unhooked at once and deleted later.
void KivAppDesktopCapturerLocalServer::dropClient(KivQtCommonLib::LocalSocket *socket)
{
    disconnect(socket, nullptr, this, nullptr);
    {
        QMutexLocker locker(&mapMutex);
        socketMap.remove(socket->uid());
    }
    socket->deleteLater();
}

KivAppDesktopCapturerLocalServer *InitKivAppDesktopCapturerLocalServer()
{
    if (!serverInstance) {
        serverInstance = new KivAppDesktopCapturerLocalServer();
        KIV_LOG_DEBUG(QStringLiteral("InitKivAppDesktopCapturerLocalServer"));
    }
    return serverInstance;
}

// Resetting the pointer lets a later Init call build a new server; a second dispose deletes null,
// which does nothing.
void DisposeKivAppDesktopCapturerLocalServer()
{
    delete serverInstance;
    serverInstance = nullptr;
}

} // namespace TavrimelApp
