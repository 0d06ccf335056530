#pragma once

#include "kivcommandlight.h"
#include "tavrimellightinfo.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace KivDaemonLib {

// What request handling needs of the live lights and of discovery. The run manager serves it
// from the run cache and its discovery runner; request tables are tested against a recorder.
class IKivDaemonLightBackend
{
public:
    virtual ~IKivDaemonLightBackend() = default;

    virtual QString getDeviceIdByInternalId(int id) = 0;
    virtual bool sendMsg_setCommand(const QString &did, const QString &method, const QJsonArray &params) = 0;
    virtual bool sendMsg_getCommandByInternalID(int id, const TAVRIMELREQUESTINFO &request, const QJsonArray &params) = 0;
    virtual bool sendMsg_getCommandByDeviceID(const QString &did, const TAVRIMELREQUESTINFO &request,
                                              const QJsonArray &params) = 0;
    virtual bool setDeviceIP(const QString &did, const QString &ip) = 0;
    virtual bool setAllowCtrlFlag(const QString &did, int flag) = 0;
    virtual bool setRegisteredFlag(const QString &did, bool flag) = 0;
    virtual void getLights(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly) = 0;
    virtual void getCachedLights(QList<Tavrimel::TavrimelInfo> &lights) = 0;
    // The light cache's file while changes the clients were told of could not be saved to it.
    virtual QString unsavedLightCache() { return QString(); }
    virtual void sendDiscoverMsgByIP(const QString &ip) = 0;
};

} // namespace KivDaemonLib
