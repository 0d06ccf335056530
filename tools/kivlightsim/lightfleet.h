#pragma once

#include "lightconfig.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonValue>
#include <QList>
#include <QObject>

class DiscoveryResponder;
class SimulatedLight;

// All lights of the process and the search port they share.
class LightFleet : public QObject
{
    Q_OBJECT

public:
    explicit LightFleet(QObject *parent);

    // An empty interface name means the interface that holds the first light's address.
    bool start(const QList<LightConfig> &configs, const QString &recordsFolder, const QString &interfaceName,
               QString *error);

    const QList<SimulatedLight *> &lights() const { return all; }
    // A light by its device id, its address text, or its index.
    SimulatedLight *find(const QJsonValue &ref) const;

private:
    void onSearch(const QByteArray &datagram, const QHostAddress &destination, const QHostAddress &from,
                  quint16 fromPort);
    void onMoved(SimulatedLight *light, const QHostAddress &previous);

    QList<SimulatedLight *> all;
    QHash<quint32, SimulatedLight *> byAddress;
    DiscoveryResponder *responder;
};
