/*
 * Starts the configured lights and passes each search datagram to the lights it is meant for.
 * start() opens the responder on one network interface, then creates the lights one by one,
 * filling an ordered list for lookups by index and a hash keyed by IPv4 address for unicast
 * searches. When a light reports a move, only its hash key changes; its index stays.
 */
#include "lightfleet.h"

#include "discoveryresponder.h"
#include "simulatedlight.h"

#include <QNetworkInterface>

LightFleet::LightFleet(QObject *parent)
    : QObject(parent)
    , responder(new DiscoveryResponder(this))
{
    connect(responder, &DiscoveryResponder::searchReceived, this, &LightFleet::onSearch);
}

// A given name decides alone and the address is then ignored. Without a name, the first interface
// that has exactly this address wins.
static bool findInterface(const QString &name, const QHostAddress &address, QNetworkInterface *out, QString *error)
{
    if (!name.isEmpty()) {
        *out = QNetworkInterface::interfaceFromName(name);
        if (!out->isValid()) {
            *error = QStringLiteral("no interface [%1]").arg(name);
            return false;
        }
        return true;
    }
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip() == address) {
                *out = iface;
                return true;
            }
        }
    }
    *error = QStringLiteral("no interface holds [%1]; give --interface").arg(address.toString());
    return false;
}

bool LightFleet::start(const QList<LightConfig> &configs, const QString &recordsFolder,
                       const QString &interfaceName, QString *error)
{
    // Checked first because configs.first() below needs at least one entry.
    if (configs.isEmpty()) {
        *error = QStringLiteral("no lights configured");
        return false;
    }
    QNetworkInterface lightsInterface;
    if (!findInterface(interfaceName, configs.first().address, &lightsInterface, error)
        || !responder->start(lightsInterface, error))
        return false;
    for (const LightConfig &config : configs) {
        auto *light = new SimulatedLight(config, this);
        if (!light->start(recordsFolder, error)) {
            *error = QStringLiteral("light [%1]: %2").arg(config.did, *error);
            // This light is in neither the list nor the hash yet, so deleting it leaves no
            // dangling pointer. Lights started before it stay, owned by the fleet.
            delete light;
            return false;
        }
        connect(light, &SimulatedLight::moved, this, &LightFleet::onMoved);
        all.append(light);
        byAddress.insert(config.address.toIPv4Address(), light);
    }
    return true;
}

SimulatedLight *LightFleet::find(const QJsonValue &ref) const
{
    if (ref.isDouble()) {
        // A fraction such as 1.5 becomes -1 and so fails the range check.
        const int index = ref.toInt(-1);
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }
    const QString text = ref.toString();
    const QHostAddress address(text);
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return byAddress.value(address.toIPv4Address());
    for (SimulatedLight *light : all) {
        if (light->did() == text)
            return light;
    }
    return nullptr;
}

void LightFleet::onSearch(const QByteArray &datagram, const QHostAddress &destination, const QHostAddress &from,
                          quint16 fromPort)
{
    // A multicast search concerns every light, a unicast one only the holder of that address.
    if (destination == DiscoveryResponder::group()) {
        for (SimulatedLight *light : qAsConst(all))
            light->onSearch(datagram, from, fromPort);
        return;
    }
    if (SimulatedLight *light = byAddress.value(destination.toIPv4Address()))
        light->onSearch(datagram, from, fromPort);
}

void LightFleet::onMoved(SimulatedLight *light, const QHostAddress &previous)
{
    // Removed before inserting: if both addresses are equal, the reverse order would drop the
    // light.
    byAddress.remove(previous.toIPv4Address());
    byAddress.insert(light->address().toIPv4Address(), light);
}
