/*
 * Sets three IPv4 multicast options on an already open socket, one after the other, and stops at
 * the first the kernel refuses, whose name and errno text go to the caller.
 */
#include "multicastmembership.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace KivQtCommonLib {
namespace Platform {

namespace {
bool setOption(int fd, int option, const void *value, socklen_t size, const char *name, QString *error)
{
    if (::setsockopt(fd, IPPROTO_IP, option, value, size) == 0)
        return true;
    // The text is built straight after the failed call, before anything else can change errno.
    if (error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(name), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}
} // namespace

bool joinMulticastOnAdapter(qintptr descriptor, const QHostAddress &group, const QHostAddress &localAddress,
                            QString *error)
{
    const int fd = int(descriptor);
    ip_mreq membership{};
    // Qt gives the address in host byte order, the kernel wants network order.
    membership.imr_multiaddr.s_addr = htonl(group.toIPv4Address());
    membership.imr_interface.s_addr = htonl(localAddress.toIPv4Address());
    const in_addr outgoing = membership.imr_interface;
    const int deliverAllGroups = 0;
    // Options set before a failure stay set, so false can still leave the socket joined to the
    // group.
    return setOption(fd, IP_ADD_MEMBERSHIP, &membership, sizeof membership, "IP_ADD_MEMBERSHIP", error)
        && setOption(fd, IP_MULTICAST_IF, &outgoing, sizeof outgoing, "IP_MULTICAST_IF", error)
        && setOption(fd, IP_MULTICAST_ALL, &deliverAllGroups, sizeof deliverAllGroups, "IP_MULTICAST_ALL", error);
}

} // namespace Platform
} // namespace KivQtCommonLib
