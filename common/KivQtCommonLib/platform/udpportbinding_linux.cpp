/*
 * Builds the UDP socket by hand because the sharing option must be set before the bind, then hands
 * the bound descriptor to the QUdpSocket. Failures once the descriptor exists share one close at
 * the end.
 */
#include "udpportbinding.h"

#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KivQtCommonLib {
namespace Platform {

namespace {
// Reads errno, so call it directly after the failed step, before another call can overwrite it.
QString systemError(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

bool bindUdpForOwnUser(QUdpSocket &socket, const QHostAddress &address, quint16 port, QString *error)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (!isIPv4) {
        *error = QStringLiteral("not an IPv4 address: %1").arg(address.toString());
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = systemError("socket");
        return false;
    }
    // Address reuse stays off: with it on, any user's socket could bind the port more specifically.
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(ipv4);
    // The chain stops at the first failure. Once the QUdpSocket has taken the descriptor it also
    // closes it, so that path returns before the close below.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0)
        *error = systemError("SO_REUSEPORT");
    else if (::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0)
        *error = systemError("bind");
    else if (!socket.setSocketDescriptor(fd, QAbstractSocket::BoundState))
        *error = socket.errorString();
    else
        return true;
    ::close(fd);
    return false;
}

} // namespace Platform
} // namespace KivQtCommonLib
