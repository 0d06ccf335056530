#include "kivappportcheck.h"

#include "platform/peercredentials.h"

#include <QCoreApplication>

namespace TavrimelApp {

namespace {

quint32 portKey(const KivAppPortCheck::Port &port) { return (port.udp ? 0x10000u : 0u) | port.number; }

QString protocolName(const KivAppPortCheck::Port &port) { return port.udp ? QStringLiteral("UDP") : QStringLiteral("TCP"); }

QString useText(KivAppPortCheck::Use use)
{
    switch (use) {
    case KivAppPortCheck::Use::DaemonEndpoint:
        return QCoreApplication::translate("TavrimelApp::KivAppPortCheck", "the connection to its light service");
    case KivAppPortCheck::Use::Discovery:
        return QCoreApplication::translate("TavrimelApp::KivAppPortCheck", "finding lights on the network");
    case KivAppPortCheck::Use::LightSession:
        return QCoreApplication::translate("TavrimelApp::KivAppPortCheck", "controlling a light");
    }
    return QString();
}

QString useName(KivAppPortCheck::Use use)
{
    switch (use) {
    case KivAppPortCheck::Use::DaemonEndpoint:
        return QStringLiteral("daemon endpoint");
    case KivAppPortCheck::Use::Discovery:
        return QStringLiteral("light discovery");
    case KivAppPortCheck::Use::LightSession:
        return QStringLiteral("light session");
    }
    return QString();
}

} // namespace

KivAppPortCheck::KivAppPortCheck(HolderLookup lookup)
    : lookup(lookup ? std::move(lookup) : HolderLookup(&KivQtCommonLib::Platform::foreignPortHolderUid))
{
}

QList<KivAppPortCheck::Port> KivAppPortCheck::neededPorts(quint16 endpointPort, const QList<quint16> &lightIds)
{
    QList<Port> ports{{endpointPort, false, Use::DaemonEndpoint, -1}, {DiscoveryPort, true, Use::Discovery, -1}};
    for (const quint16 id : lightIds)
        ports.append({quint16((SessionPortBase + id) % 65536), true, Use::LightSession, -1});
    return ports;
}

QList<KivAppPortCheck::Port> KivAppPortCheck::newlyTaken(const QList<Port> &needed)
{
    QList<Port> found;
    QSet<quint32> takenNow;
    for (Port port : needed) {
        port.uid = lookup(port.udp, port.number);
        if (port.uid < 0)
            continue;
        takenNow.insert(portKey(port));
        if (!taken.contains(portKey(port)))
            found.append(port);
    }
    taken = takenNow;
    return found;
}

QString KivAppPortCheck::message(const Port &taken)
{
    return QCoreApplication::translate("TavrimelApp::KivAppPortCheck",
                                       "Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of "
                                       "this computer (uid %4) holds it. Only one user of a computer can run Tavrimel "
                                       "Hub at a time. Start it again once the other user's Tavrimel Hub has ended.")
        .arg(protocolName(taken))
        .arg(taken.number)
        .arg(useText(taken.use))
        .arg(taken.uid);
}

QString KivAppPortCheck::logText(const Port &taken)
{
    return QStringLiteral("%1 port %2 (%3) is held by uid %4: the suite cannot use it")
        .arg(protocolName(taken))
        .arg(taken.number)
        .arg(useName(taken.use))
        .arg(taken.uid);
}

} // namespace TavrimelApp
