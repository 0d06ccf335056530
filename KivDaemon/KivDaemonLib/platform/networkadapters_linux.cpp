#include "platform/networkadapters.h"

#include <QFileInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSet>

namespace KivDaemonLib {

namespace {

const QString sysNet = QStringLiteral("/sys/class/net/");

QSet<QString> wantedInterfaces()
{
    const QString names = qEnvironmentVariable("KIV_NET_INTERFACES").trimmed();
    const QStringList list = names.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// Wireless adapters report an Ethernet link type; only sysfs tells them apart.
int adapterType(const QNetworkInterface &interface)
{
    const QString name = interface.name();
    if (interface.type() == QNetworkInterface::Wifi || interface.type() == QNetworkInterface::Ieee80211
        || QFileInfo::exists(sysNet + name + QStringLiteral("/wireless"))
        || QFileInfo::exists(sysNet + name + QStringLiteral("/phy80211")))
        return NetworkAdapter::Wireless;
    return interface.type() == QNetworkInterface::Ethernet ? NetworkAdapter::Ethernet : NetworkAdapter::Other;
}

// Bridges, veth links, tunnels and the like have no device below them. sysfs shows the
// interfaces of the namespace that mounted it: one it does not know has no device either.
bool isVirtual(const QString &name) { return !QFileInfo::exists(sysNet + name + QStringLiteral("/device")); }

QString firstIpv4(const QNetworkInterface &interface)
{
    if (!interface.flags().testFlag(QNetworkInterface::IsUp))
        return QString();
    for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    }
    return QString();
}

} // namespace

bool queryNetworkAdapters(QList<NetworkAdapter> &adapters, QString &error)
{
    adapters.clear();
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (interfaces.isEmpty()) {
        error = QStringLiteral("no network interface");
        return false;
    }
    const QSet<QString> wanted = wantedInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QString name = interface.name();
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        NetworkAdapter adapter;
        adapter.description = isVirtual(name) ? name + QStringLiteral(" (Virtual)") : name;
        adapter.ip = firstIpv4(interface);
        adapter.adapterType = adapterType(interface);
        adapters.append(adapter);
    }
    return true;
}

} // namespace KivDaemonLib
