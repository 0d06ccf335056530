#pragma once

#include "kivcommonlib_export.h"

#include <QHostAddress>
#include <QString>

class QUdpSocket;

namespace KivQtCommonLib {
namespace Platform {

// Binds socket to an IPv4 address and port that our own user's sockets may share (each adapter's
// discovery socket binds the same port) but no other user may bind as well: the system lets only
// sockets of one uid share a port this way, where address reuse would let another user bind the
// port on one adapter's address and take its datagrams.
KIVCOMMONLIB_EXPORT bool bindUdpForOwnUser(QUdpSocket &socket, const QHostAddress &address, quint16 port, QString *error);

} // namespace Platform
} // namespace KivQtCommonLib
