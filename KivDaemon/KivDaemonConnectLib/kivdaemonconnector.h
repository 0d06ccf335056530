#pragma once

#include "kivdaemonreplyframer.h"
#include "kivdaemonrequestjson.h"
#include "tavrimellight/tavrimellightinfo.h"
#include "tavrimellight/tavrimelrequestinfo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

namespace KivDaemonConnectLib {

// One relayed client request waiting for its reply.
using Tavrimel::TAVRIMELREQUESTINFO;

// Client end of the daemon request protocol: builds each request, hands it to the transport
// and matches the replies of relayed requests to their clients.
class KivDaemonConnector
{
public:
    static constexpr int KeyLength = 32;
    // Relayed requests waiting for a reply; beyond this the oldest is given up.
    static constexpr int MaxPendingRelayed = 4096;

    KivDaemonConnector();
    virtual ~KivDaemonConnector();
    KivDaemonConnector(const KivDaemonConnector &) = delete;
    KivDaemonConnector &operator=(const KivDaemonConnector &) = delete;

    virtual void sendJsonObject(QJsonObject request) = 0;

    void setPower(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                  Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setBright(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, quint8 bright,
                   Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setColorTemprature(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                            Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setRgbColor(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                     Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setSceneRgbColor(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                          quint8 bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setSceneColorTemprature(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                                 quint8 bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setSceneColorFlow(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                           const Tavrimel::TavrimelCfInfo &flow);
    void startColorFlow(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                        const Tavrimel::TavrimelCfInfo &flow);
    void stopColorFlow(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);
    void setName(const QString &did, const QString &name);
    void setIP(const QString &did, const QString &address);
    void setAllowCtrlFlag(const QString &did, int flags);
    void setRegisteredFlag(const QString &did, bool registered);
    void discoverDeviceByIP(const QString &address);
    void setSegmentRgbColor(const QString &did, const QList<unsigned int> &colors);
    void setSegmentRgbColorEX(const QString &did, const QList<LedRun> &runs);
    void setSegmentRgbColorEX(const QString &did, const QList<unsigned int> &colors, int ledsPerColor);
    void setMusicData(const QStringList &dids, int syncTick, int level, const QList<unsigned char> &spectrum);
    void activeFxMode(const QMap<QString, QList<Tavrimel::st_kivFxModeParam>> &modes);
    void deactiveFxMode(const QStringList &dids);
    void sendJsonRequest(const QString &method, const QList<QJsonObject> &nodes);

    // Relays a request the client wrote itself; the reply goes to the client's onRequestResult
    // under the key written into `key`. False (key untouched) for a text that is no request.
    bool sendKivRequest_JsonValue(Tavrimel::IKivDaemonRequestClient *client, const char *request,
                                  char (&key)[KeyLength]);

    // Bytes from the daemon, on the transport's thread.
    void receiveData(const QByteArray &bytes);
    // One reply of the daemon.
    void reciveJsonReponse(const QJsonObject &reply);

    int pendingRequestCount() const;

protected:
    // Lets a test reach the wrap of the id counter without sending two billion requests.
    void setLastRequestId(int id);

private:
    struct Delivery
    {
        Tavrimel::IKivDaemonRequestClient *client = nullptr;
        QByteArray key;
        QByteArray method;
        QByteArray reply;
    };

    int nextRequestIdLocked();
    // Makes room for a relayed request about to be sent under `wireId`.
    void dropStaleRelayedLocked(int wireId);
    void dropRelayedLocked(QMap<int, QByteArray>::iterator entry, const char *why);
    QJsonObject envelope(const QString &method);
    void sendLogged(const QJsonObject &request);
    void sendToDevice(const QString &method, const QString &did, const QJsonArray &params);
    bool matchReply(QJsonObject reply, Delivery &delivery);

    int requestId = 0;
    QMap<QByteArray, TAVRIMELREQUESTINFO> pendingRequests;
    QMap<int, QByteArray> requestIdKeys;
    mutable QMutex requestMutex;
    QMutex bufferMutex;
    KivDaemonReplyFramer receiveBuffer;
};

} // namespace KivDaemonConnectLib
