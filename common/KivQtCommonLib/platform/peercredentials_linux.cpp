#include "peercredentials.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace KivQtCommonLib {
namespace Platform {

namespace {

// The tables print each 32-bit word of an address as the number its bytes make in host order.
void appendWord(QByteArray &text, const quint8 *bytes)
{
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08X", unsigned(word));
    text += buffer;
}

void appendPort(QByteArray &text, quint16 port)
{
    char buffer[6];
    std::snprintf(buffer, sizeof buffer, ":%04X", unsigned(port));
    text += buffer;
}

// An address and port as /proc/net/tcp (IPv4) or /proc/net/tcp6 writes it.
QByteArray tableEntry(const QHostAddress &address, quint16 port, bool ipv6Table)
{
    QByteArray text;
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (!ipv6Table) {
        if (!isIpv4)
            return QByteArray();
        const quint8 bytes[4] = {quint8(ipv4 >> 24), quint8(ipv4 >> 16), quint8(ipv4 >> 8), quint8(ipv4)};
        appendWord(text, bytes);
    } else {
        // An IPv4 peer of an IPv6 socket appears there in its mapped form.
        const Q_IPV6ADDR ipv6 = isIpv4 ? QHostAddress(QStringLiteral("::ffff:") + address.toString()).toIPv6Address()
                                       : address.toIPv6Address();
        for (int word = 0; word < 4; ++word)
            appendWord(text, ipv6.c + word * 4);
    }
    appendPort(text, port);
    return text;
}

QByteArray readTable(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray content;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer, int(got));
    }
    ::close(fd);
    return content;
}

// Fields of a row: "sl local rem st tx:rx tr:when retrnsmt uid timeout inode ...".
qint64 findOwner(const QByteArray &table, const QByteArray &local, const QByteArray &remote)
{
    const QByteArray wanted = ' ' + local + ' ' + remote + ' ';
    const int at = table.indexOf(wanted);
    if (at < 0)
        return -1;
    const int lineEnd = table.indexOf('\n', at);
    const QList<QByteArray> fields = table.mid(at, lineEnd < 0 ? -1 : lineEnd - at).simplified().split(' ');
    // local, remote, state, queues, timer, retransmits, uid
    bool ok = false;
    const qint64 uid = fields.value(6).toLongLong(&ok);
    return ok ? uid : -1;
}

} // namespace

qint64 localSocketPeerUid(qintptr descriptor)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return -1;
    return qint64(credentials.uid);
}

qint64 tcpPeerUid(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local, quint16 localPort)
{
    struct Table
    {
        const char *path;
        bool ipv6;
    };
    for (const Table table : {Table{"/proc/net/tcp", false}, Table{"/proc/net/tcp6", true}}) {
        // The peer's own row: its address is that row's local one, ours the remote one.
        const QByteArray peerEntry = tableEntry(peer, peerPort, table.ipv6);
        const QByteArray ourEntry = tableEntry(local, localPort, table.ipv6);
        if (peerEntry.isEmpty() || ourEntry.isEmpty())
            continue;
        const qint64 uid = findOwner(readTable(table.path), peerEntry, ourEntry);
        if (uid >= 0)
            return uid;
    }
    return -1;
}

} // namespace Platform
} // namespace KivQtCommonLib
