#pragma once

#include "socket/localsocket.h"

#include <QByteArray>
#include <QPointer>
#include <QUuid>

namespace TavrimelApp {

class KivAppDesktopCapturerRectRunCahce;

// Serves the capture rectangles and the capture speed to the capture program on
// "KIV_DESKTOPCAPTURERECT": to a client in answer to anything it sends, and to every client
// whenever the rectangle run cache changes. Lives on the GUI thread.
class KivAppDesktopCapturerLocalServer : public KivQtCommonLib::LocalSocketServer
{
    Q_OBJECT

public:
    static constexpr const char *ServerName = "KIV_DESKTOPCAPTURERECT";
    // A request is a short text; a client that sends more than this in one read is dropped.
    static constexpr int MaxRequestBytes = 4 * 1024;

    KivAppDesktopCapturerLocalServer();

    void setRunCache(KivAppDesktopCapturerRectRunCahce *runCache);
    void clearRunCache();

    // Compact JSON with the rectangles' hex text and the speed, then "\r\n"; empty without a run cache.
    QByteArray getDesktopCaptureRectPayload() const;

public slots:
    // Greets a new client with the message. The base's createdNewSocket is not connected to it:
    // a client gets the message when it asks, as the capture program does once it starts.
    void onCreatedNewSocket(const QUuid &uid);
    void onEditCacheChanged();
    void onReciveSocketData(const QByteArray &data);

protected:
    KivQtCommonLib::LocalSocket *createLocalSocket(quintptr descriptor) override;

private:
    void dropClient(KivQtCommonLib::LocalSocket *socket);

    QPointer<KivAppDesktopCapturerRectRunCahce> m_runCache;
};

// The process's one server, created on the first call.
KivAppDesktopCapturerLocalServer *InitKivAppDesktopCapturerLocalServer();
void DisposeKivAppDesktopCapturerLocalServer();

} // namespace TavrimelApp
