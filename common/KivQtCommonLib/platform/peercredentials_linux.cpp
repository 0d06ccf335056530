#include "peercredentials.h"

#include <QByteArray>

#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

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

// The address as an IPv4 (4 bytes) or IPv6 (16 bytes) socket of the peer would hold it.
bool addressBytes(const QHostAddress &address, bool ipv6, quint8 *bytes)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (!ipv6) {
        if (!isIpv4)
            return false;
        const quint32 network = htonl(ipv4);
        std::memcpy(bytes, &network, 4);
        return true;
    }
    const Q_IPV6ADDR mapped = isIpv4 ? QHostAddress(QStringLiteral("::ffff:") + address.toString()).toIPv6Address()
                                     : address.toIPv6Address();
    std::memcpy(bytes, mapped.c, 16);
    return true;
}

// Who holds a local port: whether a socket of our own does, and another user's uid or -1.
struct PortHolders
{
    bool own = false;
    qint64 foreign = -1;
    int socketsRead = 0;

    void add(qint64 uid, qint64 self)
    {
        if (uid == self)
            own = true;
        else
            foreign = uid;
    }
};

// Rows of a table: "sl local rem st ... uid". TCP rows count only in the listening state (0A).
void findPortHolders(const QByteArray &table, quint16 port, bool listenersOnly, qint64 self, PortHolders &holders)
{
    QByteArray portText;
    appendPort(portText, port);
    const QList<QByteArray> rows = table.split('\n');
    for (int i = 1; i < rows.size(); ++i) {
        const QList<QByteArray> fields = rows.at(i).simplified().split(' ');
        if (fields.size() < 8)
            continue;
        ++holders.socketsRead;
        if (!fields.at(1).endsWith(portText) || (listenersOnly && fields.at(3) != "0A"))
            continue;
        bool ok = false;
        const qint64 uid = fields.at(7).toLongLong(&ok);
        if (ok)
            holders.add(uid, self);
    }
}

enum class Answer { Sockets, NoSuchSocket, Unavailable };

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    const int fd;
};

// One request to the kernel's socket diagnostics (sock_diag); each socket of the answer goes to
// `take`. An exact request (`dump` false) is answered with one socket or "no such socket"; a dump
// with the sockets that pass the request's filter. Unavailable when the kernel cannot answer for
// the family and protocol, or the answer is broken.
Answer askDiagnostics(const inet_diag_req_v2 &body, bool dump, const std::function<void(const inet_diag_msg &)> &take)
{
    struct Request
    {
        nlmsghdr header;
        inet_diag_req_v2 body;
    } request {};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0);
    request.body = body;

    const Descriptor channel(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (channel.fd < 0)
        return Answer::Unavailable;
    // The kernel answers at once; the bound only keeps a broken answer from holding the caller.
    const timeval bound {1, 0};
    ::setsockopt(channel.fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(channel.fd, &request, sizeof request, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel)
        != sizeof request)
        return Answer::Unavailable;
    // The kernel fills a dump's datagrams up to 32 KiB.
    alignas(nlmsghdr) char answer[32768];
    for (;;) {
        const ssize_t got = ::recv(channel.fd, answer, sizeof answer, MSG_TRUNC);
        if (got <= 0 || size_t(got) > sizeof answer)
            return Answer::Unavailable;
        size_t left = size_t(got);
        for (auto *header = reinterpret_cast<const nlmsghdr *>(answer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_type == NLMSG_DONE)
                return dump ? Answer::Sockets : Answer::Unavailable;
            if (header->nlmsg_type == NLMSG_ERROR) {
                // A dump meets ENOENT when the kernel has no diagnostics for the protocol.
                const bool noSuchSocket = !dump && header->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))
                                          && static_cast<const nlmsgerr *>(NLMSG_DATA(header))->error == -ENOENT;
                return noSuchSocket ? Answer::NoSuchSocket : Answer::Unavailable;
            }
            if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                return Answer::Unavailable;
            take(*static_cast<const inet_diag_msg *>(NLMSG_DATA(header)));
            if (!dump)
                return Answer::Sockets;
        }
        if (left != 0)
            return Answer::Unavailable;
    }
}

// One exact query of the kernel's socket table: the cost does not grow with the number of
// connections, as a pass over /proc/net/tcp does.
Answer diagnosticPeerLookup(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local, quint16 localPort,
                            bool ipv6, qint64 *uid)
{
    inet_diag_req_v2 body {};
    body.sdiag_family = ipv6 ? AF_INET6 : AF_INET;
    body.sdiag_protocol = IPPROTO_TCP;
    body.idiag_states = ~0u;
    // The peer's socket: its source is the peer, its destination us.
    body.id.idiag_sport = htons(peerPort);
    body.id.idiag_dport = htons(localPort);
    body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    if (!addressBytes(peer, ipv6, reinterpret_cast<quint8 *>(body.id.idiag_src))
        || !addressBytes(local, ipv6, reinterpret_cast<quint8 *>(body.id.idiag_dst)))
        return Answer::NoSuchSocket;
    return askDiagnostics(body, false, [uid](const inet_diag_msg &socket) { *uid = qint64(socket.idiag_uid); });
}

// The sockets on one local port, IPv4 and IPv6: the kernel's own filter on the source port lets
// no other socket through. TCP asks for listeners only.
bool diagnosticPortHolders(bool udp, quint16 port, qint64 self, PortHolders &holders)
{
    for (const int family : {AF_INET, AF_INET6}) {
        inet_diag_req_v2 body {};
        body.sdiag_family = quint8(family);
        body.sdiag_protocol = udp ? IPPROTO_UDP : IPPROTO_TCP;
        body.idiag_states = udp ? ~0u : 1u << TCP_LISTEN;
        body.id.idiag_sport = htons(port);
        const auto take = [&](const inet_diag_msg &socket) {
            ++holders.socketsRead;
            if (ntohs(socket.id.idiag_sport) == port && (udp || socket.idiag_state == TCP_LISTEN))
                holders.add(qint64(socket.idiag_uid), self);
        };
        if (askDiagnostics(body, true, take) != Answer::Sockets)
            return false;
    }
    return true;
}

qint64 holderOf(const PortHolders &holders, int *socketsRead)
{
    if (socketsRead)
        *socketsRead = holders.socketsRead;
    return holders.own ? -1 : holders.foreign;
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
    bool diagnosticsAnswered = false;
    for (const bool ipv6 : {false, true}) {
        qint64 uid = -1;
        switch (diagnosticPeerLookup(peer, peerPort, local, localPort, ipv6, &uid)) {
        case Answer::Sockets:
            return uid;
        case Answer::NoSuchSocket:
            diagnosticsAnswered = true;
            break;
        case Answer::Unavailable:
            break;
        }
    }
    if (diagnosticsAnswered)
        return -1;
    return tcpPeerUidFromTables(peer, peerPort, local, localPort);
}

qint64 tcpPeerUidFromTables(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local, quint16 localPort)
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

qint64 foreignPortHolderUid(bool udp, quint16 port, int *socketsRead)
{
    PortHolders holders;
    if (!diagnosticPortHolders(udp, port, qint64(::geteuid()), holders))
        return foreignPortHolderUidFromTables(udp, port, socketsRead);
    return holderOf(holders, socketsRead);
}

qint64 foreignPortHolderUidFromTables(bool udp, quint16 port, int *socketsRead)
{
    const qint64 self = qint64(::geteuid());
    PortHolders holders;
    for (const char *table : {udp ? "/proc/net/udp" : "/proc/net/tcp", udp ? "/proc/net/udp6" : "/proc/net/tcp6"})
        findPortHolders(readTable(table), port, !udp, self, holders);
    return holderOf(holders, socketsRead);
}

} // namespace Platform
} // namespace KivQtCommonLib
