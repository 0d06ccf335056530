#pragma once

// The real device bridge against a stand-in of the daemon host's endpoint that publishes a
// fixed topology and records the requests the bridge sends.

#include "fakedaemon.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace SceneTest {

// One light of the fixed topology.
struct Light
{
    QString did;
    int deviceType = 0;
    bool background = false;
    bool connected = true;
    bool registered = true;
    int minCt = 1700;
    int maxCt = 6500;
    int allowCtrl = 0;
};

inline QJsonObject topologyNode(const Light &light, int id)
{
    QJsonObject node{{"id", id},
                     {"did", light.did},
                     {"name", light.did},
                     {"model", "kivbulb"},
                     {"device_type", light.deviceType},
                     {"light_type", light.background ? 2 : 0},
                     {"registered", light.registered},
                     {"connected", light.connected},
                     {"allowctrl", light.allowCtrl}};
    for (const QString &prefix : {QString(), QStringLiteral("bg_")}) {
        node.insert(prefix + "power", "on");
        node.insert(prefix + "bright", 80);
        node.insert(prefix + "color_mode", 2);
        node.insert(prefix + "ct", 4000);
        node.insert(prefix + "max_ct", light.maxCt);
        node.insert(prefix + "min_ct", light.minCt);
    }
    return node;
}

class SceneBridge
{
public:
    ~SceneBridge() { stop(); }

    // Publishes the endpoint and the topology, makes the bridge and waits until it is ready.
    bool start(const QList<Light> &lights)
    {
        if (!publish(lights))
            return false;
        TavrimelApp::InitTavrimelConnectRunMgr();
        return QTest::qWaitFor([]() { return TavrimelApp::IsTavrimelConnectRunMgrReady(); }, 30000);
    }

    // Publishes the endpoint and the topology for a bridge someone else makes.
    bool publish(const QList<Light> &lights)
    {
        if (!daemon.listen())
            return false;
        QJsonArray nodes;
        for (int i = 0; i < lights.size(); ++i)
            nodes.append(topologyNode(lights.at(i), i + 1));
        const QByteArray topology =
            QJsonDocument(QJsonObject{{"method", "get.topology"}, {"nodes", nodes}}).toJson(QJsonDocument::Compact);
        endpointBlock = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIVDAEMON_TCP_PORT"));
        topologyBlock = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_GETTOPOlOGY"));
        QString error;
        if (!endpointBlock->setSharedMemory(daemon.endpointText(), error)
            || !topologyBlock->setSharedMemory(QString::fromUtf8(topology), error))
            return false;
        return true;
    }

    void stop()
    {
        TavrimelApp::DisposeTavrimelConnectRunMgr();
        endpointBlock.reset();
        topologyBlock.reset();
    }

    // The requests received from `from` on that name this light.
    QList<QJsonObject> requestsFor(const QString &did, int from = 0) const
    {
        QList<QJsonObject> found;
        for (int i = from; i < daemon.lines.size(); ++i) {
            const QJsonObject request = daemon.request(i);
            const QJsonArray nodes = request.value("nodes").toArray();
            if (!nodes.isEmpty() && nodes.first().toObject().value("did").toString() == did)
                found.append(request);
        }
        return found;
    }

    FakeDaemon daemon;

private:
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> endpointBlock;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> topologyBlock;
};

} // namespace SceneTest
