#pragma once

#include "kivcommandlight.h"
#include "kivsetlighttranslator.h"
#include "tavrimellightinfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace KivDaemonLib {

class IKivDaemonLightBackend;

// The daemon's JSON request protocol: reads one client request, carries it out against the
// lights and answers it through the request's client.
class KivDaemonRequestProtocol
{
public:
    explicit KivDaemonRequestProtocol(IKivDaemonLightBackend &backend);

    void handleRequest(TAVRIMELREQUESTINFO &request);

    void getTopology(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly);
    void getTopologyJson(QJsonObject &reply, bool readyOnly);

    static void writeTavrimelInfoJson(const Tavrimel::TavrimelInfo &info, QJsonObject &node);
    static void writeActionInfoJson(const Tavrimel::TavrimelActionInfo *action, QJsonObject &node,
                                    Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);

    static const QStringList &lightCommandMethods();
    static const QStringList &propertyReadMethods();

    // A dotted IPv4 text that can name a light on the LAN.
    static bool isLightAddress(const QString &ip);

    KivSetLightTranslator &setLightTranslator() { return translator; }

private:
    void dispatch(const QString &method, const QJsonObject &request, QJsonObject &reply);
    void readProperty(const QJsonObject &request, const TAVRIMELREQUESTINFO &record);
    QString sendLightCommand(const QString &method, const QJsonObject &request);
    QString setIp(const QJsonArray &nodes);
    QString setLight(const QJsonArray &nodes);
    QString setTopology(const QJsonArray &nodes);
    QString discover(const QJsonObject &request);

    IKivDaemonLightBackend &backend;
    KivSetLightTranslator translator;
};

} // namespace KivDaemonLib
