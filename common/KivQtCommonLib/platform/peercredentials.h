#pragma once

#include "kivcommonlib_export.h"

#include <QHostAddress>

// Who is at the other end of a local connection: the suite serves its own user only.
namespace KivQtCommonLib {
namespace Platform {

// The uid of the process at the other end of a connected local (Unix domain) socket; -1 when
// it cannot be told.
qint64 localSocketPeerUid(qintptr descriptor);

// The uid that owns the TCP socket at peer:peerPort that is connected to local:localPort on this
// machine, from the kernel's TCP tables; -1 when there is no such socket here (a remote peer, or
// one that has gone).
KIVCOMMONLIB_EXPORT qint64 tcpPeerUid(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local, quint16 localPort);
// The same from the text of /proc/net/tcp and tcp6, which tcpPeerUid falls back to on a kernel
// without sock_diag; its cost grows with the number of sockets on the machine. The kernel hands
// the text out a page at a time, so sockets opened or closed meanwhile can hide a row.
qint64 tcpPeerUidFromTables(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local, quint16 localPort);

// The uid of another user's socket that holds `port` on this machine: a TCP listener, or (`udp`)
// a bound UDP socket; -1 when no other user holds it, or when a socket of our own holds it as well
// (then the port is ours to use). The kernel's socket diagnostics are asked for that port alone,
// so the sockets on other ports are not read. `socketsRead`, when given, is set to the number of
// sockets the lookup went through.
KIVCOMMONLIB_EXPORT qint64 foreignPortHolderUid(bool udp, quint16 port, int *socketsRead = nullptr);
// The same from the text of /proc/net, which foreignPortHolderUid falls back to on a kernel
// without socket diagnostics for the protocol; its cost grows with the number of sockets on the
// machine, and rows can be hidden as for tcpPeerUidFromTables.
qint64 foreignPortHolderUidFromTables(bool udp, quint16 port, int *socketsRead = nullptr);

} // namespace Platform
} // namespace KivQtCommonLib
