// What the look-up of a taken port's holder costs while another user holds very many UDP sockets
// on other ports: the kernel's socket diagnostics asked for the port alone, beside the text
// tables of /proc/net, which the look-up falls back to without them. Runs in the private test LAN.
#include "benchfigures.h"
#include "platform/peercredentials.h"
#include "stranger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>

#include <vector>

using namespace KivQtCommonLib;

namespace {

constexpr quint16 HeldPort = 1982;
constexpr quint16 FirstOtherPort = 20000;
constexpr int PortsPerAddress = 40000;

struct Size
{
    QList<int> otherSockets;
    int lookups;
    int tableLookups;
};

int bindUdp(quint32 address, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(address);
    return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0 ? 0 : 2;
}

// The holder's sockets: the held port on 127.0.0.1, the others on 127.0.1.x, 40,000 to an address.
int holdSockets(int count, int report)
{
    if (bindUdp(INADDR_LOOPBACK, HeldPort) != 0)
        return 2;
    for (int i = 0; i < count; ++i) {
        const quint32 address = (127u << 24) | (1u << 8) | quint32(1 + i / PortsPerAddress);
        if (bindUdp(address, quint16(FirstOtherPort + i % PortsPerAddress)) != 0)
            return 2;
    }
    const int done = 1;
    return ::write(report, &done, sizeof done) == ssize_t(sizeof done) ? 0 : 3;
}

std::vector<double> timeLookups(int lookups, qint64 (*lookup)(bool, quint16, int *), qint64 expected, int *socketsRead,
                                bool *right)
{
    std::vector<double> timesMs;
    QElapsedTimer clock;
    for (int i = 0; i < lookups; ++i) {
        clock.start();
        const qint64 uid = lookup(true, HeldPort, socketsRead);
        timesMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        *right = *right && uid == expected;
    }
    return timesMs;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const Size size = small ? Size{{0, 200}, 20, 3} : Size{{0, 20000, 120000}, 200, 5};
    QTextStream out(stdout);
    out << "bench_portholder_net: holder look-up of UDP port " << HeldPort << " with many UDP sockets of uid "
        << KivTest::StrangerUid << " on other ports (" << (small ? "small" : "full") << " size, " << size.lookups
        << " look-ups and " << size.tableLookups << " table reads per size, " << QThread::idealThreadCount()
        << " hardware threads, 1 used)" << Qt::endl;
    if (!KivTest::canActAsStranger()) {
        out << "needs root to hold sockets as another user" << Qt::endl;
        return 1;
    }

    const rlim_t descriptors = rlim_t(size.otherSockets.last()) + 256;
    const rlimit limit {descriptors, descriptors};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        out << "cannot allow " << descriptors << " descriptors" << Qt::endl;
        return 1;
    }
    for (const int count : size.otherSockets) {
        KivTest::StrangerHold holder;
        int done = 0;
        if (!holder.start([count](int report) { return holdSockets(count, report); }, &done, sizeof done)) {
            out << "the holder could not open " << count << " sockets" << Qt::endl;
            return 1;
        }
        bool right = true;
        int socketsRead = 0;
        const std::vector<double> lookupMs =
            timeLookups(size.lookups, &Platform::foreignPortHolderUid, KivTest::StrangerUid, &socketsRead, &right);
        int rowsRead = 0;
        const std::vector<double> tableMs =
            timeLookups(size.tableLookups, &Platform::foreignPortHolderUidFromTables, KivTest::StrangerUid, &rowsRead, &right);
        if (!right) {
            out << "a look-up did not find uid " << KivTest::StrangerUid << Qt::endl;
            return 1;
        }
        KivBench::report(out, QStringLiteral("look-up with %1 other sockets (%2 read)").arg(count).arg(socketsRead),
                         lookupMs, QStringLiteral("under 10 ms, outside the watchdog's timed pass"));
        KivBench::report(out, QStringLiteral("text tables with %1 other sockets (%2 rows read)").arg(count).arg(rowsRead),
                         tableMs, QStringLiteral("none, fallback only"));
        if (holder.release() != 0) {
            out << "the holder did not end" << Qt::endl;
            return 1;
        }
    }
    return 0;
}
