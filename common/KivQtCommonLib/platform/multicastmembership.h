#pragma once

#include <QHostAddress>
#include <QString>

namespace KivQtCommonLib {
namespace Platform {

// Joins an IPv4 group on the adapter that carries localAddress, makes that address the source
// of the socket's group datagrams, and limits delivery to the groups this socket joined, so that
// one socket per adapter sends and receives on its own adapter only.
bool joinMulticastOnAdapter(qintptr descriptor, const QHostAddress &group, const QHostAddress &localAddress,
                            QString *error);

} // namespace Platform
} // namespace KivQtCommonLib
