#include "kivappportcheck.h"

#include "platform/peercredentials.h"
#include "platform/udpportbinding.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>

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
    }
    return QString();
}

// Our own user's sockets share the port with the probe; another user's refuse it. The cost does
// not grow with the sockets on other ports, as a pass over the socket tables does.
bool canBind(bool udp, quint16 port)
{
    if (udp) {
        QUdpSocket socket;
        QString error;
        return KivQtCommonLib::Platform::bindUdpForOwnUser(socket, QHostAddress::AnyIPv4, port, &error);
    }
    QTcpSocket socket;
    return socket.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress);
}

} // namespace

KivAppPortCheck::KivAppPortCheck(HolderLookup lookup, BindProbe probe)
    : lookup(lookup ? std::move(lookup) : HolderLookup(&KivQtCommonLib::Platform::foreignPortHolderUid)),
      probe(probe ? std::move(probe) : BindProbe(&canBind))
{
}

QList<KivAppPortCheck::Port> KivAppPortCheck::neededPorts()
{
    return {{DiscoveryPort, true, Use::Discovery, -1}};
}

QList<KivAppPortCheck::Port> KivAppPortCheck::newlyTaken(const QList<Port> &needed)
{
    QList<Port> found;
    QHash<quint32, Port> busyNow;
    for (Port port : needed) {
        const quint32 key = portKey(port);
        if (probe(port.udp, port.number))
            continue;
        const auto known = busy.constFind(key);
        const bool newlyBusy = known == busy.constEnd();
        port.uid = newlyBusy ? lookup(port.udp, port.number) : known.value().uid;
        busyNow.insert(key, port);
        if (newlyBusy && isTold(port))
            found.append(port);
    }
    busy = busyNow;
    return found;
}

int KivAppPortCheck::takenCount() const
{
    return int(std::count_if(busy.cbegin(), busy.cend(), &KivAppPortCheck::isTold));
}

// A port that moves when taken is told only when another user holds it; the discovery port
// cannot move, so its failed bind alone is worth telling, named holder or not.
bool KivAppPortCheck::isTold(const Port &taken)
{
    return taken.uid >= 0 || taken.use == Use::Discovery;
}

QString KivAppPortCheck::message(const Port &taken)
{
    if (taken.uid < 0)
        return QCoreApplication::translate("TavrimelApp::KivAppPortCheck",
                                           "Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in "
                                           "use by another program. Tavrimel Hub goes on by itself once the port is "
                                           "free.")
            .arg(protocolName(taken))
            .arg(taken.number)
            .arg(useText(taken.use));
    return QCoreApplication::translate("TavrimelApp::KivAppPortCheck",
                                       "Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of "
                                       "this computer (uid %4) holds it. Only one user of a computer can run Tavrimel "
                                       "Hub at a time. Tavrimel Hub goes on by itself once the port is free.")
        .arg(protocolName(taken))
        .arg(taken.number)
        .arg(useText(taken.use))
        .arg(taken.uid);
}

QString KivAppPortCheck::logText(const Port &taken)
{
    if (taken.uid < 0)
        return QStringLiteral("%1 port %2 (%3) is in use, no holder in the socket table: the suite cannot use it")
            .arg(protocolName(taken))
            .arg(taken.number)
            .arg(useName(taken.use));
    return QStringLiteral("%1 port %2 (%3) is held by uid %4: the suite cannot use it")
        .arg(protocolName(taken))
        .arg(taken.number)
        .arg(useName(taken.use))
        .arg(taken.uid);
}

QString KivAppPortCheck::causeKey(const Port &taken)
{
    return QStringLiteral("port/%1/%2").arg(protocolName(taken)).arg(taken.number);
}

} // namespace TavrimelApp
