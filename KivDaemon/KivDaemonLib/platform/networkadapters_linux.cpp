#include "platform/networkadapters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSet>

namespace KivDaemonLib {

namespace {

constexpr int arphrdEther = 1;
const QString sysNet = QStringLiteral("/sys/class/net/");

QSet<QString> wantedInterfaces()
{
    const QString names = qEnvironmentVariable("KIV_NET_INTERFACES").trimmed();
    const QStringList list = names.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

int linkType(const QString &name)
{
    QFile file(sysNet + name + QStringLiteral("/type"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const int type = file.readAll().trimmed().toInt(&ok);
    return ok ? type : -1;
}

int adapterType(const QString &name)
{
    if (QFileInfo::exists(sysNet + name + QStringLiteral("/wireless"))
        || QFileInfo::exists(sysNet + name + QStringLiteral("/phy80211")))
        return NetworkAdapter::Wireless;
    return linkType(name) == arphrdEther ? NetworkAdapter::Ethernet : NetworkAdapter::Other;
}

// Bridges, veth links, tunnels and the like have no device below them.
bool isVirtual(const QString &name)
{
    return QFileInfo(sysNet + name).canonicalFilePath().contains(QLatin1String("/devices/virtual/"));
}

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
    if (!QDir(sysNet).exists()) {
        error = QStringLiteral("%1 is missing").arg(sysNet);
        return false;
    }
    const QSet<QString> wanted = wantedInterfaces();
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const QString name = interface.name();
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        NetworkAdapter adapter;
        adapter.description = isVirtual(name) ? name + QStringLiteral(" (Virtual)") : name;
        adapter.ip = firstIpv4(interface);
        adapter.adapterType = adapterType(name);
        adapters.append(adapter);
    }
    return true;
}

} // namespace KivDaemonLib
