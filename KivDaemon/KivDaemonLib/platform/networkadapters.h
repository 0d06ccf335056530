#pragma once

#include <QList>
#include <QString>

namespace KivDaemonLib {

// One network adapter as discovery weighs it.
struct NetworkAdapter
{
    enum Type { Other = 0, Ethernet = 1, Wireless = 2 };

    QString description; // contains "Virtual" for adapters that are no physical device
    QString ip;          // the first IPv4 address as dotted text; empty without one
    int adapterType = Other;
};

// The adapters of this machine in system order; false with an error text when the list cannot
// be read. When the environment value KIV_NET_INTERFACES names interfaces (separated by commas
// or blanks), only those are listed.
bool queryNetworkAdapters(QList<NetworkAdapter> &adapters, QString &error);

} // namespace KivDaemonLib
